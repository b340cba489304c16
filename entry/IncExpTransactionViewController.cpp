#include "entry/IncExpTransactionViewController.h"

#include "accounts/AmountFormatter.h"
#include "entry/EntryFormRows.h"
#include "interface/AppFrame.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace {

constexpr double kBarHeight = 44;
constexpr double kMargin = 10;
constexpr double kBottomBarHeight = 64;
constexpr double kControlWidth = 160;
constexpr double kControlHeight = 44;
// On a tablet the card keeps a phone's reading width.
constexpr double kMaximumCardWidth = 540;

} // namespace

IncExpTransactionViewController::IncExpTransactionViewController()
{
    setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
}

void IncExpTransactionViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    navView_ = std::make_shared<ui::View>();
    view()->addSubview(navView_);
    navLbl_ = std::make_shared<ui::Label>();
    navLbl_->setFont(ui::Font::named("Avenir-Medium", 20));
    navLbl_->setTextAlignment(ui::TextAlignment::Center);
    navLbl_->setAccessibilityIdentifier("IncExpTransactionTitle");
    navView_->addSubview(navLbl_);
    headerView_ = std::make_shared<HeaderView>();
    view()->addSubview(headerView_);
    expenseTableView_ = std::make_shared<ExpenseTableView>();
    incomeTableView_ = std::make_shared<IncomeTableView>();
    view()->addSubview(expenseTableView_);
    view()->addSubview(incomeTableView_);
    bottomCtrlView_ = std::make_shared<ui::View>();
    view()->addSubview(bottomCtrlView_);
    doneView_ = entryform::makeBottomControl(base::L("Done"), "IncExpTransactionDone");
    doneView_->addAction([this](ui::Control&) { doneButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    bottomCtrlView_->addSubview(doneView_);
    closeView_ = entryform::makeBottomControl(base::L("Close"), "IncExpTransactionCancel");
    closeView_->addAction([this](ui::Control&) { cancelButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    bottomCtrlView_->addSubview(closeView_);
    layoutScreen();

    setup();
    setDefaultValues();
    headerView_->setup(selectedAccount_);
    auto root = rootViewCtrl_.lock();
    expenseTableView_->setup(root);
    incomeTableView_->setup(root);
    showForm();
}

void IncExpTransactionViewController::layoutScreen()
{
    auto bounds = view()->bounds();
    double top = ui::Screen::main().safeAreaInsets().top;
    double bottom = ui::Screen::main().safeAreaInsets().bottom;
    double width = std::min(bounds.size.width - 2 * kMargin, kMaximumCardWidth);
    double x = (bounds.size.width - width) / 2;
    using Mask = ui::AutoresizingMask;
    navView_->setFrame({ { 0, 0 }, { bounds.size.width, top + kBarHeight } });
    navView_->setAutoresizingMask(Mask::FlexibleWidth);
    navLbl_->setFrame({ { 0, top }, { bounds.size.width, kBarHeight } });
    navLbl_->setAutoresizingMask(Mask::FlexibleWidth);
    double headerTop = top + kBarHeight + kMargin;
    headerView_->setFrame({ { x, headerTop }, { width, HeaderView::preferredHeight() } });
    headerView_->setAutoresizingMask(Mask::FlexibleLeftMargin | Mask::FlexibleRightMargin);
    double barHeight = kBottomBarHeight + bottom;
    double formTop = headerTop + HeaderView::preferredHeight() + kMargin;
    double formHeight = std::max(0.0, bounds.size.height - barHeight - formTop - kMargin);
    for (EntryTableView* form : { static_cast<EntryTableView*>(expenseTableView_.get()),
             static_cast<EntryTableView*>(incomeTableView_.get()) }) {
        form->setFrame({ { x, formTop }, { width, formHeight } });
        form->setAutoresizingMask(Mask::FlexibleLeftMargin | Mask::FlexibleRightMargin | Mask::FlexibleHeight);
    }
    bottomCtrlView_->setFrame({ { 0, bounds.size.height - barHeight }, { bounds.size.width, barHeight } });
    bottomCtrlView_->setAutoresizingMask(Mask::FlexibleWidth | Mask::FlexibleTopMargin);
    ui::Rect control { { (bounds.size.width - kControlWidth) / 2, (kBottomBarHeight - kControlHeight) / 2 },
        { kControlWidth, kControlHeight } };
    for (auto* button : { doneView_.get(), closeView_.get() }) {
        button->setFrame(control);
        button->setAutoresizingMask(Mask::FlexibleLeftMargin | Mask::FlexibleRightMargin);
    }
}

void IncExpTransactionViewController::setup()
{
    auto self = std::static_pointer_cast<IncExpTransactionViewController>(sharedController());
    headerView_->setHeaderDelegate_(std::static_pointer_cast<HeaderViewDelegate>(self));
    expenseTableView_->setExpenseTableDelegate_(std::static_pointer_cast<ExpenseTableViewDelegate>(self));
    incomeTableView_->setIncomeTableDelegate_(std::static_pointer_cast<IncomeTableViewDelegate>(self));
    setColors();
    disableSaveBtn();
}

void IncExpTransactionViewController::setDefaultValues()
{
    if (auto root = rootViewCtrl_.lock()) {
        numFormatter_ = root->amountFormatter();
        selectedAccount_ = root->defaultAccount();
    }
    spendingType_ = AppSettingManager::lastUsedSpendingType() == "Expense" ? "Expense" : "Income";
    expenseTableView_->setNumFormatter_(numFormatter_);
    incomeTableView_->setNumFormatter_(numFormatter_);
}

void IncExpTransactionViewController::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navLbl_->setTextColor(theme->fg_color_set_.text_font_color_);
    bottomCtrlView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
}

void IncExpTransactionViewController::enableSaveBtn()
{
    doneView_->setHidden(false);
    closeView_->setHidden(true);
}

void IncExpTransactionViewController::disableSaveBtn()
{
    doneView_->setHidden(true);
    closeView_->setHidden(false);
}

bool IncExpTransactionViewController::isSaveEnabled() const
{
    return doneView_ && !doneView_->isHidden();
}

EntryTableView& IncExpTransactionViewController::visibleForm() const
{
    if (spendingType_ == "Expense")
        return *expenseTableView_;
    return *incomeTableView_;
}

void IncExpTransactionViewController::showForm()
{
    bool isExpense = spendingType_ == "Expense";
    expenseTableView_->setHidden(!isExpense);
    incomeTableView_->setHidden(isExpense);
    // The two titles are names of the screen, not translated.
    setTitle(isExpense ? "New Expense" : "New Income");
    navLbl_->setText(title());
}

void IncExpTransactionViewController::didSpendingTypeChanged(const std::string& spendingType)
{
    spendingType_ = spendingType == "Expense" ? "Expense" : "Income";
    showForm();
    if (spendingType_ == "Expense")
        expenseTableView_->setAmount(incomeTableView_->amount_());
    else
        incomeTableView_->setAmount(expenseTableView_->amount_());
}

void IncExpTransactionViewController::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    // Done stays as the amount left it: another account alone is nothing to save.
    if (!account)
        return;
    selectedAccount_ = account;
    numFormatter_ = AmountFormatter().getNumberFormatter(account);
    // This screen shows the riel with its locale's own symbol.
    if (account->text("currencyCode") == "KHR")
        numFormatter_->setCurrencySymbol(std::nullopt);
    for (EntryTableView* form : { static_cast<EntryTableView*>(expenseTableView_.get()),
             static_cast<EntryTableView*>(incomeTableView_.get()) }) {
        form->setNumFormatter_(numFormatter_);
        form->tableView_()->reloadData();
    }
}

void IncExpTransactionViewController::hasAmount(bool hasAmount)
{
    if (hasAmount)
        enableSaveBtn();
    else
        disableSaveBtn();
}

void IncExpTransactionViewController::doneButtonTapped()
{
    if (!visibleForm().save(selectedAccount_))
        return;
    auto self = sharedController();
    if (auto delegate = transactionDelegate.lock())
        delegate->didCompleteIncomeExpense();
    dismissViewController(true);
}

void IncExpTransactionViewController::cancelButtonTapped()
{
    dismissViewController(true);
}

std::string IncExpTransactionViewController::amountText() const
{
    return visibleForm().detailText(EntryTableView::Row::Amount);
}

std::shared_ptr<AmountView> IncExpTransactionViewController::showAmountView()
{
    return visibleForm().openAmountPopup();
}

void IncExpTransactionViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    base::log("Add screen shown: " + title());
}
