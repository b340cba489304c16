#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Layer.h"

namespace ui {
namespace {

    constexpr int kSpokes = 12;
    constexpr double kTurnSeconds = 1.0;
    constexpr const char* kSpinKey = "spin";

    bool isLarge(ActivityIndicatorViewStyle style)
    {
        return style == ActivityIndicatorViewStyle::Large || style == ActivityIndicatorViewStyle::WhiteLarge;
    }

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : style_(style)
{
    double side = isLarge(style) ? 37 : 20;
    setFrame(Rect(0, 0, side, side));
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    setNeedsDisplay();
}

Color ActivityIndicatorView::color() const
{
    if (color_)
        return *color_;
    switch (style_) {
    case ActivityIndicatorViewStyle::White:
    case ActivityIndicatorViewStyle::WhiteLarge:
        return Color::white();
    default:
        return Color::gray();
    }
}

void ActivityIndicatorView::setColor(std::optional<Color> color)
{
    if (color == color_)
        return;
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    setHidden(hides && !animating_);
}

void ActivityIndicatorView::startAnimating()
{
    if (animating_)
        return;
    animating_ = true;
    setHidden(false);
    BasicAnimation spin;
    spin.keyPath = "transform.rotation";
    spin.fromValue = 0;
    spin.toValue = 2 * std::numbers::pi;
    spin.duration = kTurnSeconds;
    spin.repeatCount = BasicAnimation::kRepeatForever;
    layer().addAnimation(std::move(spin), kSpinKey);
}

void ActivityIndicatorView::stopAnimating()
{
    if (!animating_)
        return;
    animating_ = false;
    layer().removeAnimation(kSpinKey);
    if (hidesWhenStopped_)
        setHidden(true);
    setNeedsDisplay();
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    double side = isLarge(style_) ? 37 : 20;
    return { side, side };
}

void ActivityIndicatorView::draw(gfx::Context& context, const Rect&)
{
    Rect b = bounds();
    double radius = std::min(b.width(), b.height()) / 2;
    Point c = b.center();
    gfx::StrokeStyle stroke;
    stroke.lineWidth = radius * 0.2;
    stroke.cap = gfx::LineCap::Round;
    Color base = color();
    for (int i = 0; i < kSpokes; ++i) {
        double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        double dx = std::cos(angle);
        double dy = std::sin(angle);
        gfx::Path spoke;
        spoke.moveTo({ c.x + dx * radius * 0.45, c.y + dy * radius * 0.45 });
        spoke.lineTo({ c.x + dx * (radius - stroke.lineWidth / 2), c.y + dy * (radius - stroke.lineWidth / 2) });
        // The spoke at the top is the head; the others fade behind it, anticlockwise.
        double alpha = 0.25 + 0.75 * double((i + 1) % kSpokes == 0 ? kSpokes : (i + 1)) / kSpokes;
        context.strokePath(spoke, base.withAlpha(base.a * alpha), stroke);
    }
}

} // namespace ui
