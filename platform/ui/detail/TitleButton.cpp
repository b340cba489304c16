#include "platform/ui/detail/TitleButton.h"

#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

namespace ui::detail {

namespace {

    constexpr double kPadding = 8; // room on each side of the text, so that taps near it count
    constexpr double kChevronSize = 12;
    constexpr double kHighlightedAlpha = 0.3;
    const Color kDisabledColor = Color::gray();

} // namespace

TitleButton::TitleButton(std::string title, Font font)
    : title_(std::move(title))
    , font_(std::move(font))
{
}

void TitleButton::setTitle(std::string title)
{
    if (title == title_)
        return;
    title_ = std::move(title);
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsDisplay();
}

void TitleButton::setFont(Font font)
{
    font_ = std::move(font);
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsDisplay();
}

void TitleButton::setTitleColor(std::optional<Color> color)
{
    titleColor_ = color;
    setNeedsDisplay();
}

void TitleButton::setAlignment(gfx::TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void TitleButton::setShowsBackChevron(bool shows)
{
    showsBackChevron_ = shows;
    setNeedsDisplay();
}

double TitleButton::chevronWidth() const
{
    return showsBackChevron_ ? kChevronSize + kPadding / 2 : 0;
}

gfx::TextStyle TitleButton::style() const
{
    gfx::TextStyle style;
    style.font = font_.description();
    style.alignment = alignment_;
    style.truncation = gfx::Truncation::Tail;
    Color color = isEnabled() ? titleColor_.value_or(tintColor()) : kDisabledColor;
    style.color = isHighlighted() ? color.withAlpha(color.a * kHighlightedAlpha) : color;
    return style;
}

Size TitleButton::sizeThatFits(Size) const
{
    auto metrics = gfx::measureText(title_, style(), { 0, 1e6 });
    return { std::ceil(metrics.size.width) + 2 * kPadding + chevronWidth(), std::ceil(font_.lineHeight()) + kPadding };
}

void TitleButton::draw(gfx::Context& context, const Rect&)
{
    auto textStyle = style();
    double left = kPadding;
    if (showsBackChevron_) {
        double top = (bounds().height() - kChevronSize) / 2;
        gfx::Path chevron;
        chevron.moveTo({ left + kChevronSize / 2, top });
        chevron.lineTo({ left, top + kChevronSize / 2 });
        chevron.lineTo({ left + kChevronSize / 2, top + kChevronSize });
        gfx::StrokeStyle stroke;
        stroke.lineWidth = 2;
        stroke.cap = gfx::LineCap::Round;
        stroke.join = gfx::LineJoin::Round;
        context.strokePath(chevron, textStyle.color, stroke);
        left += chevronWidth();
    }
    double lineHeight = font_.lineHeight();
    Rect textRect(left, (bounds().height() - lineHeight) / 2, bounds().width() - left - kPadding, lineHeight);
    context.drawText(title_, textRect, textStyle);
}

} // namespace ui::detail
