#include "entry/screens/forms/IncExpTransactionViewController.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/popups/AmountView.h"
#include "interface/AppFrame.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/keypads/VXCalcButtonView.h"
#include "interface/popups/BottomControl.h"

namespace {

constexpr double kBarHeight = 44;
constexpr double kCardMargin = 10;
constexpr double kCardBottomBarHeight = 64;
constexpr double kCardControlWidth = 160;
constexpr double kCardControlHeight = 44;
constexpr double kCancelWidth = 90; // the title bar's Cancel, at its left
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
    cancelBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    cancelBtn_->setTitle(base::L("Cancel"));
    cancelBtn_->titleLabel().setFont(ui::Font::named("Avenir-Medium", 17));
    cancelBtn_->setAccessibilityIdentifier("IncExpTransactionDiscard");
    cancelBtn_->addAction([this](ui::Control&) { discardTransaction(); }, ui::ControlEvents::TouchUpInside);
    navView_->addSubview(cancelBtn_);
    headerView_ = std::make_shared<HeaderView>();
    view()->addSubview(headerView_);
    view()->addSubview(forms_.expense());
    view()->addSubview(forms_.income());
    bottomCtrlView_ = std::make_shared<ui::View>();
    view()->addSubview(bottomCtrlView_);
    doneView_ = bottomcontrol::make(base::L("Done"), "IncExpTransactionDone");
    doneView_->addAction([this](ui::Control&) { doneButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    bottomCtrlView_->addSubview(doneView_);
    closeView_ = bottomcontrol::make(base::L("Close"), "IncExpTransactionCancel");
    closeView_->addAction([this](ui::Control&) { cancelButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    bottomCtrlView_->addSubview(closeView_);
    layoutScreen();

    setup();
    setDefaultValues();
    headerView_->setup(forms_.selectedAccount());
    forms_.setup(rootViewCtrl_.lock());
    showForm();
}

void IncExpTransactionViewController::layoutScreen()
{
    auto bounds = view()->bounds();
    double top = ui::Screen::main().safeAreaInsets().top;
    double bottom = ui::Screen::main().safeAreaInsets().bottom;
    double width = std::min(bounds.size.width - 2 * kCardMargin, kMaximumCardWidth);
    double x = (bounds.size.width - width) / 2;
    using Mask = ui::AutoresizingMask;
    navView_->setFrame({ { 0, 0 }, { bounds.size.width, top + kBarHeight } });
    navView_->setAutoresizingMask(Mask::FlexibleWidth);
    navLbl_->setFrame({ { 0, top }, { bounds.size.width, kBarHeight } });
    navLbl_->setAutoresizingMask(Mask::FlexibleWidth);
    cancelBtn_->setFrame({ { kCardMargin, top }, { kCancelWidth, kBarHeight } });
    double headerTop = top + kBarHeight + kCardMargin;
    headerView_->setFrame({ { x, headerTop }, { width, HeaderView::preferredHeight() } });
    headerView_->setAutoresizingMask(Mask::FlexibleLeftMargin | Mask::FlexibleRightMargin);
    double barHeight = kCardBottomBarHeight + bottom;
    double formTop = headerTop + HeaderView::preferredHeight() + kCardMargin;
    double formHeight = std::max(0.0, bounds.size.height - barHeight - formTop - kCardMargin);
    for (auto* form : forms_.both()) {
        form->setFrame({ { x, formTop }, { width, formHeight } });
        form->setAutoresizingMask(Mask::FlexibleLeftMargin | Mask::FlexibleRightMargin | Mask::FlexibleHeight);
    }
    bottomCtrlView_->setFrame({ { 0, bounds.size.height - barHeight }, { bounds.size.width, barHeight } });
    bottomCtrlView_->setAutoresizingMask(Mask::FlexibleWidth | Mask::FlexibleTopMargin);
    ui::Rect control { { (bounds.size.width - kCardControlWidth) / 2, (kCardBottomBarHeight - kCardControlHeight) / 2 },
        { kCardControlWidth, kCardControlHeight } };
    for (auto* button : { doneView_.get(), closeView_.get() }) {
        button->setFrame(control);
        button->setAutoresizingMask(Mask::FlexibleLeftMargin | Mask::FlexibleRightMargin);
    }
}

void IncExpTransactionViewController::setup()
{
    auto self = std::static_pointer_cast<IncExpTransactionViewController>(sharedController());
    headerView_->setHeaderDelegate_(std::static_pointer_cast<HeaderViewDelegate>(self));
    forms_.expense()->setExpenseTableDelegate_(std::static_pointer_cast<ExpenseTableViewDelegate>(self));
    forms_.income()->setIncomeTableDelegate_(std::static_pointer_cast<IncomeTableViewDelegate>(self));
    setColors();
    disableSaveBtn();
}

void IncExpTransactionViewController::setDefaultValues()
{
    forms_.setDefaultValues(rootViewCtrl_.lock());
}

void IncExpTransactionViewController::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navLbl_->setTextColor(theme->fg_color_set_.text_font_color_);
    cancelBtn_->setTitleColor(theme->fg_color_set_.theme_font_color_);
    bottomCtrlView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
}

void IncExpTransactionViewController::enableSaveBtn()
{
    doneView_->setHidden(false);
    closeView_->setHidden(true);
    cancelBtn_->setHidden(false); // Close gave way to Done: the way out stays in sight
}

void IncExpTransactionViewController::disableSaveBtn()
{
    doneView_->setHidden(true);
    closeView_->setHidden(false);
    cancelBtn_->setHidden(true);
}

bool IncExpTransactionViewController::isSaveEnabled() const
{
    return doneView_ && !doneView_->isHidden();
}

bool IncExpTransactionViewController::isSaving() const
{
    return forms_.expense()->isSaving() || forms_.income()->isSaving();
}

void IncExpTransactionViewController::showSaving(bool saving)
{
    doneView_->setTitle(saving ? base::L("Saving…") : base::L("Done"));
    doneView_->setEnabled(!saving);
    cancelBtn_->setEnabled(!saving);
    for (ui::View* view :
        std::initializer_list<ui::View*> { headerView_.get(), forms_.expense().get(), forms_.income().get() })
        view->setUserInteractionEnabled(!saving);
}

void IncExpTransactionViewController::showForm()
{
    forms_.showForm();
    // The two titles are names of the screen, not translated.
    setTitle(forms_.isExpense() ? "New Expense" : "New Income");
    navLbl_->setText(title());
}

void IncExpTransactionViewController::didSpendingTypeChanged(const std::string& spendingType)
{
    forms_.setSpendingType(spendingType);
    // The amount first: a form shown for the first time then makes its rows once, with it.
    if (forms_.isExpense())
        forms_.expense()->setAmount(forms_.income()->amount_());
    else
        forms_.income()->setAmount(forms_.expense()->amount_());
    showForm();
}

void IncExpTransactionViewController::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    // Done stays as the amount left it: another account alone is nothing to save.
    forms_.selectAccount(account);
}

void IncExpTransactionViewController::formDidAskToChooseAccount()
{
    headerView_->selectAccountTapped();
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
    if (isSaving())
        return; // one save at a time: the first one's answer decides
    std::weak_ptr<ui::ViewController> weak = sharedController();
    const auto again = [weak] {
        if (auto screen = std::static_pointer_cast<IncExpTransactionViewController>(weak.lock()))
            screen->doneButtonTapped();
    };
    const auto ended = [weak](const base::Status& saved) {
        if (auto screen = std::static_pointer_cast<IncExpTransactionViewController>(weak.lock()))
            screen->saveEnded(saved);
    };
    if (!visibleForm().save(forms_.selectedAccount(), again, ended))
        return;
    showSaving(true);
    base::trace("Add screen saving: " + amountText());
}

void IncExpTransactionViewController::saveEnded(const base::Status& saved)
{
    showSaving(false);
    if (!saved.isOk())
        return; // the form said why, and keeps what was typed
    base::trace("Add screen saved: " + amountText());
    auto self = sharedController();
    if (auto delegate = transactionDelegate.lock())
        delegate->didCompleteIncomeExpense();
    dismissViewController(true);
}

void IncExpTransactionViewController::cancelButtonTapped()
{
    discardTransaction();
}

bool IncExpTransactionViewController::hasChanges() const
{
    return forms_.expense()->hasChanges() || forms_.income()->hasChanges();
}

void IncExpTransactionViewController::discardTransaction()
{
    if (isSaving())
        return; // the save under way ends within the store's bound, and then says how it went
    if (!hasChanges()) {
        base::trace("Add screen closed");
        dismissViewController(true);
        return;
    }
    std::weak_ptr<ui::ViewController> weak = sharedController();
    ConfirmAlert::show({ .title = base::L("Discard this transaction?"),
        .goAhead = base::L("Discard"),
        .confirmed =
            [weak] {
                if (auto screen = weak.lock()) {
                    base::trace("Add screen discarded");
                    screen->dismissViewController(true);
                }
            },
        .tone = ConfirmAlert::Tone::Destructive,
        .backOut = base::L("Keep Editing") });
    base::trace("Asked to discard the add screen");
}

bool IncExpTransactionViewController::performDefaultAction()
{
    doneButtonTapped();
    return true;
}

bool IncExpTransactionViewController::performCancelAction()
{
    discardTransaction();
    return true;
}

bool IncExpTransactionViewController::typeIntoScreen(const std::string& text)
{
    if (isSaving())
        return true; // what is being saved stays as it is; the keys go nowhere else either
    if (!VXCalcButtonView::isCalculatorText(text))
        return false;
    auto popup = showAmountView();
    if (!popup)
        return false;
    popup->insertText(text);
    return true;
}

bool IncExpTransactionViewController::deleteBackwardInScreen()
{
    if (isSaving())
        return true;
    auto popup = showAmountView();
    return popup && popup->deleteBackwardInScreen();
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
    base::trace("Add screen shown: " + title());
}
