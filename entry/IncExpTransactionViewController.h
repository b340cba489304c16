#pragma once

#include <memory>
#include <string>

#include "entry/AmountViewDelegate.h"
#include "entry/IncomeExpenseViewCtrlDelegate.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Decimal.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
}

class AppFrame;
class AmountView;

// The add-transaction screen, presented full screen by the root controller. It starts with the
// last used spending type ("Expense" or "Income", AppSettingManager). For now it shows its title
// ("New Expense" or "New Income"), a Cancel button that closes it, and the Amount row, which
// opens the amount popup over the window and shows the amount it reports in the default
// account's currency. Main thread; made with std::make_shared.
class IncExpTransactionViewController : public ui::ViewController, public AmountViewDelegate {
public:
    IncExpTransactionViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    void setTransactionDelegate(std::weak_ptr<IncomeExpenseViewCtrlDelegate> delegate)
    {
        transactionDelegate = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // "Expense" or "Income": the form shown.
    const std::string& spendingType() const { return spendingType_; }

    // The amount the form holds, and the text its Amount row shows.
    const base::Decimal& amount_() const { return amount_value_; }
    std::string amountText() const;

    // Opens the amount popup on the form's amount (the Amount row's action).
    std::shared_ptr<AmountView> showAmountView();
    void didAmountEntered(const base::Decimal& amount) override;

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::weak_ptr<IncomeExpenseViewCtrlDelegate> transactionDelegate;

private:
    void cancelTapped();
    base::NumberFormatter formatter() const;
    void showAmount();

    std::string spendingType_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> amountRow_;
    std::shared_ptr<ui::Label> amountValueLabel_;
    base::Decimal amount_value_;
};
