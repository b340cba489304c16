#include "entry/screens/forms/IncomeExpenseView.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include "entry/screens/forms/EntryTableView.h"
#include "interface/AppFrame.h"

namespace {

// The seven field rows.
constexpr double kFormHeight = 7 * EntryTableView::kRowHeight;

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
    popupView_->addSubview(headerView_);
    popupView_->addSubview(forms_.expense());
    popupView_->addSubview(forms_.income());
    setDefaultValues();
    auto self = std::static_pointer_cast<IncomeExpenseView>(shared_from_this());
    headerView_->setHeaderDelegate_(std::static_pointer_cast<HeaderViewDelegate>(self));
    forms_.expense()->setExpenseTableDelegate_(std::static_pointer_cast<ExpenseTableViewDelegate>(self));
    forms_.income()->setIncomeTableDelegate_(std::static_pointer_cast<IncomeTableViewDelegate>(self));
    headerView_->setup(forms_.selectedAccount());
    forms_.setup(rootViewCtrl);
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
    forms_.setDefaultValues(rootViewCtrl_.lock());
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

void IncomeExpenseView::showForm()
{
    forms_.showForm();
    // The two titles are names of the popup, not translated.
    navLabel_->setText(forms_.isExpense() ? "New Expense" : "New Income");
}

double IncomeExpenseView::contentHeight(double) const
{
    return EntryTableView::kFormGap + HeaderView::preferredHeight() + EntryTableView::kFormGap + kFormHeight;
}

void IncomeExpenseView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * EntryTableView::kFormGap;
    double top = content.origin.y + EntryTableView::kFormGap;
    headerView_->setFrame({ { EntryTableView::kFormGap, top }, { width, HeaderView::preferredHeight() } });
    top += HeaderView::preferredHeight() + EntryTableView::kFormGap;
    double height = std::max(0.0, content.origin.y + content.size.height - top);
    for (auto* form : forms_.both())
        form->setFrame({ { EntryTableView::kFormGap, top }, { width, height } });
}

void IncomeExpenseView::doneButtonTapped()
{
    if (!canAnswer())
        return;
    std::weak_ptr<IncomeExpenseView> weak = std::static_pointer_cast<IncomeExpenseView>(sharedView());
    const auto again = [weak] {
        if (auto popup = weak.lock())
            popup->doneButtonTapped();
    };
    const auto ended = [weak](const base::Status& saved) {
        auto popup = weak.lock();
        if (!popup || !saved.isOk() || !popup->canAnswer())
            return; // the form has said why; everything stays as typed
        popup->answerAndClose([popup] {
            if (auto delegate = popup->delegate_.lock())
                delegate->didCompleteIncomeExpense();
        });
    };
    // The form has said why (or asks) when it does not start; a save under way ends as `ended`
    // says, and meanwhile the popup takes no second save and stays.
    (void)visibleForm().save(forms_.selectedAccount(), again, ended);
}

void IncomeExpenseView::cancelButtonTapped()
{
    if (forms_.expense()->isSaving() || forms_.income()->isSaving())
        return; // the save under way ends within the store's bound, and then says how it went
    closeInAnimation();
}

void IncomeExpenseView::didSpendingTypeChanged(const std::string& spendingType)
{
    forms_.setSpendingType(spendingType);
    showForm();
}

void IncomeExpenseView::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    forms_.selectAccount(account);
}

void IncomeExpenseView::hasAmount(bool hasAmount)
{
    if (hasAmount)
        enableSaveBtn();
    else
        disableSaveBtn();
}
