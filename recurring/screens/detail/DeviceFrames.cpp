#include "recurring/screens/detail/DeviceFrames.h"

#include <string>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"

namespace recurring::detail {

bool isPad()
{
    return DeviceInfo::getDeviceType() == "iPad";
}

double contentWidth()
{
    return AppCentral::instance().appScreenWidth();
}

double padOffset(double width)
{
    return (ui::Screen::main().bounds().size.width - width) / 2.0;
}

void fitToWidth(ui::View& view, double width)
{
    if (!isPad())
        return;
    auto frame = view.frame();
    frame.origin.x += (width - ui::Screen::main().bounds().size.width) / 2;
    view.setFrame(frame);
}

double forPhone(const PhoneValues& values)
{
    auto type = DeviceInfo::getDeviceType();
    if (type == "iPhone")
        return values.iPhone;
    if (type == "iPhone 5")
        return values.iPhone5;
    if (type == "iPhone 6")
        return values.iPhone6;
    if (type == "iPhone 6 Plus")
        return values.iPhone6Plus;
    return values.other;
}

} // namespace recurring::detail
