#include "platform/gfx/detail/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include <pango/pangocairo.h>

namespace gfx::detail {
namespace {

    // Steps of the search for the largest font scale that fits; 8 halvings resolve it to well under 1 %.
    constexpr int kShrinkSearchSteps = 8;

    // Whether this thread noted its fonts, and which it noted.
    thread_local bool noting = false;
    thread_local std::vector<FontDescription> noted;

    // The font map the calling thread's context is made on, when one was handed to it.
    thread_local PangoFontMap* adopted = nullptr;
    thread_local bool contextMade = false;

    // One pango context per thread (pango's font maps are per thread), made on first use.
    PangoContext* sharedContext()
    {
        thread_local PangoContext* context = [] {
            contextMade = true;
            return newLayoutContext(adopted ? adopted : pango_cairo_font_map_get_default());
        }();
        return context;
    }

    int toPango(double points)
    {
        return static_cast<int>(std::lround(points * PANGO_SCALE));
    }

    bool hasWidthLimit(Size maxSize)
    {
        return std::isfinite(maxSize.width) && maxSize.width > 0 && maxSize.width < 1e6;
    }

    void note(const FontDescription& font)
    {
        constexpr std::size_t kMostNoted = 256;
        if (noted.size() < kMostNoted && std::find(noted.begin(), noted.end(), font) == noted.end())
            noted.push_back(font);
    }

    // The direction pango sets the paragraphs of `layout` in (each from its first strong character):
    // right to left when every one is, left to right when every one is, neutral when they differ.
    PangoDirection paragraphsDirection(PangoLayout* layout)
    {
        PangoDirection all = PANGO_DIRECTION_NEUTRAL;
        for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
            PangoDirection direction
                = pango_layout_line_get_resolved_direction(static_cast<PangoLayoutLine*>(line->data));
            if (all == PANGO_DIRECTION_NEUTRAL)
                all = direction;
            else if (direction != all)
                return PANGO_DIRECTION_NEUTRAL;
        }
        return all;
    }

    // Left and right are the sides of the text's box whatever its direction. Pango mirrors them for a
    // paragraph it sets right to left, so for text set so they are handed to it mirrored; where the
    // paragraphs' directions differ, every paragraph is set left to right and nothing is mirrored. Only
    // text with a character beyond ASCII can be set right to left.
    void alignToTheBoxSides(PangoLayout* layout, std::string_view text, TextAlignment alignment)
    {
        if (alignment != TextAlignment::Left && alignment != TextAlignment::Right)
            return;
        if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return;
        switch (paragraphsDirection(layout)) {
        case PANGO_DIRECTION_RTL:
            pango_layout_set_alignment(layout, alignment == TextAlignment::Left ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
            break;
        case PANGO_DIRECTION_NEUTRAL:
            pango_layout_set_auto_dir(layout, FALSE);
            break;
        default:
            break;
        }
    }

    PangoLayout* newLayout(std::string_view text, const TextStyle& style, double fontScale, Size maxSize)
    {
        if (noting)
            note(style.font.withSize(style.font.size * fontScale));
        PangoLayout* layout = pango_layout_new(sharedContext());
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoFontDescription* font = makePangoFont(style.font.withSize(style.font.size * fontScale));
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        if (hasWidthLimit(maxSize))
            pango_layout_set_width(layout, toPango(maxSize.width));
        pango_layout_set_wrap(
            layout, style.wrapping == TextWrapping::Character ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        switch (style.alignment) {
        case TextAlignment::Left:
            pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
            break;
        case TextAlignment::Center:
            pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
            break;
        case TextAlignment::Right:
            pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
            break;
        case TextAlignment::Justified:
            pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
            pango_layout_set_justify(layout, TRUE);
            break;
        }
        pango_layout_set_spacing(layout, toPango(style.lineSpacing));
        alignToTheBoxSides(layout, text, style.alignment);
        return layout;
    }

    // How many lines of `layout` fit: at most `maximumLines` (0 = any) and, unless the text is limited to one
    // line, only lines whose bottom lies within `maxHeight`. At least one line is always shown.
    int linesThatFit(PangoLayout* layout, int maximumLines, double maxHeight)
    {
        int count = pango_layout_get_line_count(layout);
        int limit = maximumLines > 0 ? std::min(count, maximumLines) : count;
        if (maximumLines == 1)
            return std::min(limit, 1);
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        int fitting = 0;
        do {
            if (fitting >= limit)
                break;
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            if (fitting > 0 && (logical.y + logical.height) / double(PANGO_SCALE) > maxHeight + 1e-6)
                break;
            ++fitting;
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        return std::max(fitting, std::min(count, 1));
    }

    // Whether lines beyond some are never shown: a line limit, or a height with a width to wrap at.
    bool showsSomeLines(const TextStyle& style, Size maxSize)
    {
        return hasWidthLimit(maxSize)
            && (style.maximumLines > 0 || (std::isfinite(maxSize.height) && maxSize.height < 1e6));
    }

    // The end of `text`'s first `length` bytes, moved back to the start of a character.
    std::size_t characterStart(std::string_view text, std::size_t length)
    {
        length = std::min(length, text.size());
        while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        return length;
    }

    // The start of `text` that sets the lines that can be shown as the whole text sets them, and its layout
    // (owned by the caller). Lines break greedily, each taking what fits of the text after the line before, so
    // a start long enough to reach one line past those shown sets them as the whole text does; a start is tried
    // and doubled until it does, or until it is the whole text. A long text under a line limit (a word of
    // thousands of characters in a one-line label) is then set as far as it shows, not the whole of it.
    std::pair<std::string_view, PangoLayout*> startToLayOut(
        std::string_view text, const TextStyle& style, double fontScale, Size maxSize)
    {
        if (!showsSomeLines(style, maxSize))
            return { text, newLayout(text, style, fontScale, maxSize) };
        // Enough for a line of the narrowest characters more than the limit allows, at first.
        double size = std::max(1.0, style.font.size * fontScale);
        std::size_t perLine = std::size_t(std::ceil(maxSize.width / (0.2 * size))) + 8;
        std::size_t lines = std::size_t(style.maximumLines > 0 ? style.maximumLines : 8);
        std::size_t length = perLine * (lines + 1);
        for (;;) {
            std::string_view start = text.substr(0, characterStart(text, length));
            PangoLayout* layout = newLayout(start, style, fontScale, maxSize);
            if (start.size() == text.size()
                || pango_layout_get_line_count(layout) > linesThatFit(layout, style.maximumLines, maxSize.height))
                return { start, layout };
            g_object_unref(layout);
            length *= 2;
        }
    }

    // Whether the text set at `fontScale` shows whole, without clipping or truncation.
    bool fitsAt(std::string_view text, const TextStyle& style, double fontScale, Size maxSize)
    {
        PangoLayout* layout;
        bool fits;
        if (showsSomeLines(style, maxSize)) {
            // More text than the lines shown hold does not fit.
            auto [start, wrapped] = startToLayOut(text, style, fontScale, maxSize);
            g_object_unref(wrapped);
            if (start.size() < text.size())
                return false;
        }
        if (style.maximumLines == 1) {
            // One line: the unwrapped text must be no wider than the box.
            layout = newLayout(text, style, fontScale, { 0, 0 });
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            fits = !hasWidthLimit(maxSize) || logical.width <= toPango(maxSize.width);
            fits = fits && pango_layout_get_line_count(layout) <= 1;
        } else {
            layout = newLayout(text, style, fontScale, maxSize);
            int count = pango_layout_get_line_count(layout);
            fits = linesThatFit(layout, style.maximumLines, maxSize.height) == count;
        }
        g_object_unref(layout);
        return fits;
    }

    double shrinkScale(std::string_view text, const TextStyle& style, Size maxSize)
    {
        double minimum = style.minimumScaleFactor;
        if (!(minimum > 0 && minimum < 1) || fitsAt(text, style, 1, maxSize))
            return 1;
        if (!fitsAt(text, style, minimum, maxSize))
            return minimum;
        double low = minimum, high = 1; // fits at low, not at high
        for (int i = 0; i < kShrinkSearchSteps; ++i) {
            double middle = (low + high) / 2;
            if (fitsAt(text, style, middle, maxSize))
                low = middle;
            else
                high = middle;
        }
        return low;
    }

    PangoEllipsizeMode ellipsizeMode(Truncation truncation)
    {
        switch (truncation) {
        case Truncation::Head:
            return PANGO_ELLIPSIZE_START;
        case Truncation::Middle:
            return PANGO_ELLIPSIZE_MIDDLE;
        case Truncation::Tail:
            return PANGO_ELLIPSIZE_END;
        case Truncation::None:
            break;
        }
        return PANGO_ELLIPSIZE_NONE;
    }

} // namespace

PangoContext* newLayoutContext(PangoFontMap* fontMap)
{
    // Text is set at 72 units per inch, so font sizes are in our points, with unhinted metrics
    // and unrounded glyph positions: the layout of a text is then the same at every scale and on
    // every surface.
    PangoContext* created = pango_font_map_create_context(fontMap);
    pango_cairo_context_set_resolution(created, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(created, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(created, FALSE);
    return created;
}

bool adoptFontMap(PangoFontMap* fontMap)
{
    if (contextMade || adopted) {
        g_object_unref(fontMap);
        return false;
    }
    adopted = fontMap; // kept for the thread's life, as its context is
    return true;
}

void noteFontsLaidOut(bool on)
{
    noting = on;
    if (on)
        noted.clear();
}

bool isNotingFontsLaidOut()
{
    return noting;
}

const std::vector<FontDescription>& fontsLaidOut()
{
    return noted;
}

PangoFontDescription* makePangoFont(const FontDescription& font)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family.c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(static_cast<int>(font.weight)));
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, std::max(0.0, font.size) * PANGO_SCALE);
    return description;
}

TextLayout::TextLayout(std::string_view text, const TextStyle& style, Size maxSize)
{
    // 1. Shrink the font, if allowed, until the text fits. Lay out as much of the text as the lines shown take,
    //    all of it where its end shows (truncated at its head or middle).
    metrics_.fontScale = shrinkScale(text, style, maxSize);
    bool showsEnd = style.truncation == Truncation::Head || style.truncation == Truncation::Middle;
    bool oneLine = style.maximumLines == 1;
    std::string_view laidOut = text;
    std::optional<bool> fitsOneLine;
    if (showsEnd) {
        layout_ = newLayout(text, style, metrics_.fontScale, maxSize);
        if (oneLine && hasWidthLimit(maxSize)) {
            // Cut before the text is broken into lines: pango then sets the one line once.
            fitsOneLine = fitsAt(text, style, metrics_.fontScale, maxSize);
            if (!*fitsOneLine) {
                pango_layout_set_ellipsize(layout_, ellipsizeMode(style.truncation));
                pango_layout_set_height(layout_, -1);
            }
        }
    } else {
        std::tie(laidOut, layout_) = startToLayOut(text, style, metrics_.fontScale, maxSize);
    }
    laidOutBytes_ = laidOut.size();
    int allLines = pango_layout_get_line_count(layout_);
    int shown = linesThatFit(layout_, style.maximumLines, maxSize.height);

    // 2. Truncate: let pango end the last shown line with an ellipsis. Without truncation the extra lines are
    //    simply not drawn.
    bool needsCut = laidOut.size() < text.size() || shown < allLines
        || (oneLine && !(fitsOneLine ? *fitsOneLine : fitsAt(text, style, metrics_.fontScale, maxSize)));
    if (style.truncation != Truncation::None && needsCut && hasWidthLimit(maxSize)) {
        pango_layout_set_ellipsize(layout_, ellipsizeMode(style.truncation));
        pango_layout_set_height(layout_, -shown);
        if (style.maximumLines == 1)
            pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
        allLines = pango_layout_get_line_count(layout_);
        shown = std::min(shown, allLines);
        metrics_.isTruncated = pango_layout_is_ellipsized(layout_);
    } else {
        metrics_.isTruncated = needsCut;
    }
    metrics_.lineCount = std::max(0, text.empty() ? 0 : shown);
    metrics_.missingGlyphs = pango_layout_get_unknown_glyphs_count(layout_);

    // 3. Measure the lines shown.
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    double width = 0, bottom = 0;
    int index = 0;
    do {
        if (index >= std::max(shown, 1))
            break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        width = std::max(width, logical.width / double(PANGO_SCALE));
        bottom = (logical.y + logical.height) / double(PANGO_SCALE);
        ++index;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (hasWidthLimit(maxSize))
        width = std::min(width, maxSize.width);
    metrics_.size = { width, bottom };
}

Rect TextLayout::inkExtents() const
{
    if (!ink_) {
        PangoRectangle ink;
        pango_layout_get_extents(layout_, &ink, nullptr);
        ink_ = Rect(ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
            ink.height / double(PANGO_SCALE));
    }
    return *ink_;
}

TextLayout::~TextLayout()
{
    if (layout_)
        g_object_unref(layout_);
}

namespace {

    constexpr std::size_t kKeptLayouts = 1024;

    // The layouts made last on this thread, by key, newest first.
    struct LayoutCache {
        using Entry = std::pair<std::string, std::shared_ptr<const TextLayout>>;
        std::list<Entry> recent;
        std::unordered_map<std::string_view, std::list<Entry>::iterator> byKey; // views into recent's keys
        std::size_t reused = 0;
    };

    LayoutCache& layoutCache()
    {
        thread_local LayoutCache cache;
        return cache;
    }

    template <typename Value> void appendBytes(std::string& key, const Value& value)
    {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    // Everything of a layout request that decides where the glyphs go, as bytes.
    std::string layoutKey(std::string_view text, const TextStyle& style, Size maxSize)
    {
        std::string key;
        key.reserve(text.size() + style.font.family.size() + 96);
        appendBytes(key, text.size());
        key.append(text);
        appendBytes(key, style.font.family.size());
        key.append(style.font.family);
        appendBytes(key, style.font.size);
        appendBytes(key, static_cast<int>(style.font.weight));
        appendBytes(key, style.font.italic);
        appendBytes(key, style.alignment);
        appendBytes(key, style.wrapping);
        appendBytes(key, style.truncation);
        appendBytes(key, style.maximumLines);
        appendBytes(key, style.lineSpacing);
        appendBytes(key, style.minimumScaleFactor);
        appendBytes(key, maxSize.width);
        appendBytes(key, maxSize.height);
        return key;
    }

} // namespace

std::shared_ptr<const TextLayout> sharedLayout(std::string_view text, const TextStyle& style, Size maxSize)
{
    // While fonts are being noted every request lays its text out, so that each font it uses is seen.
    if (noting)
        return std::make_shared<const TextLayout>(text, style, maxSize);
    auto& cache = layoutCache();
    std::string key = layoutKey(text, style, maxSize);
    if (auto found = cache.byKey.find(key); found != cache.byKey.end()) {
        cache.recent.splice(cache.recent.begin(), cache.recent, found->second);
        ++cache.reused;
        return found->second->second;
    }
    auto layout = std::make_shared<const TextLayout>(text, style, maxSize);
    cache.recent.emplace_front(std::move(key), layout);
    cache.byKey.emplace(cache.recent.front().first, cache.recent.begin());
    if (cache.recent.size() > kKeptLayouts) {
        cache.byKey.erase(cache.recent.back().first);
        cache.recent.pop_back();
    }
    return layout;
}

std::size_t reusedLayoutCount()
{
    return layoutCache().reused;
}

} // namespace gfx::detail

// fontconfig keeps its font patterns linked by offsets rather than pointers, so the leak checker of sanitizer
// builds cannot see that they are still reachable and reports them at exit. The hook lives here, with the
// code that brings fontconfig in, so every program that sets text gets it; it names fontconfig only.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
