#include "platform/gfx/Text.h"

#include <pango/pangocairo.h>

#include "platform/gfx/detail/TextLayout.h"

namespace gfx {

TextMetrics measureText(std::string_view text, const TextStyle& style, Size maxSize)
{
    return detail::sharedLayout(text, style, maxSize)->metrics();
}

Rect drawnTextBounds(std::string_view text, const Rect& rect, const TextStyle& style)
{
    if (text.empty())
        return rect;
    auto layout = detail::sharedLayout(text, style, rect.size);
    Rect drawn(rect.origin, layout->metrics().size);
    Rect ink = layout->inkExtents();
    if (!ink.isEmpty())
        drawn = drawn.unionWith(ink.offsetBy(rect.x(), rect.y()));
    return rect.unionWith(drawn);
}

Rect inkBounds(std::string_view text, const TextStyle& style)
{
    TextStyle oneLine = style;
    oneLine.alignment = TextAlignment::Left;
    oneLine.maximumLines = 1;
    detail::TextLayout layout(text, oneLine, { 0, 0 });
    PangoRectangle ink;
    pango_layout_get_extents(layout.layout(), &ink, nullptr);
    if (ink.width <= 0 || ink.height <= 0)
        return {};
    return Rect(ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
        ink.height / double(PANGO_SCALE));
}

FontMetrics fontMetrics(const FontDescription& font)
{
    // Measured from a one-line layout so that the numbers match how lines are set.
    TextStyle style;
    style.font = font;
    detail::TextLayout layout("X", style, { 0, 0 });
    PangoLayoutIter* iter = pango_layout_get_iter(layout.layout());
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    double baseline = pango_layout_iter_get_baseline(iter) / double(PANGO_SCALE);
    pango_layout_iter_free(iter);
    double height = logical.height / double(PANGO_SCALE);
    return { baseline - logical.y / double(PANGO_SCALE), height - (baseline - logical.y / double(PANGO_SCALE)),
        height };
}

} // namespace gfx
