#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Chrome.h"

namespace ui {
namespace {

    constexpr double kUnbounded = 1e6;
    // How far a label shrinks its font when it may shrink but names no limit.
    constexpr double kSmallestScale = 0.05;

} // namespace

Label::Label(const Rect& frame)
    : View(frame)
    , font_(Font::systemFontOfSize(17))
{
    setUserInteractionEnabled(false);
}

std::string Label::text() const
{
    if (runs_.empty())
        return text_;
    std::string joined;
    for (const auto& run : runs_)
        joined += run.text;
    return joined;
}

void Label::contentChanged()
{
    if (auto* parent = superview())
        parent->setNeedsLayout(); // our preferred size may have changed
    setNeedsDisplay();
}

void Label::setText(std::string text)
{
    if (text == text_ && runs_.empty())
        return;
    text_ = std::move(text);
    runs_.clear();
    contentChanged();
}

void Label::setAttributedText(std::vector<TextRun> runs)
{
    if (runs == runs_ && text_.empty())
        return;
    runs_ = std::move(runs);
    text_.clear();
    contentChanged();
}

void Label::setFont(const Font& font)
{
    if (font == font_)
        return;
    font_ = font;
    contentChanged();
}

void Label::setTextColor(Color color)
{
    if (color == textColor_)
        return;
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<Color> color)
{
    if (color == highlightedTextColor_)
        return;
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    lines = std::max(0, lines);
    if (lines == numberOfLines_)
        return;
    numberOfLines_ = lines;
    contentChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode == lineBreakMode_)
        return;
    lineBreakMode_ = mode;
    contentChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (adjusts == adjustsFontSize_)
        return;
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor)
{
    factor = std::clamp(factor, 0.0, 1.0);
    if (factor == minimumScaleFactor_)
        return;
    minimumScaleFactor_ = factor;
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<Color> color)
{
    if (color == shadowColor_)
        return;
    shadowColor_ = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset)
{
    if (offset == shadowOffset_)
        return;
    shadowOffset_ = offset;
    setNeedsDisplay();
}

Color Label::currentColor() const
{
    if (!enabled_)
        return chrome::kDisabledTextColor;
    if (highlighted_ && highlightedTextColor_)
        return *highlightedTextColor_;
    return textColor_;
}

gfx::TextStyle Label::textStyle() const
{
    gfx::TextStyle style;
    style.font = font_.description();
    style.color = currentColor();
    style.alignment = alignment_;
    style.maximumLines = numberOfLines_;
    switch (lineBreakMode_) {
    case LineBreakMode::WordWrapping:
    case LineBreakMode::Clipping:
        style.truncation = gfx::Truncation::None;
        break;
    case LineBreakMode::CharWrapping:
        style.wrapping = gfx::TextWrapping::Character;
        break;
    case LineBreakMode::TruncatingHead:
        style.truncation = gfx::Truncation::Head;
        break;
    case LineBreakMode::TruncatingMiddle:
        style.truncation = gfx::Truncation::Middle;
        break;
    case LineBreakMode::TruncatingTail:
        style.truncation = gfx::Truncation::Tail;
        break;
    }
    if (adjustsFontSize_)
        style.minimumScaleFactor = minimumScaleFactor_ > 0 ? minimumScaleFactor_ : kSmallestScale;
    return style;
}

Size Label::attributedSize() const
{
    Size total;
    for (const auto& run : runs_) {
        gfx::TextStyle style;
        style.font = run.font.value_or(font_).description();
        Size size = gfx::measureText(run.text, style, { kUnbounded, kUnbounded }).size;
        total.width += size.width;
        total.height = std::max(total.height, size.height);
    }
    return total;
}

Rect Label::textRect() const
{
    Rect box = bounds();
    Size used = runs_.empty() ? gfx::measureText(text_, textStyle(), box.size).size : attributedSize();
    double height = std::min(used.height, box.height());
    return Rect(box.x(), box.y() + (box.height() - height) / 2, box.width(), height);
}

Size Label::sizeThatFits(Size size) const
{
    if (!runs_.empty())
        return attributedSize();
    gfx::TextStyle style = textStyle();
    style.minimumScaleFactor = 0; // the preferred size is the one at full size
    double width = size.width > 0 ? size.width : kUnbounded;
    double height = size.height > 0 && numberOfLines_ != 1 ? size.height : kUnbounded;
    return gfx::measureText(text_, style, { width, height }).size;
}

std::string Label::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    return own.empty() ? text() : own;
}

Rect Label::drawingArea() const
{
    Rect area = bounds();
    // Attributed text is clipped to the bounds.
    if (!runs_.empty() || text_.empty())
        return area;
    gfx::TextStyle style = textStyle();
    style.color = Color::black(); // colour does not move text
    const auto& kept = keptArea_;
    if (kept && kept->bounds == area && kept->shadow == shadowColor_.has_value() && kept->shadowOffset == shadowOffset_
        && kept->style == style && kept->text == text_)
        return kept->area;
    Rect text = gfx::drawnTextBounds(text_, textRect(), style);
    area = area.unionWith(text);
    if (shadowColor_)
        area = area.unionWith(text.offsetBy(shadowOffset_.width, shadowOffset_.height));
    keptArea_ = KeptArea { text_, style, bounds(), shadowColor_.has_value(), shadowOffset_, area };
    return area;
}

void Label::draw(gfx::Context& context, const Rect&)
{
    if (!runs_.empty()) {
        drawAttributed(context);
        return;
    }
    if (text_.empty())
        return;
    Rect rect = textRect();
    // The text box is the measured height; draw in the full height so that nothing is cut twice.
    gfx::TextStyle style = textStyle();
    if (shadowColor_) {
        gfx::TextStyle shadow = style;
        shadow.color = *shadowColor_;
        context.drawText(text_, rect.offsetBy(shadowOffset_.width, shadowOffset_.height), shadow);
    }
    context.drawText(text_, rect, style);
}

void Label::drawAttributed(gfx::Context& context) const
{
    Size total = attributedSize();
    Rect box = bounds();
    double x = box.x();
    if (alignment_ == TextAlignment::Center)
        x += (box.width() - total.width) / 2;
    else if (alignment_ == TextAlignment::Right)
        x += box.width() - total.width;
    double maxAscent = 0;
    for (const auto& run : runs_)
        maxAscent = std::max(maxAscent, run.font.value_or(font_).ascender());
    double top = box.y() + (box.height() - total.height) / 2;
    gfx::Context::SavedState saved(context);
    context.clipToRect(box);
    for (const auto& run : runs_) {
        Font font = run.font.value_or(font_);
        gfx::TextStyle style;
        style.font = font.description();
        style.color = enabled_ ? run.color.value_or(currentColor()) : chrome::kDisabledTextColor;
        Size size = gfx::measureText(run.text, style, { kUnbounded, kUnbounded }).size;
        // Baselines line up: a run of a smaller font starts lower.
        double y = top + maxAscent - font.ascender();
        context.drawText(run.text, Rect(x, y, size.width + 1, size.height), style);
        x += size.width;
    }
}

} // namespace ui
