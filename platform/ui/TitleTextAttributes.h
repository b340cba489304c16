#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace ui {

// A control title's colour and font for one state; either may be left to the control's default.
struct TitleTextAttributes {
    std::optional<Color> color;
    std::optional<Font> font;

    friend bool operator==(const TitleTextAttributes&, const TitleTextAttributes&) = default;
};

} // namespace ui
