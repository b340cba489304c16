#include "accounts/screens/InitialBalViewCreator.h"

#include <string>

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

namespace {

bool isSmallPhone(const std::string& device)
{
    return device == "iPhone" || device == "iPhone 5";
}

// The screen width less `margin`, worked in single precision as the layout was first drawn.
double widthLess(float margin)
{
    return double(AppCentral::instance().appScreenWidth() - margin);
}

} // namespace

std::shared_ptr<ui::SegmentedControl> InitialBalViewCreator::createSegmentCtrlForInitialBalView() const
{
    const auto device = DeviceInfo::getDeviceType();
    auto control = std::make_shared<ui::SegmentedControl>(
        std::vector<ui::SegmentedControl::Item> { { "+", nullptr }, { "-", nullptr } });
    const double x = device == "iPad" ? 64 : 15;
    const double y = isSmallPhone(device) ? 10 : device == "iPhone 6" ? 20 : 40;
    const bool other = !isSmallPhone(device) && device != "iPhone 6" && device != "iPhone 6 Plus" && device != "iPad";
    control->setFrame({ { x, y }, { 90, other ? 35.0 : 30.0 } });
    return control;
}

std::shared_ptr<ui::Label> InitialBalViewCreator::createSegmentLblForInitialBalView() const
{
    const auto device = DeviceInfo::getDeviceType();
    ui::Point origin { 120, 25 };
    if (isSmallPhone(device))
        origin = { 120, 20 };
    else if (device == "iPhone 6")
        origin = { 145, 27 };
    else if (device == "iPhone 6 Plus")
        origin = { 165, 50 };
    else if (device == "iPad")
        origin = { 160, 46 };
    return std::make_shared<ui::Label>(ui::Rect { origin, { 200, 20 } });
}

std::shared_ptr<ui::ImageView> InitialBalViewCreator::createAmountBgViewForInitialBalView() const
{
    const auto device = DeviceInfo::getDeviceType();
    const double width = AppCentral::instance().appScreenWidth();
    ui::Rect frame { { 0, 50 }, { width, 120 } };
    if (device == "iPhone 6")
        frame.origin.y = 100;
    else if (device == "iPhone 6 Plus")
        frame.origin.y = 80;
    else if (device == "iPad")
        frame = { { 64, 105 }, { widthLess(127), 120 } };
    auto view = std::make_shared<ui::ImageView>();
    view->setFrame(frame);
    return view;
}

std::shared_ptr<ui::Label> InitialBalViewCreator::createAmountLabelForInitialBalView() const
{
    const auto device = DeviceInfo::getDeviceType();
    ui::Rect frame { { 15, 50 }, { widthLess(30), 120 } };
    if (device == "iPhone 6")
        frame.origin.y = 100;
    else if (device == "iPhone 6 Plus")
        frame.origin.y = 80;
    else if (device == "iPad")
        frame = { { 64, 105 }, { widthLess(127), 120 } };
    return std::make_shared<ui::Label>(frame);
}
