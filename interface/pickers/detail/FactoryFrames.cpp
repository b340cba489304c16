#include "interface/pickers/detail/FactoryFrames.h"

#include <string>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"

namespace factoryframes {

bool isPad()
{
    return DeviceInfo::getDeviceType() == "iPad";
}

double contentWidth()
{
    return AppCentral::instance().appScreenWidth();
}

double screenWidth()
{
    return ui::Screen::main().bounds().size.width;
}

void fitToWidth(ui::View& view, double width)
{
    if (!isPad())
        return;
    auto frame = view.frame();
    frame.origin.x += (width - screenWidth()) / 2;
    view.setFrame(frame);
}

double phonePickerTop()
{
    auto type = DeviceInfo::getDeviceType();
    if (type == "iPhone")
        return 210;
    if (type == "iPhone 6")
        return 314;
    if (type == "iPhone 6 Plus")
        return 374;
    return 274;
}

} // namespace factoryframes
