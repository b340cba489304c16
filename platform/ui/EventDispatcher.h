#pragma once

#include <optional>

#include "platform/base/Date.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace ui {

class GestureRecognizer;
class View;
class Window;

// Delivers the host's input to the windows of Screen::main():
// - touches: a touch that begins goes to the topmost visible window that hits the point, and to
//   the view hit-tested there; its gesture recognizers (on that view and its ancestors) see it
//   first, the view gets touchesBegan… unless a recognizer that cancels touches has taken it.
//   Later phases of the same finger go to the same window and view. Timestamps come from
//   base::Clock.
// - wheel scrolling: to the innermost view under the pointer, bubbling up the responder chain.
// Keys and typed text do not come here: they have one door of their own, ui::KeyInput.
// Main thread only.
class EventDispatcher {
public:
    // Presses at most this far apart in time (seconds) and space (points) make one series of
    // clicks (a double click).
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20;

    // `point` is in screen coordinates; `finger` tells simultaneous touches apart (the mouse is 0).
    static void touch(TouchPhase phase, Point point, int finger = 0);
    // Cancels every touch in progress (the host lost the pointer).
    static void cancelAllTouches();
    static bool isTouching();
    // Whether the view the last click ended on (the touch's view when the release came) has left
    // its window since, or is gone: the click closed its screen. False before any click.
    static bool lastClickedViewHasGone();

    // Returns whether some responder handled it.
    static bool scrollWheel(Point point, double dx, double dy);
    // While scrollWheel delivers an event: where the pointer is, in the coordinates of the window
    // under it (for a view that scrolls only the part under the pointer). Nothing otherwise.
    static std::optional<Point> wheelLocationInWindow();

    // For the run loop: recognizers waiting for a deadline (long presses, tap timeouts).
    static std::optional<base::Date> nextDeadline();
    static void fireDeadlines(base::Date now);

    // For gesture recognizers: one has begun or recognized (the others it excludes fail, the
    // view's touches may be cancelled), or one has failed (those waiting on it go on).
    static void gestureDidRecognize(GestureRecognizer& recognizer);
    static void gestureDidFail(GestureRecognizer& recognizer);
    // Drops all touch state (tests start from a clean slate).
    static void reset();
};

} // namespace ui
