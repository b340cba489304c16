#pragma once

#include <memory>
#include <string>

#include "platform/base/NumberFormatter.h"

#include "entry/screens/forms/EditExpenseTableView.h"
#include "entry/screens/forms/EditHeaderView.h"
#include "entry/screens/forms/EditIncomeTableView.h"
#include "interface/popups/PopupFrameView.h"
#include "store/PurseAppModel.h"

class AppFrame;

// Told by the transaction editor that the row was saved, or that the user asked to delete it
// (the opener confirms and deletes).
class EditIncomeExpenseViewDelegate {
public:
    virtual ~EditIncomeExpenseViewDelegate() = default;
    virtual void didUpdateCompleted() { }
    virtual void didDeleteTapped() { }
};

// The popup in which the user changes one stored income or expense: a panel over the window
// with the title "Edit Expense" or "Edit Income", the account header, the edit form of the row's
// kind, and a bottom bar that offers Close until something changed, then Done. Done saves every
// change in one go; when that is refused or fails, the popup stays open with what was typed; a
// saved edit tells the delegate and closes. Close writes nothing. Delete is passed on to the
// delegate. Main thread; made with createForExpense / createForIncome and added to the window
// by the opener.
class EditIncomeExpenseView : public PopupFrameView,
                              public EditHeaderViewDelegate,
                              public EditExpenseTableViewDelegate,
                              public EditIncomeTableViewDelegate {
public:
    // The popup for the row, built and already opening. `frame` is the window's bounds; the
    // title given is replaced by "Edit Expense" or "Edit Income".
    static std::shared_ptr<EditIncomeExpenseView> createForExpense(const ui::Rect& frame,
        const std::shared_ptr<AppFrame>& rootViewCtrl, const std::string& title, const ui::Rect& rectFrame,
        const std::shared_ptr<Expense>& expense);
    static std::shared_ptr<EditIncomeExpenseView> createForIncome(const ui::Rect& frame,
        const std::shared_ptr<AppFrame>& rootViewCtrl, const std::string& title, const ui::Rect& rectFrame,
        const std::shared_ptr<Income>& income);

    void setDelegate_(std::weak_ptr<EditIncomeExpenseViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void doneButtonTapped();
    void cancelButtonTapped();
    void setColors();

    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;
    void didAccountUpdated() override;
    // Ctrl+S in a popup of the form: saves as Done does.
    void formDidAskToSave() override { doneButtonTapped(); }
    void didDeleteTapped() override;

    bool isExpense() const { return isExpense_; }
    std::string title() const;
    const std::shared_ptr<EditHeaderView>& headerView() const { return headerView_; }
    EditTransactionTableView& visibleForm() const;
    const std::shared_ptr<AccountRecord>& selectedAccount() const { return selectedAccount_; }

    EditIncomeExpenseView(const ui::Rect& frame, bool isExpense);

protected:
    void doneTapped() override { doneButtonTapped(); }
    void cancelTapped() override { cancelButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

private:
    // The answer of the save Done started: closes when saved, else keeps the popup as typed.
    void updateEnded(bool saved);
    void build(const std::shared_ptr<AppFrame>& rootViewCtrl, const std::shared_ptr<data::Object>& row);

    const bool isExpense_;
    ui::Rect rectFrame_;
    std::shared_ptr<EditHeaderView> headerView_;
    std::shared_ptr<EditExpenseTableView> expenseTableView_;
    std::shared_ptr<EditIncomeTableView> incomeTableView_;
    std::shared_ptr<base::NumberFormatter> numFormatter_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::weak_ptr<EditIncomeExpenseViewDelegate> delegate_;
};
