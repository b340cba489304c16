#include "platform/ui/PointerInput.h"

#include "platform/base/Log.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/KeyInput.h"

namespace ui {

namespace {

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
            if (!EventDispatcher::isTouching())
                return false;
            EventDispatcher::touch(phase, point);
            return true;
        case TouchPhase::Ended: {
            const bool touching = EventDispatcher::isTouching();
            if (touching)
                EventDispatcher::touch(phase, point);
            // Everything the click does on this thread has been done (a held release is delivered
            // only now): the window tests wait for this before they look at what a click did, or
            // did not do.
            base::trace("Pointer released");
            return touching;
        }
        case TouchPhase::Cancelled:
            break;
        }
        return false;
    }

    HeldInput::Kind heldKind(TouchPhase phase)
    {
        switch (phase) {
        case TouchPhase::Began:
            return HeldInput::Kind::Press;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            return HeldInput::Kind::PointerRelease;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            break;
        }
        return HeldInput::Kind::PointerMove;
    }

} // namespace

bool PointerInput::deliver(TouchPhase phase, Point point)
{
    if (HeldInput::holdIfNeeded(heldKind(phase), [phase, point] { (void)deliverNow(phase, point); }))
        return true;
    return deliverNow(phase, point);
}

} // namespace ui
