#pragma once

#include "platform/host/InputEvent.h"

namespace host {

// Hands host input to the view tree of ui::Screen::main() through ui::EventDispatcher. The SDL
// window and the headless driver both deliver through here, so tests drive the same path a user does:
// - the pointer is one finger through ui::PointerInput: down begins a touch, moves and up continue
//   the touch in progress (a move or up with no touch in progress is dropped); a press during an
//   animation that takes no touches waits for it to end (see there);
// - the wheel scrolls the innermost view under the pointer;
// - a press of the pointer also moves the keyboard's focus to what it presses (ui::KeyInput);
// - keys and text go through ui::KeyInput: from the focused view of the key window's front-most
//   popup (or screen) up the responder chain, then that popup's Enter and Escape, then the
//   window's shortcuts.
// Main thread only.
class InputRouter {
public:
    // Returns whether the event reached a view that took it (for a pointer event: whether a touch
    // is in progress or was just ended by it).
    static bool deliver(const InputEvent& event);
};

} // namespace host
