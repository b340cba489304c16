#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace ui {

// The pointer's presses, moves and releases on their way to the views: a press moves the
// keyboard's focus to what it presses (KeyInput::pointerPressed) and begins a touch there
// (EventDispatcher), moves and the release continue the touch in progress.
//
// A press that lands while views animate without taking touches (a popup closing, a screen
// sliding in; see AnimationOptions::AllowUserInteraction) is held, with the moves and the release
// that follow it, by the rule that holds keys too (ui::HeldInput): until those animations have
// ended, their completions have run and the windows are laid out; then it is delivered to what is
// under the pointer, the views being where the animations took them. So a view on its way out
// takes no click and blocks none, one on its way in takes it, and a quick click is never dropped,
// but for one case: the second click of a double click held while its first one closed the screen
// it pressed (a Done that saves and closes) is dropped, not delivered to the screen below.
// Whether a press continues a click is told by when the two came, on the clock of the input's
// source where it has one (the X server's, in milliseconds): a busy app reads a double click's
// second press late, and the time it reads it at says nothing of how fast the user clicked.
// Main thread only.
class PointerInput {
public:
    // `point` is in screen coordinates; `phase` is Began (a press), Moved or Ended (the release);
    // `sourceMilliseconds`, when given, is when the source saw it on its own clock. Returns whether
    // a touch is in progress, held or was just ended by it; a move or a release with none in
    // progress is dropped.
    static bool deliver(TouchPhase phase, Point point, std::optional<std::uint32_t> sourceMilliseconds = std::nullopt);

    // Forgets the touches and the last click (EventDispatcher::reset): the next press starts anew,
    // a double click of nothing. For a test that starts a new window where another test left one.
    static void reset();

    // How many releases have been delivered to the views so far (held ones once delivered): the
    // window's "Frames settled" follows each, also one that drew nothing.
    static std::uint64_t releasesDelivered();
};

} // namespace ui
