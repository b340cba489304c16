#pragma once

#include <cstdint>

#include <SDL.h>

namespace hosttest {

// SDL's window-manager event for an X visibility change of the window: fully covered, or some of
// it in sight again. The message it points to lives as long as the program.
SDL_Event visibilityNotify(bool fullyObscured);

// SDL's window-manager event for an X press (or release) of the primary button, seen by the X
// server at `serverMilliseconds` on its clock: what SDL hands on just before the button event it
// makes of it. The message it points to lives as long as the program.
SDL_Event primaryButton(bool press, std::uint32_t serverMilliseconds);

} // namespace hosttest
