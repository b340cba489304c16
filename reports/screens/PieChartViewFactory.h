#pragma once

#include <memory>

#include "reports/screens/PieChartData.h"

class AppFrame;
class LegendView;
class PieChartMainView;
class PieChartRender;
class VlxCircle;
class VlxSegmentControl;
namespace ui {
class Label;
class SegmentedControl;
}

// Builds the category report's controls, and the views of the older pie drawing, with frames for
// the device type ("iPad" or a phone).
// Made per screen; holds the screen width it is given. Main thread.
class PieChartViewFactory {
public:
    void setScreenWidth(float width) { width_ = width; }

    // "Day", "Week", "Month", "Year": (5, 5, content width - 10, 40 on a tablet, else 30).
    std::shared_ptr<VlxSegmentControl> createTimeSegmentedControl() const;
    std::shared_ptr<PieChartMainView> createPieChartMainView(
        const PieChartData& data, std::weak_ptr<AppFrame> rootViewCtrl) const;
    // "up" steps forward (segment 0), "down" back (segment 1).
    std::shared_ptr<ui::SegmentedControl> createUpDownSegmentedControl() const;
    std::shared_ptr<ui::Label> createDateLabel() const;

    // The older pie drawing: its two circles, the chart itself and its legend.
    std::shared_ptr<VlxCircle> createOuterCircle() const;
    std::shared_ptr<VlxCircle> createInnerCircle() const;
    std::shared_ptr<PieChartRender> createPieChartRender(
        const PieChartData& data, std::weak_ptr<AppFrame> rootViewCtrl) const;
    std::shared_ptr<LegendView> createLegendView(const PieChartData& data) const;

private:
    double contentWidth() const;

    float width_ = 0;
};
