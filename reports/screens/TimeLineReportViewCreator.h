#pragma once

#include <memory>

namespace ui {
class ScrollView;
class SegmentedControl;
class View;
}

// Makes the timeline report's views with frames for the device type and the app's content
// width. Made per use by ReportViewFactory; main thread.
class TimeLineReportViewCreator {
public:
    explicit TimeLineReportViewCreator(double contentWidth)
        : width_(contentWidth)
    {
    }

    std::shared_ptr<ui::ScrollView> createScrollViewTimeLineReport() const;
    // "Week", "Month", "Year", "Custom".
    std::shared_ptr<ui::SegmentedControl> createSegmentTimeLineReport() const;
    std::shared_ptr<ui::View> createTopBorderTimeLineReport() const;
    std::shared_ptr<ui::View> createDetailViewTimeLineReport() const;
    std::shared_ptr<ui::View> createPieChartViewTimeLineReport() const;

private:
    double width_;
};
