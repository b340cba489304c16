#pragma once

#include <optional>

#include "platform/host/InputEvent.h"

union SDL_Event;

namespace host::detail {

// How far one notch of a mouse wheel scrolls, in points: three lines of text, the desktop's usual
// step. A touchpad's or a smooth-scrolling wheel's fractions of a notch scroll that share of it.
inline constexpr double kPointsPerWheelNotch = 3 * 18.0;

// What one SDL event means to the host: a piece of input for the view tree, a change of the window,
// or nothing we use (both empty).
struct SdlTranslation {
    std::optional<InputEvent> input;
    std::optional<WindowEvent> window;
};

// Translates an SDL event. Mouse positions are taken as points: the window is created with its size
// in points, and SDL reports the mouse in window coordinates. Only the primary button acts as a
// finger; motion counts only while it is held. Pure; any thread.
SdlTranslation translateSdlEvent(const SDL_Event& event);

} // namespace host::detail
