#include "platform/gfx/Text.h"

#include <algorithm>
#include <utility>
#include <vector>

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

std::vector<double> offsetsAlongLine(
    std::string_view text, const TextStyle& style, const std::vector<std::size_t>& offsets)
{
    TextStyle oneLine = style;
    oneLine.alignment = TextAlignment::Left;
    oneLine.maximumLines = 1;
    oneLine.truncation = Truncation::None;
    oneLine.minimumScaleFactor = 0;
    auto layout = detail::sharedLayout(text, oneLine, { 0, 0 });
    std::vector<double> along;
    along.reserve(offsets.size());
    for (std::size_t offset : offsets) {
        PangoRectangle caret;
        pango_layout_index_to_pos(layout->layout(), int(std::min(offset, text.size())), &caret);
        along.push_back(caret.x / double(PANGO_SCALE));
    }
    return along;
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

namespace {

    FontMetrics measureFont(const FontDescription& font)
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

    // The fonts measured on this thread (each thread lays text out with its own font map), with
    // their metrics; a handful of fonts are in use, so a list does.
    struct MeasuredFonts {
        std::vector<std::pair<FontDescription, FontMetrics>> fonts;
        std::size_t measured = 0;
    };

    MeasuredFonts& measuredFonts()
    {
        thread_local MeasuredFonts kept;
        return kept;
    }

} // namespace

FontMetrics fontMetrics(const FontDescription& font)
{
    // While fonts are being noted every font is measured, so that it is seen.
    if (detail::isNotingFontsLaidOut())
        return measureFont(font);
    auto& kept = measuredFonts();
    for (const auto& [description, metrics] : kept.fonts) {
        if (description == font)
            return metrics;
    }
    FontMetrics metrics = measureFont(font);
    // A program that sets text at a great many sizes keeps the latest of them.
    constexpr std::size_t kKeptFonts = 256;
    if (kept.fonts.size() >= kKeptFonts)
        kept.fonts.erase(kept.fonts.begin());
    kept.fonts.emplace_back(font, metrics);
    ++kept.measured;
    return metrics;
}

namespace detail {

    std::size_t measuredFontCount()
    {
        return measuredFonts().measured;
    }

} // namespace detail

} // namespace gfx
