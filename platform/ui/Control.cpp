#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

Control::Control(const Rect& frame)
    : View(frame)
{
}

Control::ActionId Control::addAction(Action action, ControlEvents events)
{
    return addTargetAction(nullptr, std::move(action), events);
}

Control::ActionId Control::addTargetAction(const void* target, Action action, ControlEvents events)
{
    ActionId id = nextId_++;
    actions_.push_back({ id, target, events, std::move(action) });
    return id;
}

void Control::removeAction(ActionId id)
{
    std::erase_if(actions_, [id](const Registered& registered) { return registered.id == id; });
}

void Control::removeTarget(const void* target, ControlEvents events)
{
    for (auto it = actions_.begin(); it != actions_.end();) {
        if (target && it->target != target) {
            ++it;
            continue;
        }
        it->events = ControlEvents(std::uint32_t(it->events) & ~std::uint32_t(events));
        it = it->events == ControlEvents::None ? actions_.erase(it) : it + 1;
    }
}

ControlEvents Control::allControlEvents() const
{
    std::uint32_t all = 0;
    for (const auto& registered : actions_)
        all |= std::uint32_t(registered.events);
    return ControlEvents(all);
}

void Control::sendActionsForControlEvents(ControlEvents events)
{
    auto self = shared_from_this(); // an action may remove this control
    std::vector<Action> due;
    for (const auto& registered : actions_) {
        if (intersects(registered.events, events))
            due.push_back(registered.action);
    }
    for (auto& action : due)
        action(*this);
}

void Control::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

ControlState Control::state() const
{
    unsigned flags = 0;
    if (highlighted_)
        flags |= unsigned(ControlState::Highlighted);
    if (!enabled_)
        flags |= unsigned(ControlState::Disabled);
    if (selected_)
        flags |= unsigned(ControlState::Selected);
    if (isFirstResponder())
        flags |= unsigned(ControlState::Focused);
    return ControlState(flags);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    // A single tap on a control is the control's: recognizers of the views around it stay out.
    auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
    if (tap && recognizer.view() != this && tap->numberOfTapsRequired() == 1)
        return false;
    return true;
}

bool Control::isInsideTrackingArea(const Touch& touch) const
{
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const TouchSet& touches)
{
    if (touches.empty())
        return;
    auto self = shared_from_this();
    const Touch& touch = *touches.front();
    touchInside_ = true;
    setHighlighted(true);
    tracking_ = beginTracking(touch);
    ControlEvents events = ControlEvents::TouchDown;
    if (touch.tapCount() > 1)
        events = events | ControlEvents::TouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches)
{
    if (touches.empty() || !tracking_)
        return;
    auto self = shared_from_this();
    const Touch& touch = *touches.front();
    bool inside = isInsideTrackingArea(touch);
    setHighlighted(inside);
    ControlEvents events = inside ? ControlEvents::TouchDragInside : ControlEvents::TouchDragOutside;
    if (inside != touchInside_)
        events = events | (inside ? ControlEvents::TouchDragEnter : ControlEvents::TouchDragExit);
    touchInside_ = inside;
    tracking_ = continueTracking(touch);
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches)
{
    if (touches.empty())
        return;
    auto self = shared_from_this();
    const Touch& touch = *touches.front();
    bool wasTracking = tracking_;
    bool inside = isInsideTrackingArea(touch);
    tracking_ = false;
    touchInside_ = inside;
    setHighlighted(false);
    if (!wasTracking)
        return;
    endTracking(&touch);
    sendActionsForControlEvents(inside ? ControlEvents::TouchUpInside : ControlEvents::TouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&)
{
    auto self = shared_from_this();
    bool wasTracking = tracking_;
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    if (wasTracking)
        cancelTracking();
    sendActionsForControlEvents(ControlEvents::TouchCancel);
}

} // namespace ui

namespace ui {

bool Control::handleOwnKey(const KeyEvent& event)
{
    bool activates = event.isSpace() || (event.key == Key::Return && event.hasNoModifiers());
    return activates && enabled_ && activateByKey();
}

bool Control::activateByKey()
{
    auto keep = shared_from_this(); // the action may remove the control
    sendActionsForControlEvents(ControlEvents::TouchUpInside);
    return true;
}

bool Control::pressForKeyRole(KeyRole role)
{
    if (!contains(keyRole_, role) || !enabled_)
        return false;
    return activateByKey();
}

} // namespace ui
