#include "interface/pickers/DateViewFactory.h"

#include <string>

#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"

#include "interface/DeviceInfo.h"
#include "interface/pickers/detail/FactoryFrames.h"

using factoryframes::contentWidth;
using factoryframes::isPad;

namespace {

// Computed in single precision, as the tablet's frames always were.
double padOffset(float width)
{
    return (static_cast<float>(factoryframes::screenWidth()) - width) / 2.0f;
}

} // namespace

std::shared_ptr<ui::View> DateViewFactory::createDateTextView() const
{
    auto type = DeviceInfo::getDeviceType();
    if (type == "iPad")
        return std::make_shared<ui::View>(ui::Rect { { padOffset(510), 40 }, { 510, 170 } });
    if (type == "iPhone" || type == "iPhone 5" || type == "iPhone 6" || type == "iPhone 6 Plus")
        return std::make_shared<ui::View>(ui::Rect { { 15, 40 }, { contentWidth() - 30, 170 } });
    return std::make_shared<ui::View>(ui::Rect { { 0, 40 }, { contentWidth(), 170 } });
}

std::shared_ptr<ui::Label> DateViewFactory::createDateLabel(float width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 15, isPad() ? 20.0 : 10.0 }, { width - 30.0, 128 } });
}

std::shared_ptr<ui::Label> DateViewFactory::createDayLabel(float width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 15, isPad() ? 120.0 : 110.0 }, { width - 30.0, 40 } });
}

std::shared_ptr<ui::DatePicker> DateViewFactory::createDatePicker() const
{
    if (isPad())
        return std::make_shared<ui::DatePicker>(ui::Rect { { padOffset(540), 320 }, { 540, 250 } });
    return std::make_shared<ui::DatePicker>(
        ui::Rect { { 0, factoryframes::phonePickerTop() }, { contentWidth(), 250 } });
}
