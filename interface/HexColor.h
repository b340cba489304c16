#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/Color.h"

// Colours from hexadecimal texts, the form of every colour in the theme table and of the fixed
// colours that screens name in code. After every '#' is removed the text has 3, 4, 6 or 8 digits
// (either case); alpha comes first where there is one:
//
//   3  R G B        alpha 1; each digit doubled ("F" reads as "FF")
//   4  A R G B      each digit doubled
//   6  RR GG BB     alpha 1
//   8  AA RR GG BB
//
// Any other length, or a character that is not a hexadecimal digit, gives nothing. Any thread.
std::optional<ui::Color> colorWithHexString(std::string_view text);

// The same, for colours written in code: `fallback` (opaque black unless given) when the text is
// not a colour, so a slip in a literal shows up as a wrong colour on screen instead of a crash.
ui::Color hexColor(std::string_view text, ui::Color fallback = ui::Color::black());

// One component of an upper-cased hex text: the `length` (1 or 2) digits at `start`, a single digit
// written twice, divided by 255. Nothing when the digits are not hexadecimal or out of range.
std::optional<double> colorComponentFrom(std::string_view text, std::size_t start, std::size_t length);
