#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Date.h"

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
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
    // How wide a screen's table is: as wide as the view, following it; or as the app's content
    // width (AppCentral), following only the view's height.
    enum class TableWidth { FollowsView, AppContent };
    // Adds the screen's table in the shared look: inset grouped, as tall as the view (to a whole
    // point), with its data source and delegate (neither owned). Returns the table, owned by the
    // screen's view and the caller.
    static std::shared_ptr<ui::TableView> addTable(ui::ViewController& screen, TableWidth width,
        std::weak_ptr<ui::TableViewDataSource> dataSource, std::weak_ptr<ui::TableViewDelegate> delegate);
    // The back button's action on a pushed screen: pops the top screen, unless it is the only one.
    static void popBack(ui::ViewController& screen);
    // The box over a picker that shows the chosen value: the theme's text background, a hairline
    // border in the screen colour and rounded corners.
    static void styleValueBox(ui::View& box);
    // The spinner a picker screen turns while it hands its answer over, added to `screen`'s view.
    static std::shared_ptr<ui::ActivityIndicatorView> addActivityIndicator(ui::ViewController& screen);
    // The row arrow, the same when highlighted.
    static std::shared_ptr<ui::ImageView> arrowView();
    // A section header: the title in capitals, Avenir-Heavy 17, in the theme's detail colour.
    static std::shared_ptr<ui::Label> headerLabel(const std::string& title, double width);
    // The medium date style without time, in the current locale.
    static std::string mediumDate(base::Date date);
};
