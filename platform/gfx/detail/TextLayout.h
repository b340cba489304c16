#pragma once

// Text layout shared by gfx::measureText and gfx::Context::drawText, so that what is measured is what is drawn.
// For gfx only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gfx/Text.h"

struct _PangoLayout;
struct _PangoFontDescription;
struct _PangoContext;
struct _PangoFontMap;

namespace gfx::detail {

// A pango layout of a text set by a TextStyle, with the number of its lines that are shown. Owns the layout.
class TextLayout {
public:
    TextLayout(std::string_view text, const TextStyle& style, Size maxSize);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const TextMetrics& metrics() const { return metrics_; }
    _PangoLayout* layout() const { return layout_; }
    int shownLines() const { return metrics_.lineCount; }
    // Where the ink of the whole layout falls, in its own coordinates (the top left corner of the
    // first line's box at 0,0); worked out once.
    Rect inkExtents() const;
    // How many bytes of the text the layout holds: the start of it the lines shown take (tests).
    std::size_t laidOutBytes() const { return laidOutBytes_; }

private:
    _PangoLayout* layout_ = nullptr;
    std::size_t laidOutBytes_ = 0;
    TextMetrics metrics_;
    mutable std::optional<Rect> ink_;
};

// The layout of `text` by `style` in `maxSize`, shared with every later call on this thread for the same text,
// style (its colour aside: colour does not move text) and size while it stays among the recently used ones. A
// label drawn frame after frame is laid out once, until its text, font or width changes.
std::shared_ptr<const TextLayout> sharedLayout(std::string_view text, const TextStyle& style, Size maxSize);
// How many layouts on this thread were taken from an earlier one (tests).
std::size_t reusedLayoutCount();
// How many fonts gfx::fontMetrics measured on this thread rather than took from an earlier call (tests).
std::size_t measuredFontCount();

// A new pango font description for `font`; the caller frees it with pango_font_description_free.
_PangoFontDescription* makePangoFont(const FontDescription& font);

// A new pango context on `fontMap` set up as every layout's (72 units per inch, unhinted metrics,
// unrounded positions); the caller unrefs it. Fonts loaded through it serve every such context
// on the same font map.
_PangoContext* newLayoutContext(_PangoFontMap* fontMap);

// Makes `fontMap` (a pango cairo font map whose reference passes to this call) the font map of
// the calling thread's text layout. False, releasing `fontMap`, when text was laid out on this
// thread already.
bool adoptFontMap(_PangoFontMap* fontMap);

// While on, the calling thread notes each distinct font its text is laid out in (for tests); every text and font
// is then laid out anew, none taken from an earlier layout or measurement.
void noteFontsLaidOut(bool on);
bool isNotingFontsLaidOut();
const std::vector<FontDescription>& fontsLaidOut();

} // namespace gfx::detail
