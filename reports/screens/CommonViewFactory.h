#pragma once

#include <memory>

namespace ui {
class Label;
class SegmentedControl;
class TableView;
}

// Builds the period control and the list of the top reports with frames for the device type
// ("iPad" or a phone) and the app's content width. Made per screen; main thread.
class CommonViewFactory {
public:
    // "Day", "Week", "Month", "Year".
    std::shared_ptr<ui::SegmentedControl> createSegmentedControl(double contentWidth) const;
    std::shared_ptr<ui::TableView> createTableView(double contentWidth, float height) const;
    std::shared_ptr<ui::Label> createDateLabel(double contentWidth) const;
};
