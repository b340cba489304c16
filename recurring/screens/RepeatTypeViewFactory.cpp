#include "recurring/screens/RepeatTypeViewFactory.h"

#include <string>

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"

namespace {

bool isPad()
{
    return DeviceInfo::getDeviceType() == "iPad";
}

double contentWidth()
{
    return AppCentral::instance().appScreenWidth();
}

// Centres a view `width` wide on the screen (the tablet's content pane is narrower than the screen).
double padOffset(double width)
{
    return (ui::Screen::main().bounds().size.width - width) / 2.0;
}

} // namespace

std::shared_ptr<ui::View> RepeatTypeViewFactory::createRepeatBgView() const
{
    if (isPad())
        return std::make_shared<ui::View>(ui::Rect { { padOffset(510), 25 }, { 510, 204 } });
    return std::make_shared<ui::View>(ui::Rect { { 15, 40 }, { contentWidth() - 30, 170 } });
}

std::shared_ptr<ui::Label> RepeatTypeViewFactory::createRepeatLabel(float width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 15, isPad() ? 15.0 : 0.0 }, { width - 30.0, 128 } });
}

std::shared_ptr<ui::Label> RepeatTypeViewFactory::createRepeatDescLabel(float width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 15, isPad() ? 110.0 : 90.0 }, { width - 30.0, 80 } });
}

std::shared_ptr<ui::PickerView> RepeatTypeViewFactory::createPicker() const
{
    auto type = DeviceInfo::getDeviceType();
    if (type == "iPad")
        return std::make_shared<ui::PickerView>(ui::Rect { { padOffset(540), 320 }, { 540, 216 } });
    double top = 274;
    if (type == "iPhone")
        top = 210;
    else if (type == "iPhone 6")
        top = 314;
    else if (type == "iPhone 6 Plus")
        top = 374;
    return std::make_shared<ui::PickerView>(ui::Rect { { 0, top }, { contentWidth(), 216 } });
}
