#include "accounts/screens/InitialBalViewCreator.h"

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"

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

// The amount area's frame on the device: `phone` as it is on the smaller phones, lower on the
// larger ones, inset on a tablet.
ui::Rect amountFrame(ui::Rect phone)
{
    const auto device = DeviceInfo::getDeviceType();
    if (device == "iPhone 6")
        phone.origin.y = 100;
    else if (device == "iPhone 6 Plus")
        phone.origin.y = 80;
    else if (device == "iPad")
        phone = { { 64, 105 }, { widthLess(127), 120 } };
    return phone;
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
    auto view = std::make_shared<ui::ImageView>();
    view->setFrame(amountFrame({ { 0, 50 }, { AppCentral::instance().appScreenWidth(), 120 } }));
    return view;
}

std::shared_ptr<ui::Label> InitialBalViewCreator::createAmountLabelForInitialBalView() const
{
    return std::make_shared<ui::Label>(amountFrame({ { 15, 50 }, { widthLess(30), 120 } }));
}
