#include "recurring/screens/RecurEndDateViewFactory.h"

#include <string>

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kPadWidth = 540;
constexpr double kButtonWidth = 270;
constexpr double kButtonHeight = 50;

double contentWidth()
{
    return AppCentral::instance().appScreenWidth();
}

double padOffset(double width)
{
    return (ui::Screen::main().bounds().size.width - width) / 2.0;
}

// One value per device type: "iPhone", "iPhone 5", "iPhone 6", "iPhone 6 Plus", any other phone.
struct PhoneValues {
    double iPhone, iPhone5, iPhone6, iPhone6Plus, other;
};

double forDevice(const PhoneValues& values)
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

bool isPad()
{
    return DeviceInfo::getDeviceType() == "iPad";
}

} // namespace

std::shared_ptr<ui::View> RecurEndDateViewFactory::createDateBgView() const
{
    if (isPad())
        return std::make_shared<ui::View>(ui::Rect { { padOffset(kPadWidth), 25 }, { kPadWidth, 204 } });
    return std::make_shared<ui::View>(ui::Rect { { 0, forDevice({ 5, 20, 20, 20, 20 }) }, { contentWidth(), 170 } });
}

std::shared_ptr<ui::Label> RecurEndDateViewFactory::createDateLabel() const
{
    double width = isPad() ? kPadWidth - 20 : contentWidth() - 20;
    return std::make_shared<ui::Label>(ui::Rect { { 10, 30 }, { width, 128 } });
}

std::shared_ptr<ui::Label> RecurEndDateViewFactory::createDayLabel() const
{
    if (isPad())
        return std::make_shared<ui::Label>(ui::Rect { { 0, 130 }, { kPadWidth, 40 } });
    return std::make_shared<ui::Label>(
        ui::Rect { { 0, forDevice({ 120, 110, 110, 110, 110 }) }, { contentWidth(), 40 } });
}

std::shared_ptr<ui::DatePicker> RecurEndDateViewFactory::createDatePicker() const
{
    if (isPad())
        return std::make_shared<ui::DatePicker>(ui::Rect { { padOffset(kPadWidth), 240 }, { kPadWidth, 250 } });
    return std::make_shared<ui::DatePicker>(
        ui::Rect { { 0, forDevice({ 160, 220, 240, 270, 220 }) }, { contentWidth(), 250 } });
}

std::shared_ptr<ui::Button> RecurEndDateViewFactory::createForEverButton() const
{
    auto button = std::make_shared<ui::Button>();
    if (isPad()) {
        button->setFrame({ { padOffset(kButtonWidth), 470 }, { kButtonWidth, kButtonHeight } });
        return button;
    }
    // Whole points, cut towards zero, so an odd content width does not put the button on a half point.
    double x = static_cast<double>(static_cast<int>((contentWidth() - kButtonWidth) / 2));
    button->setFrame({ { x, forDevice({ 360, 450, 490, 550, 450 }) }, { kButtonWidth, kButtonHeight } });
    return button;
}
