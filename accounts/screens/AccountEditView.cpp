#include "accounts/screens/AccountEditView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"

#include "accounts/screens/AccountSummaryManager.h"
#include "entry/CalcExpression.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/PopupLayout.h"
#include "interface/TextContrast.h"
#include "interface/accounts/AccountScreenParts.h"
#include "interface/keypads/VXCalcButtonView.h"
#include "store/AccountManager.h"
#include "store/StringUtils.h"
#include "store/VXCurrencyList.h"

namespace {
using accountparts::addPopupFrame;
using accountparts::makeTextButton;
using accountparts::theme;
using accountparts::whileAlive;

constexpr double kMargin = 15;
constexpr double kFieldRowHeight = 55;
constexpr double kKeypadHeight = 280;
constexpr double kIconSize = 24;
constexpr double kCornerRadius = 10;
// The refusal line under the amount: small enough to sit below the amount within its row.
constexpr double kRefusalHeight = 14;
constexpr double kRefusalFontSize = 12;
// A refusal reads in the platform's warning red on light and dark cards alike; the theme table
// has no warning colour.
constexpr ui::Color kRefusalColor = ui::Color::rgb(1, 59 / 255.0, 48 / 255.0);
// The widest the panel gets: on a tablet it stays phone-wide, centred.
constexpr double kMaximumPanelWidth = 540;
const ui::Color kIncomeColor = ui::Color::fromRGBA8(0, 128, 0);
const ui::Color kExpenseColor = ui::Color::fromRGBA8(255, 0, 0);

// The opening balance's row: a stop of the keys (Tab reaches it after the name) that types
// nothing itself. Digits typed while it has the focus go up the responder chain to the popup,
// which works the keypad with them; Space and Enter are the popup's (Enter is Done).
class BalanceRow : public ui::Control {
protected:
    bool activateByKey() override { return false; }
};

std::shared_ptr<ui::Label> addLabel(ui::View& parent, const char* font, double size)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::named(font, size));
    parent.addSubview(label);
    return label;
}

std::shared_ptr<ui::ImageView> addIcon(ui::View& parent, const char* name)
{
    auto image = ui::Image::named(name);
    auto view = std::make_shared<ui::ImageView>(
        image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    view->setContentMode(ui::ContentMode::Center);
    parent.addSubview(view);
    return view;
}

} // namespace

std::shared_ptr<AccountEditView> AccountEditView::make(
    const ui::Rect& frame, const std::shared_ptr<AccountRecord>& account, std::weak_ptr<AppFrame> root)
{
    auto view = std::make_shared<AccountEditView>(frame);
    view->build();
    view->load(account, std::move(root));
    view->openInAnimation();
    return view;
}

AccountEditView::AccountEditView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void AccountEditView::build()
{
    auto self = std::static_pointer_cast<AccountEditView>(sharedView());
    std::weak_ptr<AccountEditView> weak = self;
    auto frame = addPopupFrame(*this, 0, 20);
    bgView_ = frame.cover;
    popupView_ = frame.card;
    navView_ = frame.titleBar;
    navLabel_ = frame.title;
    cancelBtn_ = makeTextButton(
        base::L("Cancel"), "Avenir-Medium", 17, "", whileAlive(self, &AccountEditView::cancelButtonTapped));
    navView_->addSubview(cancelBtn_);
    doneBtn_ = makeTextButton(base::L("Done"), "Avenir-Heavy", 17, "AccountEditView.done",
        whileAlive(self, &AccountEditView::doneButtonTapped));
    navView_->addSubview(doneBtn_);

    tableContainerView_ = std::make_shared<ui::View>();
    tableContainerView_->layer().setCornerRadius(kCornerRadius);
    tableContainerView_->layer().setShadowColor(ui::Color::black());
    tableContainerView_->layer().setShadowOpacity(0.1);
    tableContainerView_->layer().setShadowOffset({ 0, 2.5 });
    tableContainerView_->layer().setShadowRadius(5);
    popupView_->addSubview(tableContainerView_);
    accountImageView_ = addIcon(*tableContainerView_, "ie_account.png");
    accountNameTxtField_ = std::make_shared<ui::TextField>();
    accountNameTxtField_->setPlaceholder(base::L("Account Name"));
    accountNameTxtField_->setFont(ui::Font::named("Avenir-Medium", 17));
    accountNameTxtField_->setAccessibilityIdentifier("AccountEditView.name");
    // A name stops where the account's id (the name and a UUID) still fits the store's bound.
    accountNameTxtField_->editor().setOwnLimit(
        { AccountManager::kMaxNameBytes, [] { AccountSummaryManager::showMessage(nameTooLongMessage()); } });
    accountNameTxtField_->setDelegate(
        std::static_pointer_cast<ui::TextFieldDelegate>(std::static_pointer_cast<AccountEditView>(sharedView())));
    tableContainerView_->addSubview(accountNameTxtField_);

    amountView_ = std::make_shared<BalanceRow>();
    // The keyboard's focus names the row when Tab reaches it.
    amountView_->setAccessibilityLabel(base::L("Opening Balance"));
    tableContainerView_->addSubview(amountView_);
    amountView_->addAction(
        [weak](ui::Control&) {
            if (auto popup = weak.lock())
                popup->amountViewTapped();
        },
        ui::ControlEvents::TouchUpInside);
    openBalanceImageView_ = addIcon(*amountView_, "ie_amount.png");
    currencyTitleLabel_ = addLabel(*amountView_, "Avenir-Medium", 15);
    currencyTitleLabel_->setText(base::L("Opening Balance"));
    currencyValueLabel_ = addLabel(*amountView_, "Avenir-Medium", 15);
    currencyValueLabel_->setHidden(true); // the symbol shows beside the amount
    currencyLabel_ = addLabel(*amountView_, "Avenir-Medium", 20);
    currencyLabel_->setTextAlignment(gfx::TextAlignment::Right);
    amountLabel_ = addLabel(*amountView_, "Avenir-Heavy", 22);
    amountLabel_->setTextAlignment(gfx::TextAlignment::Right);
    amountLabel_->setAdjustsFontSizeToFitWidth(true);
    amountLabel_->setAccessibilityIdentifier("AccountEditView.amount");
    refusalLabel_ = addLabel(*amountView_, "Avenir-Medium", kRefusalFontSize);
    refusalLabel_->setTextAlignment(gfx::TextAlignment::Right);
    refusalLabel_->setTextColor(kRefusalColor);
    refusalLabel_->setAccessibilityIdentifier("AccountEditView.refusal");

    calcView_ = std::make_shared<VXCalcButtonView>();
    calcView_->setDelegate_(
        std::static_pointer_cast<VXCalcButtonDelegates>(std::static_pointer_cast<AccountEditView>(sharedView())));
    popupView_->addSubview(calcView_);
}

void AccountEditView::load(const std::shared_ptr<AccountRecord>& account, std::weak_ptr<AppFrame> root)
{
    rootViewCtrl_ = root;
    account_ = account;
    accountSummaryManager_ = std::make_shared<AccountSummaryManager>();
    accountSummaryManager_->setRootViewCtrl_(root);
    setColors();

    if (account_) {
        isEdit_ = true;
        accountNameTxtField_->setText(account_->text("name"));
        navLabel_->setText(base::L("Edit Account"));
        initialAmount_ = accountSummaryManager_->getCategoryAmount(account_);
        isPositive_ = !initialAmount_.isNegative();
        hasOpeningBal_ = !initialAmount_.isZero();
    } else {
        isEdit_ = false;
        isPositive_ = true;
        hasOpeningBal_ = false;
        initialAmount_ = base::Decimal();
        navLabel_->setText(base::L("Add Account"));
    }
    changeSegmentLabelColor();

    auto frame = root.lock();
    auto currencyAccount = account_ ? account_ : (frame ? frame->defaultAccount() : nullptr);
    std::string symbol;
    if (currencyAccount) {
        if (auto record = VXCurrencyList::sharedManager().getCurrencyRecForCode(currencyAccount->text("currencyCode")))
            symbol = record->CurrencySymbol;
    }
    currencyLabel_->setText(symbol);
    currencyValueLabel_->setText(symbol);
    const auto text = initialAmount_.toString();
    amountLabel_->setText(text);
    calcView_->setCurrentText(initialAmount_.isZero() ? std::string() : text);
}

void AccountEditView::setColors()
{
    const auto current = theme();
    const auto& fg = current->fg_color_set_;
    const auto& bg = current->bg_color_set_;
    accountImageView_->setTintColor(fg.text_font_color_);
    openBalanceImageView_->setTintColor(fg.text_font_color_);
    popupView_->setBackgroundColor(bg.non_text_bg_color_);
    navView_->setBackgroundColor(ui::Color::clear());
    navLabel_->setTextColor(fg.text_font_color_);
    cancelBtn_->setTitleColor(readableTextColor(bg.non_text_bg_color_, fg.theme_font_color_));
    doneBtn_->setTitleColor(readableTextColor(bg.non_text_bg_color_, fg.theme_font_color_));
    tableContainerView_->setBackgroundColor(bg.text_bg_color_);
    currencyTitleLabel_->setTextColor(fg.detail_text_font_color_);
    currencyValueLabel_->setTextColor(fg.detail_text_font_color_);
    accountNameTxtField_->setTextColor(fg.text_font_color_);
    accountNameTxtField_->setPlaceholderColor(fg.detail_text_font_color_);
}

void AccountEditView::changeSegmentLabelColor()
{
    // The design's green or red, as dark (or light) as it needs to be to read on the card.
    const auto card = theme()->bg_color_set_.text_bg_color_;
    const auto color = isPositive_ ? kIncomeColor : kExpenseColor;
    currencyLabel_->setTextColor(readableTextColor(card, color, currencyLabel_->font()));
    amountLabel_->setTextColor(readableTextColor(card, color, amountLabel_->font()));
}

void AccountEditView::layoutSubviews()
{
    const auto size = bounds().size;
    bgView_->setFrame({ { 0, 0 }, size });
    const double width = std::min(size.width, kMaximumPanelWidth);
    const double cardHeight = 2 * kFieldRowHeight;
    const double bottomInset = safeAreaInsets().bottom;
    const double height
        = std::min(size.height, PopupLayout::kTitleBarHeight + cardHeight + 2 * kMargin + kKeypadHeight + bottomInset);
    // The open and close animations move the panel through its transform, never its frame.
    popupView_->setFrame({ { (size.width - width) / 2, size.height - height }, { width, height } });

    navView_->setFrame({ { 0, 0 }, { width, PopupLayout::kTitleBarHeight } });
    cancelBtn_->setFrame({ { 0, 0 }, { 90, PopupLayout::kTitleBarHeight } });
    doneBtn_->setFrame({ { width - 90, 0 }, { 90, PopupLayout::kTitleBarHeight } });
    navLabel_->setFrame({ { 90, 0 }, { width - 180, PopupLayout::kTitleBarHeight } });

    const double cardWidth = width - 2 * kMargin;
    tableContainerView_->setFrame({ { kMargin, PopupLayout::kTitleBarHeight }, { cardWidth, cardHeight } });
    const double textLeft = kMargin + kIconSize + 12;
    accountImageView_->setFrame({ { kMargin, (kFieldRowHeight - kIconSize) / 2 }, { kIconSize, kIconSize } });
    accountNameTxtField_->setFrame({ { textLeft, 0 }, { cardWidth - textLeft - kMargin, kFieldRowHeight } });
    amountView_->setFrame({ { 0, kFieldRowHeight }, { cardWidth, kFieldRowHeight } });
    openBalanceImageView_->setFrame({ { kMargin, (kFieldRowHeight - kIconSize) / 2 }, { kIconSize, kIconSize } });
    currencyTitleLabel_->setFrame({ { textLeft, 0 }, { 140, kFieldRowHeight } });
    const double amountLeft = textLeft + 140;
    const double amountWidth = std::max(0.0, cardWidth - amountLeft - kMargin);
    const auto symbolWidth = std::min(amountWidth / 3, currencyLabel_->sizeThatFits({ 200, kFieldRowHeight }).width);
    amountLabel_->setFrame({ { amountLeft + symbolWidth + 4, 0 }, { amountWidth - symbolWidth - 4, kFieldRowHeight } });
    currencyLabel_->setFrame({ { amountLeft, 0 }, { symbolWidth, kFieldRowHeight } });
    refusalLabel_->setFrame({ { textLeft, kFieldRowHeight - kRefusalHeight - 2 },
        { std::max(0.0, cardWidth - textLeft - kMargin), kRefusalHeight } });

    const double keypadTop = PopupLayout::kTitleBarHeight + cardHeight + kMargin;
    calcView_->setFrame({ { 0, keypadTop }, { width, std::max(0.0, height - keypadTop - bottomInset) } });
}

void AccountEditView::didMoveToWindow()
{
    // The name field takes the keyboard once, when the popup first shows.
    if (window() && !focused_) {
        focused_ = true;
        accountNameTxtField_->becomeFirstResponder();
    }
}

bool AccountEditView::performDefaultAction()
{
    doneButtonTapped();
    return true;
}

bool AccountEditView::performCancelAction()
{
    cancelButtonTapped();
    return true;
}

void AccountEditView::didTextUpdated(const std::string& text)
{
    amountLabel_->setText(text.empty() ? std::string("0") : text);
    if (auto amount = base::Decimal::fromString(text))
        initialAmount_ = *amount;
    else if (text.empty())
        initialAmount_ = base::Decimal();
    isPositive_ = isPositiveNumber(text);
    refusalLabel_->setText({});
    changeSegmentLabelColor();
    setNeedsLayout();
}

void AccountEditView::didEvaluateText(const std::string& text, bool evaluated)
{
    if (evaluated)
        return;
    refusalLabel_->setText(
        CalcExpression::refusalMessage(CalcExpression::refusalOf(text).value_or(CalcExpression::Refusal::Unreadable)));
}

void AccountEditView::didTapDoneKey(const std::string&)
{
    // A pending sum was evaluated by the keypad's first Done; its next one saves, as the bar's does.
    doneButtonTapped();
}

bool AccountEditView::isPositiveNumber(const std::string& text)
{
    auto number = base::Decimal::fromString(text);
    return !number || !number->isNegative();
}

void AccountEditView::amountViewTapped()
{
    // The name field lets go of the keyboard: what is typed now works the keypad.
    accountNameTxtField_->resignFirstResponder();
}

bool AccountEditView::textFieldShouldReturn(ui::TextField& field)
{
    // Enter in the name goes on to the opening balance, with the ring, for the keypad.
    auto* host = window();
    if (!host || !host->keyboardFocus().focus(*amountView_))
        field.resignFirstResponder();
    return false;
}

bool AccountEditView::typeIntoScreen(const std::string& text)
{
    if (closing_ || !VXCalcButtonView::isCalculatorText(text))
        return false;
    calcView_->typeText(text);
    return true;
}

bool AccountEditView::handleOwnKey(const ui::KeyEvent& event)
{
    return !closing_ && calcView_->handleKey(event);
}

void AccountEditView::doneButtonTapped()
{
    if (closing_ || save_.isSaving())
        return;
    accountNameTxtField_->resignFirstResponder();
    const auto name = StringUtils::trimString(accountNameTxtField_->text());
    if (name.empty()) {
        closeInAnimation();
        return;
    }
    // A sum still being typed counts with its result, as the keypad's own "=" would give it.
    // One that cannot be evaluated keeps the popup: saving the amount typed before it ("10" of
    // "10/0") would store a balance the user never asked for.
    const auto text = calcView_->currentText();
    if (text.find_first_of("+*/", 1) != std::string::npos || text.find('-', 1) != std::string::npos) {
        if (!calcView_->calculateResult()) {
            didEvaluateText(text, false);
            return;
        }
    }
    if (!isAcceptableName(name))
        return;
    const auto amount = initialAmount_.isNegative() ? -initialAmount_ : initialAmount_;
    save(name, amount);
}

void AccountEditView::save(const std::string& name, const base::Decimal& amount)
{
    std::weak_ptr<AccountEditView> weak = std::static_pointer_cast<AccountEditView>(sharedView());
    auto answer = [weak](SaveOutcome outcome) {
        if (auto popup = weak.lock())
            popup->saveEnded(outcome);
    };
    bool started = false;
    if (isEdit_) {
        started = save_.start<SaveOutcome>(
            [manager = *accountSummaryManager_, account = account_, name, isPositive = isPositive_, amount] {
                return updateAccount(manager, account, name, isPositive, amount);
            },
            answer);
    } else {
        started = save_.start<SaveOutcome>(
            [manager = *accountSummaryManager_, currency = accountSummaryManager_->currencyForNewAccount(), name,
                isPositive = isPositive_,
                amount] { return saveNewAccount(manager, name, currency, isPositive, amount); },
            answer);
    }
    if (!started)
        return;
    base::trace(isEdit_ ? "Account saving" : "Account adding");
    doneBtn_->setEnabled(false);
}

void AccountEditView::saveEnded(SaveOutcome outcome)
{
    doneBtn_->setEnabled(true);
    switch (outcome) {
    case SaveOutcome::AccountNotSaved:
        AccountSummaryManager::showMessage(base::L("The account could not be saved."));
        return;
    case SaveOutcome::BalanceNotSaved:
        AccountSummaryManager::showMessage(base::L("The opening balance could not be saved."));
        return;
    case SaveOutcome::SavedWithoutBalance:
        // The account stands; only its opening balance is missing, which an edit can add.
        AccountSummaryManager::showMessage(base::L("The opening balance could not be saved."));
        break;
    case SaveOutcome::Saved:
        break;
    }
    base::trace(isEdit_ ? "Account saved" : "Account added");
    closeInAnimation();
    if (auto delegate = accountDelegate_.lock())
        delegate->didAccountUpdated();
}

std::string AccountEditView::nameTooLongMessage()
{
    return base::L("An account name can hold at most %1 bytes, so the rest was not taken.",
        { std::to_string(AccountManager::kMaxNameBytes) });
}

bool AccountEditView::isAcceptableName(const std::string& name) const
{
    if (name.size() > AccountManager::kMaxNameBytes) {
        AccountSummaryManager::showMessage(
            base::L("An account name can hold at most %1 bytes.", { std::to_string(AccountManager::kMaxNameBytes) }));
        return false;
    }
    if (StringUtils::isCotainSpecialChar(name)) {
        AccountSummaryManager::showMessage(base::L("Please do not enter Special character(s)."));
        return false;
    }
    if (AccountManager().isAccountNameTaken(name, account_)) {
        AccountSummaryManager::showMessage(base::L("An account with this name already exists."));
        return false;
    }
    return true;
}

AccountEditView::SaveOutcome AccountEditView::saveNewAccount(const AccountSummaryManager& manager,
    const std::string& name, const std::string& currency, bool isPositive, const base::Decimal& amount)
{
    auto account = manager.addAccount(name, currency);
    if (!account)
        return SaveOutcome::AccountNotSaved;
    if (auto status = manager.saveInitialBal(account, isPositive, amount); !status.isOk()) {
        base::log("AccountEditView -> the opening balance was not saved: " + status.message());
        return SaveOutcome::SavedWithoutBalance;
    }
    return SaveOutcome::Saved;
}

AccountEditView::SaveOutcome AccountEditView::updateAccount(const AccountSummaryManager& manager,
    const std::shared_ptr<AccountRecord>& account, const std::string& name, bool isPositive,
    const base::Decimal& amount)
{
    if (name != account->text("name")) {
        if (auto status = manager.updateAccount(account, name); !status.isOk()) {
            base::log("AccountEditView -> the new name was not saved: " + status.message());
            return SaveOutcome::AccountNotSaved;
        }
    }
    if (auto status = manager.updateBalance(account, isPositive, amount); !status.isOk()) {
        base::log("AccountEditView -> the opening balance was not saved: " + status.message());
        return SaveOutcome::BalanceNotSaved;
    }
    return SaveOutcome::Saved;
}

void AccountEditView::cancelButtonTapped()
{
    if (save_.isSaving())
        return; // the save's answer closes the popup or keeps it
    accountNameTxtField_->resignFirstResponder();
    closeInAnimation();
}

void AccountEditView::openInAnimation()
{
    layoutIfNeeded();
    const double drop = bounds().size.height;
    popupView_->setTransform(ui::AffineTransform::makeTranslation(0, drop));
    popupView_->setAlpha(0);
    bgView_->setBackgroundColor(ui::Color::clear());
    const auto current = theme();
    const auto backdrop = accountparts::popupBackdrop();
    std::weak_ptr<AccountEditView> weak = std::static_pointer_cast<AccountEditView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 0.8, 0.8, ui::AnimationOptions::CurveLinear, [weak, backdrop] {
        if (auto popup = weak.lock()) {
            popup->popupView_->setAlpha(1);
            popup->popupView_->setTransform(ui::AffineTransform::identity());
            popup->bgView_->setBackgroundColor(backdrop);
        }
    });
}

void AccountEditView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto self = std::static_pointer_cast<AccountEditView>(sharedView());
    const double drop = bounds().size.height;
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 1.0, 0.8, ui::AnimationOptions::CurveEaseInOut,
        [self, drop] {
            self->popupView_->setAlpha(0);
            self->popupView_->setTransform(ui::AffineTransform::makeTranslation(0, drop));
            self->bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}
