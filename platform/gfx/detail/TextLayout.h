#pragma once

// Text layout shared by gfx::measureText and gfx::Context::drawText, so that what is measured is what is drawn.
// For gfx only.

#include <string_view>

#include "platform/gfx/Text.h"

struct _PangoLayout;
struct _PangoFontDescription;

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

private:
    _PangoLayout* layout_ = nullptr;
    TextMetrics metrics_;
};

// A new pango font description for `font`; the caller frees it with pango_font_description_free.
_PangoFontDescription* makePangoFont(const FontDescription& font);

} // namespace gfx::detail
