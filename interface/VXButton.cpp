#include "interface/VXButton.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"

VXButton::VXButton(const ui::Rect& frame)
    : ui::Button(ui::ButtonType::Custom, frame)
{
}

void VXButton::setTopColor_(ui::Color color)
{
    topColor_ = color;
    setNeedsDisplay();
}

void VXButton::setBottomColor_(ui::Color color)
{
    bottomColor_ = color;
    setNeedsDisplay();
}

void VXButton::stateDidChange()
{
    ui::Button::stateDidChange();
    setNeedsDisplay();
}

void VXButton::draw(gfx::Context& context, const ui::Rect& dirty)
{
    ui::Button::draw(context, dirty);
    const auto size = bounds().size;
    const bool pressed = isHighlighted();
    const auto gradient
        = gfx::Gradient::between(pressed ? bottomColor_ : topColor_, pressed ? topColor_ : bottomColor_);
    gfx::Context::SavedState saved(context);
    context.clipToRect({ { 0, 0 }, size });
    context.drawLinearGradient(gradient, { 0, 0 }, { 0, size.height });
}
