#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/ui/Responder.h"

namespace host {

// One piece of user input in the host's own terms, independent of SDL, so that the real window and
// the headless driver feed the view tree through the same InputRouter. Locations are in points of
// the screen (the window's content area), origin top left.

enum class PointerPhase { Down, Move, Up };

// The mouse's primary button read as one finger: down, dragged, lifted.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    double x = 0;
    double y = 0;
    // When the X server saw a press or a release, on its clock (milliseconds); none where unknown.
    std::optional<std::uint32_t> serverMilliseconds;
};

// A wheel or touchpad scroll over (x, y). The deltas are in points and say how far the scroll position
// should move: positive dy scrolls down (the wheel turned towards the user), positive dx scrolls right.
struct WheelEvent {
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
};

// Committed text from the keyboard or an input method, UTF-8.
struct TextEvent {
    std::string text;
};

// Keys that edit or move (Return, Backspace, arrows ...) and shortcuts such as Ctrl+C arrive as
// ui::KeyEvent; printable text as TextEvent.
using InputEvent = std::variant<PointerEvent, WheelEvent, ui::KeyEvent, TextEvent>;

// Changes to the window as a whole, reported to the application's life-cycle hooks. Hidden and
// Shown are the window leaving and coming back to the screen (unmapped and mapped: on another
// workspace, or taken off by the window manager); Obscured and Revealed are other windows covering
// all of it and uncovering some of it again.
enum class WindowEvent {
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    CloseRequested,
    Exposed,
    Resized,
    Hidden,
    Shown,
    Obscured,
    Revealed,
};

} // namespace host
