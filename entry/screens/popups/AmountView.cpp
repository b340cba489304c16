#include "entry/screens/popups/AmountView.h"

#include "platform/base/Locale.h"
#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"

#include "accounts/AmountFormatter.h"
#include "entry/CalcExpression.h"
#include "entry/screens/forms/EntryFormRows.h"
#include "interface/AppThemeConfig.h"
#include "interface/keypads/KeypadInterfaceClasses.h"
#include "interface/keypads/VXCalcButtonView.h"
#include "interface/keypads/VXDeciBoardView.h"
#include "store/VXCurrencyList.h"

namespace {

constexpr double kAmountTileHeight = 84;
constexpr double kAmountLineHeight = 44;
constexpr double kCurrencyWidth = 64;
// Rows the keypads would like; they shrink evenly when the screen is short.
constexpr double kCalculatorHeight = 5 * 50;
constexpr double kBoardHeight = 4 * 46;
// A refusal reads in the warning red of the platform the design comes from, on light and dark
// tiles alike; the theme table has no warning colour.
constexpr ui::Color kRefusalColor = ui::Color::rgb(1, 59 / 255.0, 48 / 255.0);
constexpr double kRefusalFontSize = 14;

} // namespace

std::shared_ptr<AmountView> AmountView::create(
    const ui::Rect& frame, const base::Decimal& amount, const base::NumberFormatter& numFormatter)
{
    auto popup = std::make_shared<AmountView>(frame, amount, numFormatter);
    popup->calcButtonView_->setDelegate_(popup);
    popup->decimalBoardView_->setDecimalDelegate_(popup);
    popup->openInAnimation();
    return popup;
}

AmountView::AmountView(const ui::Rect& frame, const base::Decimal& amount, const base::NumberFormatter& numFormatter)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , amount_(amount)
    , numFormatter_(numFormatter)
{
    numFormatter_.setMaximumFractionDigits(2);
    numFormatter_.setMinimumFractionDigits(0);
    if (auto record = VXCurrencyList::sharedManager().getCurrencyRecForCode(numFormatter_.currencyCode()))
        currencySymbol_ = record->CurrencySymbol;

    registerKeypadInterfaceClasses();
    registerOutlet("amountView_", amountView_);
    registerOutlet("currencyLabel_", currencyLabel_);
    registerOutlet("amountTextField_", amountTextField_);
    registerOutlet("amountLabel_", amountLabel_);
    registerOutlet("calcButtonView_", calcButtonView_);
    registerOutlet("decimalBoardView_", decimalBoardView_);
    registerAction("doneButtonTapped", [this](ui::Control&) { doneButtonTapped(); });
    registerAction("cancelButtonTapped", [this](ui::Control&) { cancelButtonTapped(); });
    loadInterface("AmountView");
    for (auto* label : { &currencyLabel_, &amountTextField_, &amountLabel_ })
        ensureOutlet(*label);
    ensureOutlet(amountView_);
    ensureOutlet(calcButtonView_);
    ensureOutlet(decimalBoardView_);

    refusalLabel_ = std::make_shared<ui::Label>();
    refusalLabel_->setFont(ui::Font::named("Avenir-Medium", kRefusalFontSize));
    refusalLabel_->setTextColor(kRefusalColor);
    refusalLabel_->setTextAlignment(gfx::TextAlignment::Left);
    refusalLabel_->setAccessibilityIdentifier("AmountView.refusal");
    amountView_->addSubview(refusalLabel_);

    navLabel_->setText(base::L("Amount"));
    currencyLabel_->setText(currencySymbol_);
    calcButtonView_->setAmountToTypeOver(CalcExpression::text(amount));
    decimalBoardView_->setAmount_(amount);

    disableSaveBtn(); // the popup always opens with the close control
    showAmount();
    showCalculatorText(calcButtonView_->currentText());
    setColors();
}

void AmountView::setColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    auto text = theme->fg_color_set_.text_font_color_;
    navView_->setBackgroundColor(ui::Color::clear());
    amountView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    amountView_->layer().setShadowColor(ui::Color::black());
    amountView_->layer().setShadowOpacity(0.1);
    amountView_->layer().setShadowOffset({ 0, 1 });
    amountView_->layer().setShadowRadius(3);
    amountTextField_->setTextColor(text);
    currencyLabel_->setTextColor(text);
    amountLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    calcButtonView_->setColors();
    decimalBoardView_->setColors();
}

double AmountView::contentHeight(double) const
{
    return kContentMargin + kAmountTileHeight + kContentMargin + kCalculatorHeight + kContentMargin + kBoardHeight
        + kContentMargin;
}

void AmountView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kContentMargin;
    double x = content.origin.x + kContentMargin;
    double y = content.origin.y + kContentMargin;
    amountView_->setFrame({ { x, y }, { width, kAmountTileHeight } });
    currencyLabel_->setFrame({ { 0, 0 }, { kCurrencyWidth, kAmountLineHeight + kContentMargin } });
    amountTextField_->setFrame(
        { { kCurrencyWidth, kContentMargin / 2 }, { width - kCurrencyWidth - kContentMargin, kAmountLineHeight } });
    amountLabel_->setFrame({ { kContentMargin, kContentMargin / 2 + kAmountLineHeight },
        { width - 2 * kContentMargin, kAmountTileHeight - kAmountLineHeight - kContentMargin } });
    refusalLabel_->setFrame(amountLabel_->frame());
    y += kAmountTileHeight + kContentMargin;

    double keys = content.size.height - (y - content.origin.y) - 2 * kContentMargin;
    double share = std::max(0.0, keys) / (kCalculatorHeight + kBoardHeight);
    calcButtonView_->setFrame({ { x, y }, { width, kCalculatorHeight * share } });
    y += kCalculatorHeight * share + kContentMargin;
    decimalBoardView_->setFrame({ { x, y }, { width, kBoardHeight * share } });
}

void AmountView::showAmount()
{
    // Zero shows as an amount ("$0", "0 €"), never as a bare currency symbol.
    amountTextField_->setText(AmountFormatter::amountText(&numFormatter_, amount_));
}

void AmountView::showCalculatorText(const std::string& text)
{
    amountLabel_->setText(CalcExpression::localised(text, CalcExpression::decimalSeparator(base::Locale::current())));
}

std::string AmountView::amountFieldText() const
{
    return amountTextField_->text();
}

std::string AmountView::amountLabelText() const
{
    return amountLabel_->text();
}

std::string AmountView::refusalText() const
{
    return refusalLabel_->text();
}

void AmountView::showRefusal(const std::string& reason)
{
    refusalLabel_->setText(reason);
}

std::string AmountView::refusalOfText(const std::string& text)
{
    return CalcExpression::refusalMessage(
        CalcExpression::refusalOf(text).value_or(CalcExpression::Refusal::Unreadable));
}

void AmountView::didTextUpdated(const std::string& text)
{
    // A sum still being typed reads as 0 until it is evaluated; the amount field keeps the last amount.
    auto value = CalcExpression::readAmount(text);
    amount_ = value.value_or(base::Decimal());
    if (text == "0")
        disableSaveBtn();
    else
        enableSaveBtn();
    showCalculatorText(text);
    if (value)
        showAmount();
    decimalBoardView_->setAmount_(amount_);
    // A minus typed in front is said at once; a zero may still become 0.5.
    showRefusal(value && value->isNegative() ? entryform::amountRefusedMessage() : std::string());
}

void AmountView::didEvaluateText(const std::string& text, bool evaluated)
{
    if (!evaluated)
        showRefusal(refusalOfText(text));
    else if (!(amount_ > base::Decimal()))
        showRefusal(entryform::amountRefusedMessage());
}

void AmountView::didTapDoneKey(const std::string&)
{
    doneButtonTapped();
}

void AmountView::didAmountEntered(const base::Decimal& amount)
{
    amount_ = amount;
    if (amount.isZero())
        disableSaveBtn();
    else
        enableSaveBtn();
    showAmount();
    showRefusal({});
    // The calculator continues from what the decimal keypad typed, so that Done reads the same amount.
    calcButtonView_->setCurrentText(decimalBoardView_->amountTxt_());
    showCalculatorText(calcButtonView_->currentText());
}

void AmountView::doneButtonTapped()
{
    if (!canAnswer())
        return;
    if (!calcButtonView_->calculateResult()) {
        // Texts such as "-" read as an amount without being a sum; anything else stays to be mended.
        const auto text = calcButtonView_->currentText();
        auto value = CalcExpression::readAmount(text);
        if (!value) {
            showRefusal(refusalOfText(text));
            return;
        }
        amount_ = *value;
    }
    if (!(amount_ > base::Decimal())) {
        showRefusal(entryform::amountRefusedMessage());
        return;
    }
    answerAndClose([this] {
        if (auto delegate = amountDelegate_.lock())
            delegate->didAmountEntered(amount_);
    });
}

void AmountView::cancelButtonTapped()
{
    if (!canAnswer())
        return;
    answerAndClose([this] {
        if (auto delegate = amountDelegate_.lock())
            delegate->didCancelButtonTapped();
    });
}

void AmountView::insertText(const std::string& text)
{
    if (!isClosing())
        calcButtonView_->typeText(text);
}

bool AmountView::typeIntoScreen(const std::string& text)
{
    insertText(text);
    return true;
}

bool AmountView::deleteBackwardInScreen()
{
    if (isClosing())
        return false;
    calcButtonView_->typeBackspace();
    return true;
}

bool AmountView::handleOwnKey(const ui::KeyEvent& event)
{
    const bool save = event.control && !event.alt && !event.shift
        && (event.key == ui::Key::Return || (event.key == ui::Key::Character && event.character == U's'));
    if (save && canAnswer()) {
        // The amount shown is the one saved: Done takes it, and once the popup is gone the form
        // saves, once. An amount that cannot be taken stays to be mended, and nothing saves.
        std::weak_ptr<AmountViewDelegate> delegate = amountDelegate_;
        runWhenGone([delegate] {
            if (auto form = delegate.lock())
                form->didAskToSaveTransaction();
        });
        doneButtonTapped();
        if (!isClosing())
            runWhenGone(nullptr);
        return true;
    }
    return !isClosing() && calcButtonView_->handleKey(event);
}
