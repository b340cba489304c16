#include "recurring/screens/RepeatTypeViewFactory.h"

#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"

#include "recurring/screens/detail/DeviceFrames.h"

using recurring::detail::contentWidth;
using recurring::detail::isPad;
using recurring::detail::padOffset;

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
    if (isPad())
        return std::make_shared<ui::PickerView>(ui::Rect { { padOffset(540), 320 }, { 540, 216 } });
    double top = recurring::detail::forPhone({ 210, 274, 314, 374, 274 });
    return std::make_shared<ui::PickerView>(ui::Rect { { 0, top }, { contentWidth(), 216 } });
}
