#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/Font.h"

// The height a label needs to show a text wrapped by words at a given width, for views that size
// themselves to their text (table footers, pop-ups). Stateless; any thread.
class TextHeight {
public:
    // The font's point size + 4, or, when there is a text and its wrapped lines at `width` (height
    // unbounded) are taller, their height + 1. No text gives the point size + 4.
    static double findHeightForText(std::optional<std::string_view> text, double width, const ui::Font& font);
};
