#include "entry/IncomeExpenseView.h"

#include <algorithm>

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"
#include "interface/AppSettingManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

constexpr double kGap = 10;
constexpr double kRowHeight = 50;
constexpr double kFormHeight = 7 * kRowHeight;

} // namespace

IncomeExpenseView::IncomeExpenseView(const ui::Rect& frame)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
{
}

std::shared_ptr<IncomeExpenseView> IncomeExpenseView::create(const ui::Rect& frame,
    const std::shared_ptr<AppFrame>& rootViewCtrl, const std::string&, bool, const ui::Rect& rectFrame)
{
    auto popup = std::make_shared<IncomeExpenseView>(frame);
    popup->rectFrame_ = rectFrame;
    popup->build(rootViewCtrl);
    return popup;
}

void IncomeExpenseView::build(const std::shared_ptr<AppFrame>& rootViewCtrl)
{
    rootViewCtrl_ = rootViewCtrl;
    headerView_ = std::make_shared<HeaderView>();
    expenseTableView_ = std::make_shared<ExpenseTableView>();
    incomeTableView_ = std::make_shared<IncomeTableView>();
    popupView_->addSubview(headerView_);
    popupView_->addSubview(expenseTableView_);
    popupView_->addSubview(incomeTableView_);
    setDefaultValues();
    auto self = std::static_pointer_cast<IncomeExpenseView>(shared_from_this());
    headerView_->setHeaderDelegate_(std::static_pointer_cast<HeaderViewDelegate>(self));
    expenseTableView_->setExpenseTableDelegate_(std::static_pointer_cast<ExpenseTableViewDelegate>(self));
    incomeTableView_->setIncomeTableDelegate_(std::static_pointer_cast<IncomeTableViewDelegate>(self));
    headerView_->setup(selectedAccount_);
    expenseTableView_->setup(rootViewCtrl);
    incomeTableView_->setup(rootViewCtrl);
    showForm();
    navLabel_->setAccessibilityIdentifier("IncomeExpenseView.title");
    doneView_->setAccessibilityIdentifier("IncomeExpenseDone");
    closeView_->setAccessibilityIdentifier("IncomeExpenseClose");
    setColors();
    disableSaveBtn();
    openInAnimation();
}

void IncomeExpenseView::setDefaultValues()
{
    if (auto root = rootViewCtrl_.lock()) {
        numFormatter_ = root->amountFormatter();
        selectedAccount_ = root->defaultAccount();
    }
    spendingType_ = AppSettingManager::lastUsedSpendingType() == "Expense" ? "Expense" : "Income";
    expenseTableView_->setNumFormatter_(numFormatter_);
    incomeTableView_->setNumFormatter_(numFormatter_);
}

void IncomeExpenseView::setColors()
{
    setFrameColors();
    headerView_->setColors();
}

std::string IncomeExpenseView::title() const
{
    return navLabel_->text();
}

EntryTableView& IncomeExpenseView::visibleForm() const
{
    if (spendingType_ == "Expense")
        return *expenseTableView_;
    return *incomeTableView_;
}

void IncomeExpenseView::showForm()
{
    bool isExpense = spendingType_ == "Expense";
    expenseTableView_->setHidden(!isExpense);
    incomeTableView_->setHidden(isExpense);
    // The two titles are names of the popup, not translated.
    navLabel_->setText(isExpense ? "New Expense" : "New Income");
}

double IncomeExpenseView::contentHeight(double) const
{
    return kGap + HeaderView::preferredHeight() + kGap + kFormHeight;
}

void IncomeExpenseView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kGap;
    double top = content.origin.y + kGap;
    headerView_->setFrame({ { kGap, top }, { width, HeaderView::preferredHeight() } });
    top += HeaderView::preferredHeight() + kGap;
    double height = std::max(0.0, content.origin.y + content.size.height - top);
    expenseTableView_->setFrame({ { kGap, top }, { width, height } });
    incomeTableView_->setFrame({ { kGap, top }, { width, height } });
}

void IncomeExpenseView::doneButtonTapped()
{
    if (answered_ || isClosing())
        return;
    if (!visibleForm().save(selectedAccount_))
        return; // the form has said why; everything stays as typed
    answered_ = true;
    auto self = shared_from_this();
    if (auto delegate = delegate_.lock())
        delegate->didCompleteIncomeExpense();
    closeInAnimation();
}

void IncomeExpenseView::cancelButtonTapped()
{
    closeInAnimation();
}

void IncomeExpenseView::didSpendingTypeChanged(const std::string& spendingType)
{
    spendingType_ = spendingType == "Expense" ? "Expense" : "Income";
    showForm();
}

void IncomeExpenseView::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    selectedAccount_ = account;
    numFormatter_ = AmountFormatter().getNumberFormatter(account);
    if (account->text("currencyCode") == "KHR")
        numFormatter_->setCurrencySymbol(std::nullopt);
    for (EntryTableView* form : { static_cast<EntryTableView*>(expenseTableView_.get()),
             static_cast<EntryTableView*>(incomeTableView_.get()) }) {
        form->setNumFormatter_(numFormatter_);
        form->tableView_()->reloadData();
    }
}

void IncomeExpenseView::hasAmount(bool hasAmount)
{
    if (hasAmount)
        enableSaveBtn();
    else
        disableSaveBtn();
}
