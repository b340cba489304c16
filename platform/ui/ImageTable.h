#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/gfx/Color.h"

namespace ui {

// A named image drawn from a glyph of the icon font instead of a PNG file.
struct GlyphImageEntry {
    std::string_view name; // the image name without ".png", e.g. "rightArrow"
    char32_t codepoint; // the glyph in the icon font
    double pointSize = 24; // the image is pointSize × pointSize points
    std::optional<gfx::Color> color = std::nullopt; // its own colour when drawn as an original; black when none
    // When above 0, the image is the glyph's drawn shape alone, this many points high and as wide as the shape's
    // own aspect makes it (a chevron is narrow), instead of the font's square em box around it.
    double shapeHeight = 0;
};

std::span<const GlyphImageEntry> glyphImageTable();
// The entry for `name` (with or without ".png"), or nullptr.
const GlyphImageEntry* findGlyphImage(std::string_view name);

// The family of the icon font.
inline constexpr std::string_view kIconFontFamily = "Material Icons";

} // namespace ui
