#pragma once

#include <memory>
#include <string>

#include "entry/IncomeExpenseViewCtrlDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
}

class AppFrame;

// The add-transaction screen, presented full screen by the root controller. It starts with the
// last used spending type ("Expense" or "Income", AppSettingManager). For now it shows its title
// ("New Expense" or "New Income") and a Cancel button that closes it. Main thread; made with
// std::make_shared.
class IncExpTransactionViewController : public ui::ViewController {
public:
    IncExpTransactionViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    void setTransactionDelegate(std::weak_ptr<IncomeExpenseViewCtrlDelegate> delegate)
    {
        transactionDelegate = std::move(delegate);
    }

    void viewDidLoad() override;

    // "Expense" or "Income": the form shown.
    const std::string& spendingType() const { return spendingType_; }

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::weak_ptr<IncomeExpenseViewCtrlDelegate> transactionDelegate;

private:
    void cancelTapped();

    std::string spendingType_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> cancelButton_;
};
