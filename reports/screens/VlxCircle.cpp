#include "reports/screens/VlxCircle.h"

#include "platform/gfx/Context.h"

VlxCircle::VlxCircle(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
}

void VlxCircle::setCircleBGColor_(ui::Color color)
{
    circleColor_ = color;
    setNeedsDisplay();
}

void VlxCircle::draw(gfx::Context& context, const ui::Rect&)
{
    context.fillPath(gfx::Path::oval(bounds()), circleColor_);
}
