#pragma once

#include <initializer_list>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

// How readable text is on a background, by the relative luminance of sRGB colours (the measure
// accessibility guidelines use), and the one place that picks a text colour for a background the
// theme does not pair with text (an accent fill, a mid grey). Any thread.

// The contrast readable body text needs against what is behind it.
inline constexpr double kMinimumTextContrast = 4.5;

// The relative luminance of an opaque colour, 0 (black) to 1 (white); alpha is ignored.
double relativeLuminance(ui::Color color);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(ui::Color first, ui::Color second);

// `text` laid over `background` with its alpha: the colour a reader sees.
ui::Color composited(ui::Color text, ui::Color background);

// Thin text (isThinText: small, or of a light weight) has strokes narrower than a pixel in places,
// which anti-aliasing draws lighter than the text's colour: its colour needs this contrast for its
// drawn pixels to read at kMinimumTextContrast.
inline constexpr double kMinimumThinTextContrast = 5.5;
// At or below this size (in points) text counts as thin.
inline constexpr double kThinTextSize = 12;
bool isThinText(const ui::Font& font);

// `preferred` when it reads at kMinimumTextContrast on `background`; else `preferred` (as seen over
// the background, opaque) mixed towards black or white, whichever reads better there, just far
// enough to read: the same hue, darker on a light background and lighter on a dark one.
ui::Color readableTextColor(ui::Color background, ui::Color preferred);
// The same for text set in `font`: thin text reads at kMinimumThinTextContrast.
ui::Color readableTextColor(ui::Color background, ui::Color preferred, const ui::Font& font);
// The same for text that lies on any of `backgrounds` (a control drawn on panels of two shades),
// reading at `minimum` on each: `preferred`, or it moved just far enough for the worst of them.
ui::Color readableTextColor(
    std::initializer_list<ui::Color> backgrounds, ui::Color preferred, double minimum = kMinimumTextContrast);

// The contrast a focus ring (a line that is no text) needs against what is around it.
inline constexpr double kMinimumRingContrast = 3;
// The contrast an icon (a template image drawn in one colour) needs against what is behind it.
inline constexpr double kMinimumIconContrast = 3;

// The first of `candidates` (opaque theme colours) that reads at kMinimumRingContrast against each
// of `backgrounds`; else black or white, whichever reads better against the worst of them.
ui::Color ringColor(std::initializer_list<ui::Color> backgrounds, std::initializer_list<ui::Color> candidates);
