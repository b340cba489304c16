#pragma once

#include "platform/ui/Color.h"

// The background colours of a theme. A plain value; any thread.
struct BackgroundColorSet {
    ui::Color text_bg_color_; // behind text: window, bars, cells, cards
    ui::Color non_text_bg_color_; // screens and table areas
    ui::Color popup_bg_color_; // popups

    friend bool operator==(const BackgroundColorSet&, const BackgroundColorSet&) = default;
};
