#pragma once

// Blurred shadow masks kept for drawing again. For gfx only.

#include <cstddef>
#include <string>
#include <string_view>

struct _cairo_surface;

namespace gfx::detail {

// The blurred masks of the shadows drawn last on this thread, each under a key that decides every one of its
// pixels: the shape drawn (as bytes), the transform from the shape to the mask's pixels, the mask's size and the
// blur radius. A shadow drawn again with an equal key takes its mask whole, without drawing or blurring it. The
// oldest masks go first when more than a few megabytes are kept.
// A8 image surfaces; a found mask stays valid until the next call on this thread.
_cairo_surface* findShadowMask(std::string_view key);
// Keeps `mask` (taking a reference of its own) under `key`.
void keepShadowMask(std::string key, _cairo_surface* mask);
// How many shadows on this thread took a kept mask (tests).
std::size_t reusedShadowMaskCount();

} // namespace gfx::detail
