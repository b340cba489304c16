#pragma once

#include <memory>

namespace ui {
class ScrollView;
class SegmentedControl;
class View;
}

// The timeline report's builder: each operation makes a fresh TimeLineReportViewCreator for the
// content width and returns what its operation of the same name makes. Main thread.
class ReportViewFactory {
public:
    explicit ReportViewFactory(double contentWidth)
        : width_(contentWidth)
    {
    }

    std::shared_ptr<ui::ScrollView> createScrollViewTimeLineReport() const;
    std::shared_ptr<ui::SegmentedControl> createSegmentTimeLineReport() const;
    std::shared_ptr<ui::View> createTopBorderTimeLineReport() const;
    std::shared_ptr<ui::View> createDetailViewTimeLineReport() const;
    std::shared_ptr<ui::View> createPieChartViewTimeLineReport() const;

private:
    double width_;
};
