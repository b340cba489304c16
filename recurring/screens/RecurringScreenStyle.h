#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Date.h"

namespace ui {
class ImageView;
class Label;
class TableView;
class ViewController;
}

// The look the recurring screens share: the one-point line under the navigation bar, the themed
// "Back" button, an inset-grouped table with a soft black shadow on a clear background with
// separators in the screen colour, and the row arrow. Colours come from the current theme at each
// call. Main thread.
class RecurringScreenStyle {
public:
    // The screen's background, the line under its navigation bar (when it has one) and "Back" at
    // (5, 0, 80, 50) calling `back`.
    static void dressScreen(ui::ViewController& screen, std::function<void()> back);
    // Gives `table` the shared table look.
    static void styleTable(ui::TableView& table);
    // The row arrow, the same when highlighted.
    static std::shared_ptr<ui::ImageView> arrowView();
    // A section header: the title in capitals, Avenir-Heavy 17, in the theme's detail colour.
    static std::shared_ptr<ui::Label> headerLabel(const std::string& title, double width);
    // The medium date style without time, in the current locale.
    static std::string mediumDate(base::Date date);
};
