#pragma once

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"

namespace recurringscreenstest {

// Turns the picker's first wheel to `row` as a user does: a tap on the row next to the band,
// one row at a time.
inline void pickRow(host::Driver& driver, ui::PickerView& picker, int row)
{
    for (int step = 0; step < 20 && picker.selectedRowInComponent(0) != row; ++step) {
        int current = picker.selectedRowInComponent(0);
        int next = current + (row > current ? 1 : -1);
        auto rect = picker.convertRect(picker.rowRect(next, 0), nullptr);
        auto origin = picker.window()->frame().origin;
        driver.tapAt(
            { origin.x + rect.origin.x + rect.size.width / 2, origin.y + rect.origin.y + rect.size.height / 2 });
    }
    ASSERT_EQ(picker.selectedRowInComponent(0), row);
}

} // namespace recurringscreenstest
