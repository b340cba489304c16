#pragma once

#include <string>

namespace gfx {

// Font weights on the usual 100..900 scale. A family that lacks the exact weight gets its nearest face.
enum class FontWeight {
    Thin = 100,
    UltraLight = 200,
    Light = 300,
    Regular = 400,
    Medium = 500,
    Semibold = 600,
    Bold = 700,
    Heavy = 800,
    Black = 900,
};

// Which face of which installed family to draw text with, and at what size. Sizes are in points; text is laid
// out at 72 points per inch of our coordinate space, so a 17-point font is 17 units high in a Context. A value;
// any thread.
struct FontDescription {
    std::string family = "Noto Sans"; // a fontconfig family name
    FontWeight weight = FontWeight::Regular;
    double size = 17;
    bool italic = false;

    FontDescription withSize(double newSize) const
    {
        FontDescription copy = *this;
        copy.size = newSize;
        return copy;
    }

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// Vertical measures of a font, in points: ascent above the baseline, descent below it (positive), and the
// distance between the baselines of two lines set without extra spacing.
struct FontMetrics {
    double ascent = 0;
    double descent = 0;
    double lineHeight = 0;
};

// Measures `font`; each thread measures a font once and keeps its metrics. Any thread.
FontMetrics fontMetrics(const FontDescription& font);

} // namespace gfx
