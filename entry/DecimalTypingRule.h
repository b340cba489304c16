#pragma once

#include <string>

// How a key of the decimal pads changes the amount being typed, shared by the decimal keypad and
// the screens that keep the text of a bare pad. Keys are the pads' tags: 0 to 9 the digits,
// kPointTag the point, kBackspaceTag backspace. The text never gets two points, more than two
// fraction digits, more than twelve integer digits or a "0" in front of a digit. Stateless.
class DecimalTypingRule {
public:
    static constexpr int kPointTag = 10;
    static constexpr int kBackspaceTag = -1;

    // Applies the key `tag` to `text`. Returns whether the change is reported: false only for a
    // refused digit that left the text as it was. A digit refused after two fraction digits of a
    // zero amount ("0.00") resets the text to "0", which is reported.
    static bool apply(std::string& text, int tag);
};
