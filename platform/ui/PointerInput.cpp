#include "platform/ui/PointerInput.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>

#include "platform/ui/Animator.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/KeyInput.h"

namespace ui {

namespace {

    struct HeldEvent {
        TouchPhase phase;
        Point point;
        std::uint64_t mark; // a press waits for the animations of this mark (Animator::touchHoldingMark)
    };

    // Never destroyed, like the dispatcher's state.
    std::deque<HeldEvent>& held()
    {
        static auto* events = new std::deque<HeldEvent>;
        return *events;
    }

    bool deliverNow(TouchPhase phase, Point point)
    {
        switch (phase) {
        case TouchPhase::Began:
            // A lost button release (the pointer grabbed elsewhere) must not leave a finger down.
            if (EventDispatcher::isTouching())
                EventDispatcher::cancelAllTouches();
            KeyInput::pointerPressed(point);
            EventDispatcher::touch(TouchPhase::Began, point);
            return EventDispatcher::isTouching();
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
        case TouchPhase::Ended:
            if (!EventDispatcher::isTouching())
                return false;
            EventDispatcher::touch(phase, point);
            return true;
        case TouchPhase::Cancelled:
            break;
        }
        return false;
    }

} // namespace

bool PointerInput::deliver(TouchPhase phase, Point point)
{
    auto& events = held();
    if (!events.empty()) {
        events.push_back({ phase, point, phase == TouchPhase::Began ? Animator::touchHoldingMark() : 0 });
        return true;
    }
    if (phase == TouchPhase::Began) {
        if (auto mark = Animator::touchHoldingMark()) {
            events.push_back({ phase, point, mark });
            return true;
        }
    }
    return deliverNow(phase, point);
}

bool PointerInput::deliverHeld()
{
    auto& events = held();
    bool delivered = false;
    while (!events.empty()) {
        HeldEvent event = events.front();
        if (event.phase == TouchPhase::Began && !Animator::hasPassedMark(event.mark))
            break;
        events.pop_front();
        deliverNow(event.phase, event.point);
        delivered = true;
    }
    return delivered;
}

bool PointerInput::hasHeldInput()
{
    return !held().empty();
}

void PointerInput::pointerLost()
{
    auto& events = held();
    auto press
        = std::find_if(events.rbegin(), events.rend(), [](const auto& e) { return e.phase == TouchPhase::Began; });
    if (press == events.rend())
        return;
    bool released = std::any_of(events.rbegin(), press, [](const auto& e) { return e.phase == TouchPhase::Ended; });
    if (!released)
        events.erase(std::prev(press.base()), events.end());
}

void PointerInput::reset()
{
    held().clear();
}

} // namespace ui
