#include "interface/pickers/NotificationSelViewFactory.h"

#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"

#include "interface/pickers/detail/FactoryFrames.h"

using factoryframes::contentWidth;
using factoryframes::isPad;
using factoryframes::screenWidth;

std::shared_ptr<ui::View> NotificationSelViewFactory::createRepeatBgView() const
{
    // On a tablet the tile is placed as if 540 wide, though it is 510.
    if (isPad())
        return std::make_shared<ui::View>(ui::Rect { { (screenWidth() - 540) / 2, 25 }, { 510, 204 } });
    return std::make_shared<ui::View>(ui::Rect { { 15, 40 }, { contentWidth() - 30, 170 } });
}

std::shared_ptr<ui::Label> NotificationSelViewFactory::createRepeatLabel(float width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 15, isPad() ? 10.0 : 0.0 }, { width - 30.0, 128 } });
}

std::shared_ptr<ui::Label> NotificationSelViewFactory::createRepeatDescLabel(float width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 15, 90 }, { width - 30.0, 80 } });
}

std::shared_ptr<ui::PickerView> NotificationSelViewFactory::createPicker() const
{
    if (isPad())
        return std::make_shared<ui::PickerView>(ui::Rect { { (screenWidth() - 540) / 2, 320 }, { 540, 216 } });
    return std::make_shared<ui::PickerView>(
        ui::Rect { { 0, factoryframes::phonePickerTop() }, { contentWidth(), 250 } });
}
