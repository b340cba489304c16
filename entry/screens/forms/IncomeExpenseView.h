#pragma once

#include <memory>
#include <string>

#include "entry/screens/forms/HeaderView.h"
#include "entry/screens/forms/IncomeExpenseForms.h"
#include "interface/popups/PopupFrameView.h"

class AppFrame;

// Nothing in the app opens the popup of this header (IncomeExpenseView); it is built and tested
// for a host that wants it.
// Told by the new-transaction popup after it saved a transaction.
class IncomeExpenseViewDelegate {
public:
    virtual ~IncomeExpenseViewDelegate() = default;
    virtual void didCompleteIncomeExpense() { }
};

// The popup form of the add screen, for a host that wants the entry over its own screen: the
// account header with the income/expense switch, the expense and income forms (one shown), and
// a bottom bar offering Close, or Done once the amount is above zero. Done lets the shown form
// save; a refused or failed save keeps the popup open as typed; a saved one tells the delegate
// and closes. The switch only swaps the forms: each keeps its own amount. Main thread; made with
// create() and added over the host's window.
class IncomeExpenseView : public PopupFrameView,
                          public HeaderViewDelegate,
                          public ExpenseTableViewDelegate,
                          public IncomeTableViewDelegate {
public:
    // The popup, built and already opening, on the last used spending type (the title and kind
    // given are not used) and the frame's default account.
    static std::shared_ptr<IncomeExpenseView> create(const ui::Rect& frame,
        const std::shared_ptr<AppFrame>& rootViewCtrl, const std::string& title, bool isExpense,
        const ui::Rect& rectFrame);

    void setDelegate_(std::weak_ptr<IncomeExpenseViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void setDefaultValues();
    void setColors();
    void doneButtonTapped();
    void cancelButtonTapped();

    void didSpendingTypeChanged(const std::string& spendingType) override;
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;
    void hasAmount(bool hasAmount) override;
    // Ctrl+S in a popup of the form: saves as Done does.
    void formDidAskToSave() override { doneButtonTapped(); }

    const std::string& spendingType() const { return forms_.spendingType(); }
    std::string title() const;
    EntryTableView& visibleForm() const { return forms_.visibleForm(); }
    const std::shared_ptr<HeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<AccountRecord>& selectedAccount() const { return forms_.selectedAccount(); }

    explicit IncomeExpenseView(const ui::Rect& frame);

protected:
    void doneTapped() override { doneButtonTapped(); }
    void cancelTapped() override { cancelButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

private:
    void build(const std::shared_ptr<AppFrame>& rootViewCtrl);
    void showForm();

    ui::Rect rectFrame_;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<HeaderView> headerView_;
    IncomeExpenseForms forms_;
    std::weak_ptr<IncomeExpenseViewDelegate> delegate_;
};
