#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/FontDescription.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

enum class TextAlignment { Left, Center, Right, Justified };

// Where lines may break when text is wider than its box.
enum class TextWrapping {
    Word, // between words; a word longer than a line is broken between characters
    Character, // between any two characters
};

// Where text that does not fit is cut and marked with "…". With None, extra text is clipped.
enum class Truncation { None, Head, Middle, Tail };

// How to set a piece of text: font, colour, alignment, wrapping, line limits and shrinking. A value.
struct TextStyle {
    FontDescription font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    TextWrapping wrapping = TextWrapping::Word;
    Truncation truncation = Truncation::None;
    int maximumLines = 1; // 0 means no limit
    double lineSpacing = 0; // extra points between lines
    double minimumScaleFactor = 0; // 0 keeps the font size; 0.5 lets the font shrink to half to make text fit

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The outcome of laying out text in a box.
struct TextMetrics {
    Size size; // the box the text actually takes, at most the given width
    double fontScale = 1; // the factor the font was shrunk by (1 when it was not)
    int lineCount = 0; // lines shown
    bool isTruncated = false; // some text is hidden (clipped or replaced by "…")
    // Characters of the text laid out that no installed font has a glyph for (drawn as boxes):
    // 0 when the font, or the fonts the font stack falls back to, draw every one.
    int missingGlyphs = 0;

    friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

// Lays out `text` (UTF-8) no wider than `maxSize.width` (0, or 1e6 and more, means no limit) and, when the style
// allows several lines, no taller than `maxSize.height` (use 1e6 for "unbounded"). At least one line is shown.
// When the text does not fit and `minimumScaleFactor` is between 0 and 1, the font shrinks (down to that factor
// of its size) until it does: a one-line text shrinks to fit the width, a text of several lines to fit the
// height. What still does not fit is cut: with a truncation the last shown line ends in "…", without one the
// lines beyond are simply not drawn (so a one-line style shows the words that fit on the first line).
// Sizes are exact, not rounded: laying the text out again in a box of the returned width gives the same lines.
// Context::drawText lays out text by the same rules, so the two always agree.
// Any thread (each thread sets text with its own font map).
TextMetrics measureText(std::string_view text, const TextStyle& style, Size maxSize);

// Where Context::drawText(text, rect, style) may paint: `rect`, and the box and ink of the text it lays out
// there, which may reach past the rect (a line taller than it, a glyph's overhang). Any thread.
Rect drawnTextBounds(std::string_view text, const Rect& rect, const TextStyle& style);

// How far along a one-line `text` (left aligned, no width limit) each byte offset of `offsets` lies, in points
// from the line's start: where a caret before that byte stands. An offset past the end stands at the end. Any
// thread.
std::vector<double> offsetsAlongLine(
    std::string_view text, const TextStyle& style, const std::vector<std::size_t>& offsets);

// Where the ink of a one-line `text` falls, relative to the top left corner of the box measureText gives it
// (left aligned): for fitting a glyph of an icon font by its drawn shape rather than its em box. Empty for text
// that draws nothing. Any thread.
Rect inkBounds(std::string_view text, const TextStyle& style);

} // namespace gfx
