#include "entry/screens/forms/EditIncomeExpenseView.h"

#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include "accounts/AmountFormatter.h"
#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/forms/EntryTableView.h"

namespace {

// Seven field rows, the Delete row and the section footers.
constexpr double kEditFormHeight = 8 * EntryTableView::kRowHeight + 40;

} // namespace

EditIncomeExpenseView::EditIncomeExpenseView(const ui::Rect& frame, bool isExpense)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , isExpense_(isExpense)
{
}

std::shared_ptr<EditIncomeExpenseView> EditIncomeExpenseView::createForExpense(const ui::Rect& frame,
    const std::shared_ptr<AppFrame>& rootViewCtrl, const std::string&, const ui::Rect& rectFrame,
    const std::shared_ptr<Expense>& expense)
{
    auto popup = std::make_shared<EditIncomeExpenseView>(frame, true);
    popup->rectFrame_ = rectFrame;
    popup->build(rootViewCtrl, expense);
    return popup;
}

std::shared_ptr<EditIncomeExpenseView> EditIncomeExpenseView::createForIncome(const ui::Rect& frame,
    const std::shared_ptr<AppFrame>& rootViewCtrl, const std::string&, const ui::Rect& rectFrame,
    const std::shared_ptr<Income>& income)
{
    auto popup = std::make_shared<EditIncomeExpenseView>(frame, false);
    popup->rectFrame_ = rectFrame;
    popup->build(rootViewCtrl, income);
    return popup;
}

void EditIncomeExpenseView::build(
    const std::shared_ptr<AppFrame>& rootViewCtrl, const std::shared_ptr<data::Object>& row)
{
    selectedAccount_ = row ? row->object("account") : nullptr;
    auto self = std::static_pointer_cast<EditIncomeExpenseView>(shared_from_this());
    headerView_ = std::make_shared<EditHeaderView>();
    popupView_->addSubview(headerView_);
    headerView_->setHeaderDelegate_(std::static_pointer_cast<EditHeaderViewDelegate>(self));
    expenseTableView_ = std::make_shared<EditExpenseTableView>();
    incomeTableView_ = std::make_shared<EditIncomeTableView>();
    popupView_->addSubview(expenseTableView_);
    popupView_->addSubview(incomeTableView_);
    headerView_->setup(selectedAccount_);
    if (isExpense_) {
        expenseTableView_->setDelegate_(std::static_pointer_cast<EditExpenseTableViewDelegate>(self));
        expenseTableView_->setup(rootViewCtrl, row);
    } else {
        incomeTableView_->setDelegate_(std::static_pointer_cast<EditIncomeTableViewDelegate>(self));
        incomeTableView_->setup(rootViewCtrl, row);
    }
    expenseTableView_->setHidden(!isExpense_);
    incomeTableView_->setHidden(isExpense_);
    // The two titles are names of the popup, not translated.
    navLabel_->setText(isExpense_ ? "Edit Expense" : "Edit Income");
    navLabel_->setAccessibilityIdentifier("EditIncomeExpenseView.title");
    doneView_->setAccessibilityIdentifier("EditIncomeExpenseDone");
    closeView_->setAccessibilityIdentifier("EditIncomeExpenseClose");
    setColors();
    disableSaveBtn();
    openInAnimation();
    base::trace("Edit popup shown: " + navLabel_->text());
}

std::string EditIncomeExpenseView::title() const
{
    return navLabel_->text();
}

EditTransactionTableView& EditIncomeExpenseView::visibleForm() const
{
    if (isExpense_)
        return *expenseTableView_;
    return *incomeTableView_;
}

void EditIncomeExpenseView::setColors()
{
    setFrameColors();
    headerView_->setColors();
}

double EditIncomeExpenseView::contentHeight(double) const
{
    return EntryTableView::kFormGap + EditHeaderView::kHeight + EntryTableView::kFormGap + kEditFormHeight;
}

void EditIncomeExpenseView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * EntryTableView::kFormGap;
    double top = content.origin.y + EntryTableView::kFormGap;
    headerView_->setFrame({ { EntryTableView::kFormGap, top }, { width, EditHeaderView::kHeight } });
    top += EditHeaderView::kHeight + EntryTableView::kFormGap;
    double height = std::max(0.0, content.origin.y + content.size.height - top);
    expenseTableView_->setFrame({ { EntryTableView::kFormGap, top }, { width, height } });
    incomeTableView_->setFrame({ { EntryTableView::kFormGap, top }, { width, height } });
}

void EditIncomeExpenseView::doneButtonTapped()
{
    if (!canAnswer() || visibleForm().isSaving())
        return; // one save at a time: the first one's answer decides
    std::weak_ptr<EditIncomeExpenseView> weak = std::static_pointer_cast<EditIncomeExpenseView>(shared_from_this());
    const auto ended = [weak](bool saved) {
        if (auto popup = weak.lock())
            popup->updateEnded(saved);
    };
    if (!visibleForm().update(ended))
        return; // the form has said why; everything stays as typed
    showSaving(true);
    base::trace("Edit popup saving: " + navLabel_->text());
}

void EditIncomeExpenseView::updateEnded(bool saved)
{
    showSaving(false);
    if (!saved || !canAnswer())
        return; // the form has said why; everything stays as typed
    base::trace("Edit popup saved: " + navLabel_->text());
    answerAndClose([this] {
        if (auto delegate = delegate_.lock())
            delegate->didUpdateCompleted();
    });
}

void EditIncomeExpenseView::cancelButtonTapped()
{
    if (visibleForm().isSaving())
        return; // the save under way ends within the store's bound, and then says how it went
    closeInAnimation();
}

void EditIncomeExpenseView::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    if (account != selectedAccount_)
        enableSaveBtn();
    selectedAccount_ = account;
    numFormatter_ = AmountFormatter().getNumberFormatter(account, RielSymbol::Sign);
    for (EditTransactionTableView* form : { static_cast<EditTransactionTableView*>(expenseTableView_.get()),
             static_cast<EditTransactionTableView*>(incomeTableView_.get()) }) {
        form->setNumFormatter_(numFormatter_);
        form->setSelectedAccount_(account);
        if (form->tableView_())
            form->tableView_()->reloadData();
    }
}

void EditIncomeExpenseView::didAccountUpdated()
{
    enableSaveBtn();
}

void EditIncomeExpenseView::didDeleteTapped()
{
    if (!canAnswer() || visibleForm().isSaving())
        return;
    answerAndClose([this] {
        if (auto delegate = delegate_.lock())
            delegate->didDeleteTapped();
    });
}
