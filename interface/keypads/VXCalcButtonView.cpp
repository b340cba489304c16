#include "interface/keypads/VXCalcButtonView.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/base/Locale.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"

#include "entry/CalcExpression.h"
#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"
#include "interface/keypads/detail/DecimalPadKeys.h"

namespace {

enum class KeyKind { Digit, Operator, Point, Equals, Done, Clear, Backspace, Sign };

constexpr int kColumns = 4;
constexpr int kRows = 5;
constexpr double kKeyGap = 4;
constexpr double kKeyRadius = 5;
constexpr double kFlashSeconds = 0.1;
constexpr double kFlashScale = 1.1;
// The Done and C keys sit on the accent, lightened so that their titles stay readable.
constexpr double kAccentKeyAlpha = 0.65;
constexpr double kContainerAlpha = 0.05;
constexpr double kLayeredFillMargin = 0.1;

} // namespace

struct VXCalcButtonView::KeySpec {
    const char* name; // the accessibility identifier's tail and the typed character
    KeyKind kind;
};

namespace {

using KeySpec = VXCalcButtonView::KeySpec;

// The keys the file may hold; the file places and titles them.
const std::array<VXCalcButtonView::KeySpec, kColumns * kRows>& keyTable()
{
    static const std::array<KeySpec, kColumns * kRows> table { {
        { "C", KeyKind::Clear },
        { "backspace", KeyKind::Backspace },
        { "sign", KeyKind::Sign },
        { "/", KeyKind::Operator },
        { "*", KeyKind::Operator },
        { "-", KeyKind::Operator },
        { "+", KeyKind::Operator },
        { ".", KeyKind::Point },
        { "=", KeyKind::Equals },
        { "Done", KeyKind::Done },
        { "0", KeyKind::Digit },
        { "1", KeyKind::Digit },
        { "2", KeyKind::Digit },
        { "3", KeyKind::Digit },
        { "4", KeyKind::Digit },
        { "5", KeyKind::Digit },
        { "6", KeyKind::Digit },
        { "7", KeyKind::Digit },
        { "8", KeyKind::Digit },
        { "9", KeyKind::Digit },
    } };
    return table;
}

constexpr std::string_view kIdentifierPrefix = "VXCalcButtonView.";

bool isAccentKey(const KeySpec& key)
{
    return key.kind == KeyKind::Done || key.kind == KeyKind::Clear;
}

} // namespace

VXCalcButtonView::VXCalcButtonView(const ui::Rect& frame)
    : ui::View(frame)
{
    buildKeys();
    setColors();
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOffset({ 0, 3 });
    layer().setShadowRadius(2);
    layer().setShadowOpacity(0.1);
}

void VXCalcButtonView::buildKeys()
{
    auto tapped = [this](ui::Control& sender) {
        if (const auto* key = keyOf(sender))
            keyTapped(*key, static_cast<ui::Button&>(sender));
    };
    registerAction("buttonTapped", tapped);
    registerAction("clearButtonTapped", tapped);
    ui::InterfaceFile::Contents contents;
    if (auto status = ui::InterfaceFile::load("VXCalcButtonView", *this, contents); !status.isOk())
        base::log("VXCalcButtonView -> " + status.message());
    bgView_ = contents.lastTopLevelObject();
    if (!bgView_)
        return;
    bgView_->setFrame({ { 0, 0 }, bounds().size });
    addSubview(bgView_);
    for (const auto& subview : bgView_->subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(subview);
        const auto* key = button ? keyOf(*button) : nullptr;
        if (!key)
            continue;
        button->layer().setCornerRadius(kKeyRadius);
        if (key->kind == KeyKind::Backspace)
            button->setImage(decimalpad::backspaceImage());
        keys_.push_back(std::move(button));
        specs_.push_back(key);
    }
}

const VXCalcButtonView::KeySpec* VXCalcButtonView::keyOf(const ui::Control& button) const
{
    std::string_view identifier = button.accessibilityIdentifier();
    if (!identifier.starts_with(kIdentifierPrefix))
        return nullptr;
    identifier.remove_prefix(kIdentifierPrefix.size());
    for (const auto& key : keyTable()) {
        if (identifier == key.name)
            return &key;
    }
    return nullptr;
}

void VXCalcButtonView::layoutSubviews()
{
    auto size = bounds().size;
    if (bgView_)
        bgView_->setFrame({ { 0, 0 }, size });
    double width = (size.width - kKeyGap * (kColumns + 1)) / kColumns;
    double height = (size.height - kKeyGap * (kRows + 1)) / kRows;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        int column = static_cast<int>(i) % kColumns;
        int row = static_cast<int>(i) / kColumns;
        keys_[i]->setFrame(
            { { kKeyGap + column * (width + kKeyGap), kKeyGap + row * (height + kKeyGap) }, { width, height } });
    }
}

void VXCalcButtonView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto text = theme->fg_color_set_.text_font_color_;
    setBackgroundColor(text.withAlpha(kContainerAlpha));
    // The accent keys' fill as it is seen, over the pad's tint over the panel the pad lies on (a
    // popup's, or a screen's text background); their titles take the text background's colour
    // where that reads on the fill over either. The fill is two translucent layers, which the
    // drawing rounds a level off exact arithmetic: the titles keep a little more than the minimum.
    const auto panel = theme->bg_color_set_.text_bg_color_;
    auto accentOver = [&](ui::Color behind) {
        return composited(theme->fg_color_set_.theme_font_color_.withAlpha(kAccentKeyAlpha),
            composited(text.withAlpha(kContainerAlpha), behind));
    };
    const auto accentTitle
        = readableTextColor({ accentOver(theme->bg_color_set_.non_text_bg_color_), accentOver(panel) }, panel,
            kMinimumTextContrast + kLayeredFillMargin);
    layer().setCornerRadius(kKeyRadius);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const auto& key = *specs_[i];
        auto& button = *keys_[i];
        button.titleLabel().setFont(ui::Font::named("Avenir-Book", 20));
        if (isAccentKey(key)) {
            button.setBackgroundColor(theme->fg_color_set_.theme_font_color_.withAlpha(kAccentKeyAlpha));
            button.setTitleColor(accentTitle);
        } else {
            button.setBackgroundColor(theme->bg_color_set_.text_bg_color_);
            button.setTitleColor(text);
        }
        button.setTintColor(text);
    }
}

void VXCalcButtonView::keyTapped(const KeySpec& key, ui::Button& button)
{
    if (!isAccentKey(key))
        animateButton(button);
    typesOver_ = false;
    perform(key);
}

void VXCalcButtonView::perform(const KeySpec& key)
{
    switch (key.kind) {
    case KeyKind::Digit:
        appendDigit(key.name[0]);
        break;
    case KeyKind::Operator:
        handleSymbolInput(key.name[0]);
        break;
    case KeyKind::Point:
        appendDecimalPoint();
        break;
    case KeyKind::Done:
        // A text that is already one amount, which "=" would leave as it is, has nothing left to
        // evaluate: Done hands it over.
        if (isEvaluated()) {
            if (auto delegate = delegate_.lock())
                delegate->didTapDoneKey(currentText_);
            break;
        }
        [[fallthrough]];
    case KeyKind::Equals: {
        const bool evaluated = calculateResult();
        if (auto delegate = delegate_.lock())
            delegate->didEvaluateText(currentText_, evaluated);
        break;
    }
    case KeyKind::Clear:
        clearText();
        break;
    case KeyKind::Backspace:
        handleBackspace();
        break;
    case KeyKind::Sign:
        invertSign();
        break;
    }
}

void VXCalcButtonView::animateButton(ui::Button& button)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto highlight = theme->common_color_set_.tablecell_highlight_color_;
    auto normal = theme->bg_color_set_.text_bg_color_;
    auto keep = std::static_pointer_cast<ui::Button>(button.shared_from_this());
    // The key stays where it is: the next key typed or clicked meanwhile is not held for the flash.
    constexpr auto kFlashOptions = ui::AnimationOptions::AllowUserInteraction;
    ui::Animator::animateWithDuration(
        kFlashSeconds, 0, kFlashOptions,
        [keep, highlight] {
            keep->setBackgroundColor(highlight);
            keep->setTransform(ui::AffineTransform::identity().scaled(kFlashScale, kFlashScale));
        },
        [keep, normal](bool) {
            ui::Animator::animateWithDuration(kFlashSeconds, 0, kFlashOptions, [keep, normal] {
                keep->setBackgroundColor(normal);
                keep->setTransform(ui::AffineTransform::identity());
            });
        });
}

std::string_view VXCalcButtonView::currentNumber() const
{
    std::string_view text = currentText_;
    auto last = text.find_last_of("+-*/");
    return last == std::string_view::npos ? text : text.substr(last + 1);
}

void VXCalcButtonView::appendDigit(char digit)
{
    auto number = currentNumber();
    if (currentText_ == "0") {
        currentText_ = std::string(1, digit);
    } else if (number.find('.') != std::string_view::npos
        || number.size() < static_cast<std::size_t>(CalcExpression::kMaxIntegerDigits)) {
        currentText_ += digit;
    }
    tell();
}

void VXCalcButtonView::handleSymbolInput(char symbol)
{
    if (!currentText_.empty() && CalcExpression::isOperator(currentText_.back()))
        currentText_.pop_back();
    currentText_ += symbol;
    tell();
}

void VXCalcButtonView::appendDecimalPoint()
{
    if (currentNumber().find('.') == std::string_view::npos)
        currentText_ += '.';
    tell();
}

void VXCalcButtonView::handleBackspace()
{
    if (currentText_.size() < 2)
        currentText_ = "0";
    else
        currentText_.pop_back();
    tell();
}

void VXCalcButtonView::invertSign()
{
    if (currentText_.empty())
        return;
    // The number at the start of the text, its sign included: "12+3" gives 12, "-2.5" gives -2.5.
    std::size_t end = currentText_.front() == '-' ? 1 : 0;
    while (end < currentText_.size()
        && (std::isdigit(static_cast<unsigned char>(currentText_[end])) || currentText_[end] == '.'))
        ++end;
    auto leading = CalcExpression::readAmount(std::string_view(currentText_).substr(0, end));
    currentText_ = CalcExpression::fixedTwoPlaces(leading ? leading->negated() : base::Decimal());
    tell();
}

void VXCalcButtonView::clearText()
{
    currentText_ = "0";
    tell();
}

bool VXCalcButtonView::calculateResult()
{
    auto value = CalcExpression::evaluate(currentText_);
    if (!value)
        return false;
    currentText_ = CalcExpression::text(*value);
    tell();
    return true;
}

bool VXCalcButtonView::isEvaluated() const
{
    auto plain = CalcExpression::readAmount(currentText_);
    auto value = CalcExpression::evaluate(currentText_);
    return plain && value && *plain == *value;
}

namespace {

// The key `text` starts with and how many bytes it takes: the locale's separator, a key's own
// character, or a sign that looks like an operator (x and × multiply, ÷ divides, − subtracts).
// An empty name for anything else (one byte).
std::pair<std::string_view, std::size_t> calculatorKeyAt(std::string_view text, std::string_view separator)
{
    static constexpr std::pair<std::string_view, std::string_view> kLookAlikes[]
        = { { "x", "*" }, { "X", "*" }, { "\u00d7", "*" }, { "\u00f7", "/" }, { "\u2212", "-" } };
    if (text.substr(0, separator.size()) == separator)
        return { ".", separator.size() };
    if (std::string_view("0123456789.+-*/=").find(text.front()) != std::string_view::npos)
        return { text.substr(0, 1), 1 };
    for (const auto& [sign, key] : kLookAlikes) {
        if (text.starts_with(sign))
            return { key, sign.size() };
    }
    return { {}, 1 };
}

} // namespace

bool VXCalcButtonView::isCalculatorText(std::string_view text)
{
    auto separator = CalcExpression::decimalSeparator(base::Locale::current());
    if (text.empty())
        return false;
    while (!text.empty()) {
        auto [name, length] = calculatorKeyAt(text, separator);
        if (name.empty())
            return false;
        text.remove_prefix(std::min(length, text.size()));
    }
    return true;
}

bool VXCalcButtonView::typeText(std::string_view text)
{
    auto separator = CalcExpression::decimalSeparator(base::Locale::current());
    bool any = false;
    while (!text.empty()) {
        auto [name, length] = calculatorKeyAt(text, separator);
        text.remove_prefix(std::min(length, text.size()));
        if (name.empty())
            continue;
        auto button = buttonFor(name);
        if (const auto* key = button ? keyOf(*button) : nullptr) {
            // A number typed over the amount the popup opened on replaces it.
            if (typesOver_ && (key->kind == KeyKind::Digit || key->kind == KeyKind::Point))
                currentText_ = "0";
            keyTapped(*key, *button);
            any = true;
        }
    }
    return any;
}

bool VXCalcButtonView::handleKey(const ui::KeyEvent& event)
{
    if (event.control || event.alt)
        return false;
    if (event.key == ui::Key::Delete) {
        if (auto button = buttonFor("C"))
            animateButton(*button);
        typesOver_ = false;
        clearText();
        return true;
    }
    if (event.key != ui::Key::Backspace)
        return false;
    typeBackspace();
    return true;
}

void VXCalcButtonView::typeBackspace()
{
    typesOver_ = false;
    if (auto button = buttonFor("backspace"))
        animateButton(*button);
    handleBackspace();
}

std::shared_ptr<ui::Button> VXCalcButtonView::buttonFor(std::string_view name) const
{
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (name == specs_[i]->name)
            return keys_[i];
    }
    return nullptr;
}

void VXCalcButtonView::tell()
{
    if (auto delegate = delegate_.lock())
        delegate->didTextUpdated(currentText_);
}
