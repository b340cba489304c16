#pragma once

#include "platform/ui/Color.h"

// The highlight and selection colours of a theme. A plain value; any thread.
struct CommonColorSet {
    ui::Color tablecell_highlight_color_; // background of a highlighted table cell
    ui::Color selection_color_; // selection fill
    ui::Color selection_border_color_; // selection border

    friend bool operator==(const CommonColorSet&, const CommonColorSet&) = default;
};
