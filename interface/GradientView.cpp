#include "interface/GradientView.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"

GradientView::GradientView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void GradientView::setIsHorizontal(bool horizontal)
{
    isHorizontal_ = horizontal;
    setNeedsDisplay();
}

void GradientView::setStartColor(ui::Color color)
{
    startColor_ = color;
    setNeedsDisplay();
}

void GradientView::setEndColor(ui::Color color)
{
    endColor_ = color;
    setNeedsDisplay();
}

void GradientView::draw(gfx::Context& context, const ui::Rect&)
{
    const auto size = bounds().size;
    const ui::Point start = isHorizontal_ ? ui::Point { size.width / 2, 0 } : ui::Point { 0, size.height / 2 };
    const ui::Point end
        = isHorizontal_ ? ui::Point { size.width / 2, size.height } : ui::Point { size.width, size.height / 2 };
    gfx::Context::SavedState saved(context);
    context.clipToRect({ { 0, 0 }, size });
    context.drawLinearGradient(gfx::Gradient::between(startColor_, endColor_), start, end);
}
