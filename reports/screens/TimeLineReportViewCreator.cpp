#include "reports/screens/TimeLineReportViewCreator.h"

#include "platform/base/Localization.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"

#include "interface/DeviceInfo.h"
#include "reports/screens/detail/ReportScreenParts.h"

namespace {

using reports::detail::isPad;

} // namespace

std::shared_ptr<ui::ScrollView> TimeLineReportViewCreator::createScrollViewTimeLineReport() const
{
    const auto type = DeviceInfo::getDeviceType();
    double y = 45;
    double height = 568;
    if (type == "iPhone")
        height = 480;
    else if (type == "iPhone 6 Plus")
        height = 690;
    else if (type == "iPad") {
        y = 70;
        height = 1024;
    }
    return std::make_shared<ui::ScrollView>(ui::Rect { { 0, y }, { width_, height } });
}

std::shared_ptr<ui::SegmentedControl> TimeLineReportViewCreator::createSegmentTimeLineReport() const
{
    auto control
        = ui::SegmentedControl::withTitles({ base::L("Week"), base::L("Month"), base::L("Year"), base::L("Custom") });
    if (isPad())
        control->setFrame({ { 10, 20 }, { width_ - 20, 30 } });
    else
        control->setFrame({ { 5, 5 }, { width_ - 10, 30 } });
    return control;
}

std::shared_ptr<ui::View> TimeLineReportViewCreator::createTopBorderTimeLineReport() const
{
    return std::make_shared<ui::View>(ui::Rect { { 10, isPad() ? 15.0 : 5.0 }, { width_ - 20, 210 } });
}

std::shared_ptr<ui::View> TimeLineReportViewCreator::createDetailViewTimeLineReport() const
{
    return std::make_shared<ui::View>(ui::Rect { { 0, isPad() ? 15.0 : 5.0 }, { width_, 210 } });
}

std::shared_ptr<ui::View> TimeLineReportViewCreator::createPieChartViewTimeLineReport() const
{
    return std::make_shared<ui::View>(ui::Rect { { 0, 200 }, { width_, 235 } });
}
