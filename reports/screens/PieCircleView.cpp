#include "reports/screens/PieCircleView.h"

#include <algorithm>
#include <numbers>

#include "platform/gfx/Context.h"

namespace {

constexpr ui::Point kCenter { 150, 150 };
constexpr double kRadius = 100;

void drawWedge(gfx::Context& context, double from, double to, ui::Color start, ui::Color end)
{
    if (to <= from)
        return;
    gfx::Path wedge;
    wedge.moveTo(kCenter);
    wedge.addArc(kCenter, kRadius, from, to, gfx::ArcDirection::Clockwise);
    wedge.close();
    gfx::Gradient gradient { { { 0, start }, { 0.8, end } } };
    const auto box = wedge.boundingBox();
    context.fillPath(wedge, gradient, box.origin, { box.maxX(), box.maxY() });
}

} // namespace

PieCircleView::PieCircleView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void PieCircleView::setFreeGradStartColorR(double red, double green, double blue, double alpha)
{
    freeStart_ = ui::Color::rgb(red, green, blue, alpha);
    setNeedsDisplay();
}

void PieCircleView::setFreeGradEndColorR(double red, double green, double blue, double alpha)
{
    freeEnd_ = ui::Color::rgb(red, green, blue, alpha);
    setNeedsDisplay();
}

void PieCircleView::setUsedGradStartColorR(double red, double green, double blue, double alpha)
{
    usedStart_ = ui::Color::rgb(red, green, blue, alpha);
    setNeedsDisplay();
}

void PieCircleView::setUsedGradEndColorR(double red, double green, double blue, double alpha)
{
    usedEnd_ = ui::Color::rgb(red, green, blue, alpha);
    setNeedsDisplay();
}

void PieCircleView::draw(gfx::Context& context, const ui::Rect&)
{
    const double free = std::clamp(freeDegree_, 0.0, 100.0) * 3.6 * std::numbers::pi / 180;
    drawWedge(context, 0, free, freeStart_, freeEnd_);
    auto lessRed = usedEnd_;
    lessRed.r = std::max(0.0, lessRed.r - 0.25);
    drawWedge(context, free, 2 * std::numbers::pi, usedStart_, lessRed);
}
