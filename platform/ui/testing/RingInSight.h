#pragma once

#include <string>

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui::testing {

// Where the ringed view is out of sight: "" while it lies whole inside the part of every scroll
// view around it that no bar covers, else where it lies and what the scroll view shows. A list
// shows its ring round its key row, so that row is what must be in sight. For tests that hold the
// ring to being in sight after every key.
//
//     EXPECT_EQ(ui::testing::outOfSight(window.keyboardFocus()), "");
inline std::string outOfSight(const KeyboardFocus& focus)
{
    auto* focused = focus.focusedView();
    if (!focused)
        return "nothing is focused";
    if (focused->keyRowIndex() >= 0 && !focused->keyRowView())
        return focused->focusName() + "'s row " + std::to_string(focused->keyRowIndex() + 1) + " is not in view";
    View* shown = focused->keyRowView() ? focused->keyRowView() : focused;
    for (auto* above = shown->superview(); above; above = above->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(above);
        if (!scroll)
            continue;
        const Rect frame = shown->convertRect(shown->bounds(), scroll);
        const Rect clear = scroll->unobscuredBounds();
        if (frame.minY() < clear.minY() - 0.5 || frame.maxY() > clear.maxY() + 0.5)
            return focused->focusName() + " lies at y " + std::to_string(frame.minY()) + "…"
                + std::to_string(frame.maxY()) + ", outside its list's clear part " + std::to_string(clear.minY()) + "…"
                + std::to_string(clear.maxY());
    }
    return "";
}

} // namespace ui::testing
