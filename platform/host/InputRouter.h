#pragma once

#include "platform/host/InputEvent.h"

namespace host {

// Hands host input to the view tree of ui::Screen::main() through ui::EventDispatcher. The SDL
// window and the headless driver both deliver through here, so tests drive the same path a user does:
// - the pointer is one finger: down begins a touch, moves and up continue the touch in progress
//   (a move or up with no touch in progress is dropped);
// - the wheel scrolls the innermost view under the pointer;
// - keys go to the first responder's keyDown; Backspace that nobody handles as a key becomes
//   deleteBackward(), so plain text views only need the text-input hooks; Escape and Alt+Left that
//   nobody handles go back (ui::NavigationController::goBackInKeyWindow);
// - text goes to the first responder's insertText.
// Main thread only.
class InputRouter {
public:
    // Returns whether the event reached a view that took it (for a pointer event: whether a touch
    // is in progress or was just ended by it).
    static bool deliver(const InputEvent& event);
};

} // namespace host
