#pragma once

#include <SDL.h>

namespace hosttest {

// SDL's window-manager event for an X visibility change of the window: fully covered, or some of
// it in sight again. The message it points to lives as long as the program.
SDL_Event visibilityNotify(bool fullyObscured);

} // namespace hosttest
