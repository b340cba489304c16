#pragma once

#include "platform/ui/Color.h"

// The text colours of a theme. A plain value; any thread.
struct ForegroundColorSet {
    ui::Color text_font_color_; // ordinary text
    ui::Color detail_text_font_color_; // secondary text
    ui::Color theme_font_color_; // the accent: titles, buttons, icon tints, the selected tab

    friend bool operator==(const ForegroundColorSet&, const ForegroundColorSet&) = default;
};
