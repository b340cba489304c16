#include "settings/screens/PasscodeViewFactory.h"

#include "interface/DeviceInfo.h"

ui::Rect PasscodeViewFactory::createViewFrame()
{
    // The device type is asked for, but every type gets the same rectangle.
    (void)DeviceInfo::getDeviceType();
    return { { 0, 0 }, { 320, 240 } };
}
