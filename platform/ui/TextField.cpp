#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gfx/Context.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Touch.h"

namespace ui {
namespace {

    constexpr double kUnboundedTextExtent = 1e6;
    constexpr double kBorderPadding = 7; // text inset from a drawn border
    constexpr double kClearButtonSide = 19;
    constexpr double kClearButtonMargin = 5;
    constexpr double kCaretWidth = 2;
    constexpr double kRoundedRectRadius = 5;
    constexpr std::string_view kBullet = "\u2022";
    constexpr Color kBezelColor = Color::fromRGBA8(142, 142, 147);

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

} // namespace

TextField::TextField(const Rect& frame)
    : Control(frame)
    , editor_(*this)
    , font_(Font::systemFontOfSize(17))
{
}

void TextField::setText(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text == editor_.text())
        return;
    editor_.setText(std::move(text));
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder)
{
    if (placeholder == placeholder_)
        return;
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(std::optional<Color> color)
{
    if (color == placeholderColor_)
        return;
    placeholderColor_ = color;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    if (font == font_)
        return;
    font_ = font;
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setTextColor(Color color)
{
    if (color == textColor_)
        return;
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    if (style == TextBorderStyle::RoundedRect && backgroundColor().isClear())
        setBackgroundColor(Color::white());
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure)
{
    if (secure == secure_)
        return;
    secure_ = secure;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    if (mode == clearButtonMode_)
        return;
    clearButtonMode_ = mode;
    setNeedsDisplay();
}

void TextField::setSelectedRange(TextRange range)
{
    editor_.setSelectedRange(range);
}

// --- Geometry -------------------------------------------------------------------------------

bool TextField::showsClearButton() const
{
    if (text().empty())
        return false;
    switch (clearButtonMode_) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

Rect TextField::clearButtonRect() const
{
    if (!showsClearButton())
        return {};
    Rect b = bounds();
    return Rect(b.maxX() - kClearButtonMargin - kClearButtonSide, b.midY() - kClearButtonSide / 2, kClearButtonSide,
        kClearButtonSide);
}

Rect TextField::textRect() const
{
    double padding = borderStyle_ == TextBorderStyle::None ? 0 : kBorderPadding;
    Rect rect = bounds().insetBy(padding, 0);
    if (showsClearButton())
        rect.size.width = std::max(0.0, clearButtonRect().minX() - kClearButtonMargin - rect.x());
    return rect;
}

gfx::TextStyle TextField::style(Color color) const
{
    gfx::TextStyle style;
    style.font = font_.description();
    style.color = color;
    style.maximumLines = 1;
    return style;
}

std::string TextField::displayText() const
{
    if (!secure_)
        return text();
    std::string bullets;
    for (std::size_t i = 0, n = characterCount(text()); i < n; ++i)
        bullets += kBullet;
    return bullets;
}

double TextField::offsetOfIndex(std::size_t index) const
{
    std::string prefix = secure_ ? std::string() : text().substr(0, index);
    if (secure_) {
        for (std::size_t i = 0, n = characterCount(text().substr(0, index)); i < n; ++i)
            prefix += kBullet;
    }
    if (prefix.empty())
        return 0;
    return gfx::measureText(prefix, style(textColor_), { kUnboundedTextExtent, kUnboundedTextExtent }).size.width;
}

double TextField::scrollOffset() const
{
    Rect rect = textRect();
    double full = offsetOfIndex(text().size());
    if (full <= rect.width())
        return 0;
    // Long text: keep the caret's end in view, showing as much text before it as fits.
    double caret = offsetOfIndex(editor_.caretIndex());
    return std::clamp(caret + kCaretWidth - rect.width(), 0.0, full - rect.width() + kCaretWidth);
}

namespace {
    double alignedStart(const Rect& rect, double width, TextAlignment alignment)
    {
        if (width >= rect.width())
            return rect.x();
        if (alignment == TextAlignment::Center)
            return rect.x() + (rect.width() - width) / 2;
        if (alignment == TextAlignment::Right)
            return rect.maxX() - width;
        return rect.x();
    }
} // namespace

Rect TextField::caretRect() const
{
    Rect rect = textRect();
    double lineHeight = font_.lineHeight();
    double start = alignedStart(rect, offsetOfIndex(text().size()), alignment_) - scrollOffset();
    double x = start + offsetOfIndex(editor_.caretIndex());
    return Rect(std::round(x), rect.midY() - lineHeight / 2, kCaretWidth, lineHeight);
}

std::size_t TextField::indexAtX(double x) const
{
    Rect rect = textRect();
    double start = alignedStart(rect, offsetOfIndex(text().size()), alignment_) - scrollOffset();
    std::size_t best = 0;
    double bestDistance = std::abs(x - start);
    for (std::size_t index = editor_.nextBoundary(0); index > 0;) {
        double distance = std::abs(x - (start + offsetOfIndex(index)));
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
        if (index >= text().size())
            break;
        index = editor_.nextBoundary(index);
    }
    return best;
}

Size TextField::sizeThatFits(Size) const
{
    double padding = borderStyle_ == TextBorderStyle::None ? 0 : 2 * kBorderPadding;
    double width = offsetOfIndex(text().size());
    if (text().empty() && !placeholder_.empty())
        width = gfx::measureText(placeholder_, style(textColor_), { kUnboundedTextExtent, kUnboundedTextExtent })
                    .size.width;
    double height = std::ceil(font_.lineHeight()) + (borderStyle_ == TextBorderStyle::None ? 0 : 12);
    return { std::ceil(width + padding + kCaretWidth), height };
}

std::string TextField::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    if (!own.empty())
        return own;
    if (!text().empty())
        return secure_ ? std::string() : text();
    return placeholder_;
}

// --- Drawing --------------------------------------------------------------------------------

void TextField::draw(gfx::Context& context, const Rect&)
{
    Rect b = bounds();
    switch (borderStyle_) {
    case TextBorderStyle::None:
        break;
    case TextBorderStyle::Line:
        chrome::drawBorder(context, b, Color::black(), 0);
        break;
    case TextBorderStyle::Bezel:
        chrome::drawBorder(context, b, kBezelColor, 0);
        break;
    case TextBorderStyle::RoundedRect:
        chrome::drawBorder(context, b, chrome::kSeparatorColor, kRoundedRectRadius, 1);
        break;
    }

    if (showsClearButton())
        chrome::drawClearGlyph(context, clearButtonRect(), chrome::kPlaceholderColor.withAlpha(0.6));

    Rect rect = textRect();
    double lineHeight = font_.lineHeight();
    Rect line(rect.x(), rect.midY() - lineHeight / 2, rect.width(), lineHeight);
    gfx::Context::SavedState saved(context);
    context.clipToRect(rect.insetBy(-kCaretWidth, 0));

    if (text().empty()) {
        if (!placeholder_.empty()) {
            gfx::TextStyle placeholderStyle = style(placeholderColor_.value_or(chrome::kPlaceholderColor));
            placeholderStyle.alignment = alignment_;
            placeholderStyle.truncation = gfx::Truncation::Tail;
            context.drawText(placeholder_, line, placeholderStyle);
        }
    } else {
        double start = alignedStart(rect, offsetOfIndex(text().size()), alignment_) - scrollOffset();
        TextRange selection = editor_.selectedRange();
        if (editing_ && selection.length > 0) {
            double from = start + offsetOfIndex(selection.location);
            double to = start + offsetOfIndex(selection.end());
            context.fillRect(Rect(from, line.y(), to - from, lineHeight), tintColor().withAlpha(0.25));
        }
        context.drawText(displayText(), Rect(start, line.y(), kUnboundedTextExtent, lineHeight),
            style(isEnabled() ? textColor_ : chrome::kDisabledTextColor));
    }
    if (editing_ && editor_.selectedRange().length == 0)
        context.fillRect(caretRect(), tintColor());
}

// --- Editing --------------------------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const
{
    if (!isEnabled())
        return false;
    auto delegate = delegate_.lock();
    // The delegate may set up the field for editing here (an input view, say), as it expects to.
    return !delegate || delegate->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
}

bool TextField::canResignFirstResponder() const
{
    auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

void TextField::didBecomeFirstResponder()
{
    auto self = shared_from_this();
    editing_ = true;
    if (clearsOnBeginEditing_)
        editor_.setText("");
    editor_.moveCaret(text().size(), false);
    setNeedsDisplay();
    Keyboard::inputDidBegin(*this, inputView_, inputAccessoryView_, keyboardType_);
    if (auto delegate = delegate_.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidBegin);
}

void TextField::didResignFirstResponder()
{
    auto self = shared_from_this();
    editing_ = false;
    editor_.moveCaret(text().size(), false);
    setNeedsDisplay();
    Keyboard::inputDidEnd(*this);
    if (auto delegate = delegate_.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidEnd);
}

bool TextField::shouldChangeText(TextRange range, const std::string& replacement)
{
    auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::textDidChange()
{
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvents::EditingChanged);
}

std::string TextField::filteredInput(const std::string& text) const
{
    std::string kept;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            c = ' '; // one line: pasted lines are joined by spaces
        if (keyboardType_ == KeyboardType::NumberPad && !isDigit(c))
            continue;
        if (keyboardType_ == KeyboardType::DecimalPad && !isDigit(c) && c != '.' && c != ',')
            continue;
        kept += c;
    }
    return kept;
}

void TextField::insertText(const std::string& text)
{
    if (!editing_)
        return;
    std::string kept = filteredInput(text);
    if (!kept.empty())
        editor_.insertText(kept);
}

void TextField::deleteBackward()
{
    if (editing_)
        editor_.deleteBackward();
}

bool TextField::keyDown(const KeyEvent& event)
{
    if (!editing_)
        return Control::keyDown(event);
    if (event.key == Key::Return) {
        if (handleReturn())
            return true;
        // Nothing here acts on Enter: it goes on, to the default button of the field's popup or
        // screen (an alert's Save), as in any dialog. Not to Control's own keys, which would
        // press the field.
        return Responder::keyDown(event);
    }
    if (event.key == Key::Up || event.key == Key::PageUp) {
        editor_.moveCaret(0, event.shift);
        return true;
    }
    if (event.key == Key::Down || event.key == Key::PageDown) {
        editor_.moveCaret(text().size(), event.shift);
        return true;
    }
    if (event.key == Key::Character && event.control && event.character == 'v') {
        // Pasting goes through the same filter as typing. Another program's text may come later:
        // it goes into this field if the field is still there.
        Pasteboard::general().requestString([weak = weak_from_this()](const std::string& pasted) {
            auto self = std::static_pointer_cast<TextField>(weak.lock());
            if (!self)
                return false;
            std::string kept = self->filteredInput(pasted);
            if (!kept.empty())
                self->editor_.insertPasted(kept);
            return true;
        });
        return true;
    }
    if (editor_.handleKey(event))
        return true;
    return Control::keyDown(event);
}

bool TextField::handleReturn()
{
    auto self = shared_from_this();
    auto delegate = delegate_.lock();
    if (delegate && !delegate->textFieldShouldReturn(*this))
        return true;
    if (!intersects(allControlEvents(), ControlEvents::EditingDidEndOnExit))
        return delegate != nullptr; // a delegate was asked and has done what Enter means to it
    sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
    resignFirstResponder();
    return true;
}

void TextField::clearText()
{
    auto self = shared_from_this();
    auto delegate = delegate_.lock();
    if (delegate && !delegate->textFieldShouldClear(*this))
        return;
    editor_.setText("");
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvents::EditingChanged);
}

// --- Touches --------------------------------------------------------------------------------

bool TextField::beginTracking(const Touch& touch)
{
    Point point = touch.locationInView(this);
    pressOnClearButton_ = clearButtonRect().insetBy(-kClearButtonMargin, -kClearButtonMargin).contains(point);
    if (editing_ && !pressOnClearButton_)
        editor_.moveCaret(indexAtX(point.x), false);
    return true;
}

bool TextField::continueTracking(const Touch& touch)
{
    if (editing_ && !pressOnClearButton_)
        editor_.moveCaret(indexAtX(touch.locationInView(this).x), true);
    return true;
}

void TextField::endTracking(const Touch* touch)
{
    if (!touch || !isTouchInside())
        return;
    if (pressOnClearButton_) {
        pressOnClearButton_ = false;
        if (!editing_ && !becomeFirstResponder())
            return;
        clearText();
        return;
    }
    if (!editing_ && becomeFirstResponder()) {
        std::size_t index = indexAtX(touch->locationInView(this).x);
        // A tap past the end of the text leaves the caret at the end.
        editor_.moveCaret(index, false);
    }
}

} // namespace ui
