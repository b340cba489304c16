#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// The events a control sends actions for (combine with |).
enum class ControlEvents : std::uint32_t {
    None = 0,
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1, // a touch down with a tap count above 1
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    PrimaryActionTriggered = 1u << 13,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x00000FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};
constexpr ControlEvents operator|(ControlEvents a, ControlEvents b)
{
    return ControlEvents(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool intersects(ControlEvents a, ControlEvents b)
{
    return (std::uint32_t(a) & std::uint32_t(b)) != 0;
}

// A control's state as flags; Normal is none of them.
enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4, Focused = 8 };
constexpr ControlState operator|(ControlState a, ControlState b)
{
    return ControlState(unsigned(a) | unsigned(b));
}
constexpr bool contains(ControlState state, ControlState flag)
{
    return (unsigned(state) & unsigned(flag)) != 0;
}

// The base of buttons, switches, sliders, text fields...: target-actions per event, and the
// highlighted, selected and enabled states. The base tracks touches itself: touch down highlights,
// dragging out of the bounds (with kTrackingSlop of grace) unhighlights and sends drag exit,
// lifting inside sends touch up inside. Subclasses override the narrow hooks (beginTracking,
// continueTracking, endTracking, cancelTracking, stateDidChange) rather than the touch handlers.
// A disabled control gets no touches. Setting a state from code sends no action.
// Main thread only.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using ActionId = std::uint64_t;

    static constexpr double kTrackingSlop = 70; // points around the bounds that still count as inside

    explicit Control(const Rect& frame = {});

    // Adds an action for `events`; the id removes it again.
    ActionId addAction(Action action, ControlEvents events);
    // Calls target->method(sender) while the target lives.
    template <typename Target>
    ActionId addTarget(std::weak_ptr<Target> target, void (Target::*method)(Control&), ControlEvents events)
    {
        return addTargetAction(
            target.lock().get(),
            [target, method](Control& sender) {
                if (auto locked = target.lock())
                    ((*locked).*method)(sender);
            },
            events);
    }
    template <typename Target>
    ActionId addTarget(std::weak_ptr<Target> target, void (Target::*method)(), ControlEvents events)
    {
        return addTargetAction(
            target.lock().get(),
            [target, method](Control&) {
                if (auto locked = target.lock())
                    ((*locked).*method)();
            },
            events);
    }
    void removeAction(ActionId id);
    // Removes the actions of `target` (or of everybody, with nullptr) for any of `events`.
    void removeTarget(const void* target, ControlEvents events = ControlEvents::AllEvents);
    // The events that have at least one action.
    ControlEvents allControlEvents() const;

    // Runs the actions registered for any of `events`, in the order they were added.
    void sendActionsForControlEvents(ControlEvents events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ControlState state() const;

    // What the control stands for in its popup, sheet or alert: Enter presses the control of
    // KeyRole::Default while it shows and is enabled, Escape the one of KeyRole::Cancel.
    KeyRole keyRole() const { return keyRole_; }
    void setKeyRole(KeyRole role) { keyRole_ = role; }

    // Keyboard: an enabled control is a stop of the focus chain, whose parts are not stops of their
    // own; Space and Enter on it activate it (activateByKey).
    bool acceptsFocus() const override { return enabled_; }
    bool focusChainEntersSubviews() const override { return false; }
    bool handleOwnKey(const KeyEvent& event) override;
    bool pressForKeyRole(KeyRole role) override;
    bool hasKeyRole(KeyRole role) const override { return contains(keyRole_, role) && enabled_; }

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    // Final touch handling: the bookkeeping described above. Subclasses use the hooks below.
    void touchesBegan(const TouchSet& touches) final;
    void touchesMoved(const TouchSet& touches) final;
    void touchesEnded(const TouchSet& touches) final;
    void touchesCancelled(const TouchSet& touches) final;

protected:
    // Return false to stop tracking this touch (no further drag or up events).
    virtual bool beginTracking(const Touch& touch)
    {
        (void)touch;
        return true;
    }
    virtual bool continueTracking(const Touch& touch)
    {
        (void)touch;
        return true;
    }
    virtual void endTracking(const Touch* touch) { (void)touch; }
    virtual void cancelTracking() { }
    // Space or Enter on the focused control: the default sends TouchUpInside, as a click does.
    // Answers whether it acted; controls that change by other keys (a text field, a segmented
    // control) answer false.
    virtual bool activateByKey();
    // Enabled, selected or highlighted changed; the default redraws.
    virtual void stateDidChange() { setNeedsDisplay(); }

    bool acceptsTouches() const override { return enabled_; }

private:
    struct Registered {
        ActionId id;
        const void* target; // only compared, never followed
        ControlEvents events;
        Action action;
    };
    ActionId addTargetAction(const void* target, Action action, ControlEvents events);
    bool isInsideTrackingArea(const Touch& touch) const;

    std::vector<Registered> actions_;
    ActionId nextId_ = 1;
    bool enabled_ = true;
    KeyRole keyRole_ = KeyRole::None;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};

} // namespace ui
