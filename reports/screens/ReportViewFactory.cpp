#include "reports/screens/ReportViewFactory.h"

#include "reports/screens/TimeLineReportViewCreator.h"

std::shared_ptr<ui::ScrollView> ReportViewFactory::createScrollViewTimeLineReport() const
{
    return TimeLineReportViewCreator(width_).createScrollViewTimeLineReport();
}

std::shared_ptr<ui::SegmentedControl> ReportViewFactory::createSegmentTimeLineReport() const
{
    return TimeLineReportViewCreator(width_).createSegmentTimeLineReport();
}

std::shared_ptr<ui::View> ReportViewFactory::createTopBorderTimeLineReport() const
{
    return TimeLineReportViewCreator(width_).createTopBorderTimeLineReport();
}

std::shared_ptr<ui::View> ReportViewFactory::createDetailViewTimeLineReport() const
{
    return TimeLineReportViewCreator(width_).createDetailViewTimeLineReport();
}

std::shared_ptr<ui::View> ReportViewFactory::createPieChartViewTimeLineReport() const
{
    return TimeLineReportViewCreator(width_).createPieChartViewTimeLineReport();
}
