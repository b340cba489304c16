#include "platform/ui/PointerInput.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/KeyInput.h"

namespace ui {

namespace {

    // When and where the last release came (not when it was delivered): what a press that comes
    // next is measured against to tell a double click.
    struct LastRelease {
        base::Date at;
        std::optional<std::uint32_t> sourceMilliseconds;
        Point point;
        bool seen = false;
    };
    LastRelease lastRelease;
    std::uint64_t releases = 0;

    bool continuesAClick(Point point, base::Date now, std::optional<std::uint32_t> sourceMilliseconds)
    {
        if (!lastRelease.seen)
            return false;
        // The source's clock wraps around: the difference of the two is what counts.
        const double interval = sourceMilliseconds && lastRelease.sourceMilliseconds
            ? double(std::uint32_t(*sourceMilliseconds - *lastRelease.sourceMilliseconds)) / 1000
            : now.timeIntervalSinceDate(lastRelease.at);
        return interval <= EventDispatcher::kMultiTapInterval
            && std::hypot(point.x - lastRelease.point.x, point.y - lastRelease.point.y)
            <= EventDispatcher::kMultiTapDistance;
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
            if (!EventDispatcher::isTouching())
                return false;
            EventDispatcher::touch(phase, point);
            return true;
        case TouchPhase::Ended: {
            const bool touching = EventDispatcher::isTouching();
            if (touching)
                EventDispatcher::touch(phase, point);
            KeyInput::pointerReleased();
            // Everything the click does on this thread has been done (a held release is delivered
            // only now): the window tests wait for this before they look at what a click did, or
            // did not do.
            base::trace("Pointer released");
            ++releases;
            return touching;
        }
        case TouchPhase::Cancelled:
            KeyInput::pointerReleased();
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

bool PointerInput::deliver(TouchPhase phase, Point point, std::optional<std::uint32_t> sourceMilliseconds)
{
    const base::Date now = base::Clock::now();
    // A press held while the click before it was still at work (a Done that saves and closes its
    // screen) and that continues it as a double click was meant for the button that click
    // pressed: when that button's screen has closed meanwhile, the press is dropped, with its moves
    // and release (no touch is in progress for them), rather than landing on the screen below.
    const bool secondOfADoubleClick = phase == TouchPhase::Began && continuesAClick(point, now, sourceMilliseconds);
    if (phase == TouchPhase::Ended)
        lastRelease = { now, sourceMilliseconds, point, true };
    const bool held = HeldInput::holdIfNeeded(heldKind(phase), [phase, point, secondOfADoubleClick] {
        if (secondOfADoubleClick && EventDispatcher::lastClickedViewHasGone()) {
            base::trace("Pointer press dropped: the click before it closed its screen");
            return;
        }
        (void)deliverNow(phase, point);
    });
    if (held)
        return true;
    return deliverNow(phase, point);
}

std::uint64_t PointerInput::releasesDelivered()
{
    return releases;
}

void PointerInput::reset()
{
    EventDispatcher::reset();
    lastRelease = {};
}

} // namespace ui
