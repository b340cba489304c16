#pragma once

#include <memory>
#include <string>

#include "platform/base/Decimal.h"
#include "platform/base/Status.h"
#include "platform/ui/ViewController.h"

#include "entry/screens/forms/HeaderView.h"
#include "entry/screens/forms/IncomeExpenseForms.h"
#include "entry/screens/forms/IncomeExpenseViewCtrlDelegate.h"
#include "store/PurseAppModel.h"

namespace ui {
class Button;
class Label;
}

class AppFrame;
class AmountView;

// The add-transaction screen, presented full screen by the app's frame: the header (account and
// the income/expense switch) over the expense form and the income form, exactly one of them
// shown, and a bottom bar that offers Close, or Done once the amount is above zero; while Done shows, the title bar
// offers Cancel. It starts with the last used spending type and the default account. Done lets the shown form save into
// the chosen account; a save that is refused or fails keeps the screen open with everything as typed; a saved one tells
// the transaction delegate once and then closes the screen. While the save is under way (it may wait for another
// program that holds the store) Done reads "Saving…" and the screen takes no second save, no Escape and no edit. Close,
// Cancel and the keyboard's Back (Escape) leave without saving, after asking when the user gave either form anything.
// Only the amount crosses over when the switch flips. Main thread; made with std::make_shared, the two setters, then
// presented.
class IncExpTransactionViewController : public ui::ViewController,
                                        public HeaderViewDelegate,
                                        public ExpenseTableViewDelegate,
                                        public IncomeTableViewDelegate {
public:
    IncExpTransactionViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    void setTransactionDelegate(std::weak_ptr<IncomeExpenseViewCtrlDelegate> delegate)
    {
        transactionDelegate = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void setup();
    void setDefaultValues();
    void setColors();
    void enableSaveBtn();
    void disableSaveBtn();
    bool isSaveEnabled() const;
    // Whether a save is under way.
    bool isSaving() const;

    void doneButtonTapped();
    // Close and Cancel: discardTransaction().
    void cancelButtonTapped();
    // Leaves without saving; first asks "Discard this transaction?" (Discard, Keep Editing) when
    // either form has changes.
    void discardTransaction();
    // Whether either form holds anything the user gave it.
    bool hasChanges() const;

    // The keyboard: Enter saves as Done does (the same checks and messages), Escape discards as
    // Cancel does, and digits, the decimal separator, the operators and Backspace open the shown
    // form's amount popup with the key.
    bool performDefaultAction() override;
    bool performCancelAction() override;
    bool typeIntoScreen(const std::string& text) override;
    bool deleteBackwardInScreen() override;

    void didSpendingTypeChanged(const std::string& spendingType) override;
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;
    void hasAmount(bool hasAmount) override;
    // Ctrl+S in a popup of the form: saves as Done does.
    void formDidAskToSave() override { doneButtonTapped(); }
    // The save found the account deleted elsewhere: the header's account chooser opens.
    void formDidAskToChooseAccount() override;

    // "Expense" or "Income": the form shown.
    const std::string& spendingType() const { return forms_.spendingType(); }
    const std::shared_ptr<AccountRecord>& selectedAccount() const { return forms_.selectedAccount(); }
    const std::shared_ptr<HeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ExpenseTableView>& expenseTableView() const { return forms_.expense(); }
    const std::shared_ptr<IncomeTableView>& incomeTableView() const { return forms_.income(); }
    // The form shown.
    EntryTableView& visibleForm() const { return forms_.visibleForm(); }

    // The shown form's amount and the text its Amount row shows; opens its amount popup.
    const base::Decimal& amount_() const { return visibleForm().amount_(); }
    std::string amountText() const;
    std::shared_ptr<AmountView> showAmountView();

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::weak_ptr<IncomeExpenseViewCtrlDelegate> transactionDelegate;

    void showForm();
    void layoutScreen();
    // Shows that a save is under way (Done reads "Saving…", nothing takes a touch) or not.
    void showSaving(bool saving);
    // The end of a save that was under way.
    void saveEnded(const base::Status& saved);

    IncomeExpenseForms forms_;

    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLbl_;
    std::shared_ptr<ui::Button> cancelBtn_; // in the title bar, while Done shows
    std::shared_ptr<HeaderView> headerView_;
    std::shared_ptr<ui::View> bottomCtrlView_;
    std::shared_ptr<ui::Button> doneView_;
    std::shared_ptr<ui::Button> closeView_;
};
