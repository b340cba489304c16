#include "recurring/screens/RecurEndDateViewFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"

#include "recurring/screens/detail/DeviceFrames.h"

using recurring::detail::contentWidth;
using recurring::detail::forPhone;
using recurring::detail::isPad;
using recurring::detail::padOffset;

namespace {

constexpr double kPadWidth = 540;
constexpr double kButtonWidth = 270;
constexpr double kButtonHeight = 50;

} // namespace

std::shared_ptr<ui::View> RecurEndDateViewFactory::createDateBgView() const
{
    if (isPad())
        return std::make_shared<ui::View>(ui::Rect { { padOffset(kPadWidth), 25 }, { kPadWidth, 204 } });
    return std::make_shared<ui::View>(ui::Rect { { 0, forPhone({ 5, 20, 20, 20, 20 }) }, { contentWidth(), 170 } });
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
        ui::Rect { { 0, forPhone({ 120, 110, 110, 110, 110 }) }, { contentWidth(), 40 } });
}

std::shared_ptr<ui::DatePicker> RecurEndDateViewFactory::createDatePicker() const
{
    if (isPad())
        return std::make_shared<ui::DatePicker>(ui::Rect { { padOffset(kPadWidth), 240 }, { kPadWidth, 250 } });
    return std::make_shared<ui::DatePicker>(
        ui::Rect { { 0, forPhone({ 160, 220, 240, 270, 220 }) }, { contentWidth(), 250 } });
}

std::shared_ptr<ui::Button> RecurEndDateViewFactory::createForEverButton() const
{
    auto button = std::make_shared<ui::Button>();
    if (isPad()) {
        // Below the wheels (240 to 490), clear of their lowest rows.
        button->setFrame({ { padOffset(kButtonWidth), 500 }, { kButtonWidth, kButtonHeight } });
        return button;
    }
    // Whole points, cut towards zero, so an odd content width does not put the button on a half point.
    double x = static_cast<double>(static_cast<int>((contentWidth() - kButtonWidth) / 2));
    button->setFrame({ { x, forPhone({ 360, 450, 490, 550, 450 }) }, { kButtonWidth, kButtonHeight } });
    return button;
}
