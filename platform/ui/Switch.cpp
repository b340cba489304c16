#include "platform/ui/Switch.h"

#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/Touch.h"
#include "platform/ui/detail/DrawnStyle.h"
#include "platform/ui/detail/FollowAppearance.h"

namespace ui {
namespace {

    constexpr Color kSystemGreen = Color::fromRGBA8(52, 199, 89);
    constexpr double kThumbInset = 2;
    constexpr double kDragThreshold = 4; // points a touch moves before it counts as a drag
    const gfx::Shadow kThumbShadow { Color::black(), { 0, 2 }, 3, 0.25 };

} // namespace

Switch::Switch(const Rect& frame)
    : Control(Rect(frame.origin, kSize))
    , onTintColor_(Appearance::switchControl().onTintColor.value_or(kSystemGreen))
    , thumbTintColor_(Appearance::switchControl().thumbTintColor.value_or(Color::white()))
{
    takenAppearance_ = Appearance::switchControl();
}

void Switch::layoutSubviews()
{
    // The defaults set after the switch was made reach it when it first lays out in a window.
    if (settledGeneration_ == Appearance::generation() || !window())
        return;
    settledGeneration_ = Appearance::generation();
    const auto& now = Appearance::switchControl();
    bool changed = detail::followDefault(onTintColor_, takenAppearance_.onTintColor, now.onTintColor, kSystemGreen);
    changed
        |= detail::followDefault(thumbTintColor_, takenAppearance_.thumbTintColor, now.thumbTintColor, Color::white());
    takenAppearance_ = now;
    if (changed)
        setNeedsDisplay();
}

void Switch::setOn(bool on, bool)
{
    if (on == on_)
        return;
    on_ = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(std::optional<Color> color)
{
    Color tint = color.value_or(kSystemGreen);
    if (tint == onTintColor_)
        return;
    onTintColor_ = tint;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(std::optional<Color> color)
{
    Color tint = color.value_or(Color::white());
    if (tint == thumbTintColor_)
        return;
    thumbTintColor_ = tint;
    setNeedsDisplay();
}

Rect Switch::trackRect() const
{
    Rect b = bounds();
    return Rect(b.x(), b.midY() - kSize.height / 2, kSize.width, kSize.height);
}

Rect Switch::thumbRect() const
{
    Rect track = trackRect();
    double side = track.height() - 2 * kThumbInset;
    bool right = dragSide_.value_or(on_);
    double x = right ? track.maxX() - kThumbInset - side : track.x() + kThumbInset;
    return Rect(x, track.y() + kThumbInset, side, side);
}

Rect Switch::drawingArea() const
{
    double reach = kThumbShadow.reach();
    return bounds().unionWith(thumbRect().insetBy(-reach, -reach));
}

void Switch::draw(gfx::Context& context, const Rect&)
{
    Rect track = trackRect();
    bool right = dragSide_.value_or(on_);
    gfx::Context::SavedState saved(context);
    if (!isEnabled())
        context.setAlpha(0.5);
    chrome::drawButtonBackground(context, track, right ? onTintColor_ : chrome::kTrackOffColor, track.height() / 2);
    Rect thumb = thumbRect();
    {
        gfx::Context::SavedState shadowed(context);
        context.setShadow(kThumbShadow);
        context.fillPath(
            gfx::Path::oval(thumb), isHighlighted() ? thumbTintColor_.adjustedBrightness(0.95) : thumbTintColor_);
    }
}

bool Switch::beginTracking(const Touch& touch)
{
    startX_ = touch.locationInView(this).x;
    dragged_ = false;
    dragSide_.reset();
    return true;
}

bool Switch::continueTracking(const Touch& touch)
{
    double x = touch.locationInView(this).x;
    if (!dragged_ && std::abs(x - startX_) < kDragThreshold)
        return true;
    dragged_ = true;
    dragSide_ = x > trackRect().midX();
    setNeedsDisplay();
    return true;
}

void Switch::endTracking(const Touch* touch)
{
    bool newValue = on_;
    if (dragged_ && dragSide_)
        newValue = *dragSide_;
    else if (touch && isTouchInside())
        newValue = !on_;
    dragSide_.reset();
    dragged_ = false;
    setNeedsDisplay();
    if (newValue == on_)
        return;
    on_ = newValue;
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void Switch::cancelTracking()
{
    dragSide_.reset();
    dragged_ = false;
    setNeedsDisplay();
}

void Switch::didMoveToWindow()
{
    if (settledGeneration_ != Appearance::generation() && window())
        setNeedsLayout();
}

bool Switch::activateByKey()
{
    auto keep = shared_from_this();
    setOn(!isOn(), true);
    sendActionsForControlEvents(ControlEvents::ValueChanged);
    return true;
}

} // namespace ui
