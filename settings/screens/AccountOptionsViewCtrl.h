#pragma once

#include <memory>

#include "settings/screens/SwitchRowsViewCtrl.h"

class AppFrame;

// Account Options: whether upcoming transactions are shown, whether the financial year runs
// April to March, and whether a transfer may leave its source account below zero. Each switch
// stores its state at once; the parts that read it act on it the next time they run.
// Main thread; made with std::make_shared.
class AccountOptionsViewCtrl : public SwitchRowsViewCtrl {
public:
    AccountOptionsViewCtrl();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    // "AccountNegativeTransfer": off when never set.
    static bool getNegativeBalanceSwitchStatus();
    static void negativeTransferSwitchChanged(bool on);

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

protected:
    std::vector<Section> makeSections() override;
    double rowHeight() const override { return 75; }
};
