#pragma once

#include <memory>

#include "settings/screens/SwitchRowsViewCtrl.h"

class AppFrame;

// The Security menu: the Automatic Backup Service screen and the passcode settings.
// Main thread; made with std::make_shared.
class SecurityViewController : public SwitchRowsViewCtrl {
public:
    SecurityViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

protected:
    std::vector<Section> makeSections() override;
};
