#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/InputEvent.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace host::detail {

// Whether the X server can show any of the window. SDL reports minimising and unmapping but not a
// window that others cover whole, so the window also asks the X server for its visibility changes,
// which then arrive as SDL's window-manager events. Xlib's names clash with ours, so this has a
// file to itself. Main thread.

// Asks for the visibility changes of `window` (nothing on other video drivers).
void watchVisibility(SDL_Window* window);

// Obscured when an X visibility change says no part of the window can be seen any more, Revealed
// when some part can again; nothing for other messages. Pure.
std::optional<WindowEvent> visibilityChange(const SDL_SysWMmsg& message);

// When the X server saw a press or a release of the primary button, on its clock (milliseconds);
// nothing for other messages. SDL hands the X event to the app just before the button event it
// makes of it, and keeps no time of the server's. Pure.
std::optional<std::uint32_t> primaryButtonTime(const SDL_SysWMmsg& message);

} // namespace host::detail
