#include "reports/screens/PieChartViewFactory.h"

#include "platform/base/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"
#include "interface/VlxSegmentControl.h"
#include "reports/screens/LegendView.h"
#include "reports/screens/PieChartMainView.h"
#include "reports/screens/PieChartRender.h"
#include "reports/screens/VlxCircle.h"
#include "reports/screens/detail/ReportScreenParts.h"

namespace {

using reports::detail::isPad;

} // namespace

double PieChartViewFactory::contentWidth() const
{
    const double width = AppCentral::instance().appScreenWidth();
    return width > 0 ? width : double(width_);
}

std::shared_ptr<VlxSegmentControl> PieChartViewFactory::createTimeSegmentedControl() const
{
    auto control
        = std::make_shared<VlxSegmentControl>(std::vector<ui::SegmentedControl::Item> { { base::L("Day"), nullptr },
            { base::L("Week"), nullptr }, { base::L("Month"), nullptr }, { base::L("Year"), nullptr } });
    control->setFrame({ { 5, 5 }, { contentWidth() - 10, isPad() ? 40.0 : 30.0 } });
    return control;
}

std::shared_ptr<PieChartMainView> PieChartViewFactory::createPieChartMainView(
    const PieChartData& data, std::weak_ptr<AppFrame> rootViewCtrl) const
{
    const auto type = DeviceInfo::getDeviceType();
    ui::Rect frame { { 0, 100 }, { 300, 225 } };
    if (type == "iPhone")
        frame.origin.y = 80;
    else if (type == "iPhone 6 Plus")
        frame.size.width = width_;
    else if (type == "iPad")
        frame = { { 0, 150 }, { double(width_), 225 } };
    return PieChartMainView::make(frame, data, std::move(rootViewCtrl));
}

std::shared_ptr<ui::SegmentedControl> PieChartViewFactory::createUpDownSegmentedControl() const
{
    auto control = std::make_shared<ui::SegmentedControl>(
        std::vector<ui::SegmentedControl::Item> { { "", ui::Image::named("up") }, { "", ui::Image::named("down") } });
    if (isPad())
        control->setFrame({ { contentWidth() - 70, 50 }, { 60, 30 } });
    else
        control->setFrame({ { double(width_) - 70, 42 }, { 60, 30 } });
    return control;
}

std::shared_ptr<ui::Label> PieChartViewFactory::createDateLabel() const
{
    auto label = std::make_shared<ui::Label>();
    const auto type = DeviceInfo::getDeviceType();
    if (type == "iPhone")
        label->setFrame({ { 5, 38 }, { double(width_) - 70, 32 } });
    else if (type == "iPad")
        label->setFrame({ { 5, 50 }, { 470, 32 } });
    else
        label->setFrame({ { 5, 38 }, { contentWidth() - 70, 32 } });
    label->setTextAlignment(gfx::TextAlignment::Center);
    return label;
}

std::shared_ptr<VlxCircle> PieChartViewFactory::createOuterCircle() const
{
    return std::make_shared<VlxCircle>(ui::Rect { { 100, 63 }, { 110, 110 } });
}

std::shared_ptr<VlxCircle> PieChartViewFactory::createInnerCircle() const
{
    return std::make_shared<VlxCircle>(ui::Rect { { 105, 68 }, { 100, 100 } });
}

std::shared_ptr<PieChartRender> PieChartViewFactory::createPieChartRender(
    const PieChartData& data, std::weak_ptr<AppFrame> rootViewCtrl) const
{
    const auto type = DeviceInfo::getDeviceType();
    const bool known
        = type == "iPhone" || type == "iPhone 5" || type == "iPhone 6" || type == "iPhone 6 Plus" || type == "iPad";
    const double x = known ? (contentWidth() - 310) / 2 : 5;
    return PieChartRender::make({ { x, 0 }, { 310, 235 } }, data, std::move(rootViewCtrl));
}

std::shared_ptr<LegendView> PieChartViewFactory::createLegendView(const PieChartData& data) const
{
    const auto type = DeviceInfo::getDeviceType();
    double y = 284;
    if (type == "iPhone")
        y = 245;
    else if (type == "iPhone 6")
        y = 380;
    else if (type == "iPhone 6 Plus")
        y = 440;
    return LegendView::make({ { 0, y }, { contentWidth(), 90 } }, data);
}
