#pragma once

// Image surfaces in blocks of the PixelPool. For gfx only.

struct _cairo_surface;

namespace gfx::detail {

// A cleared A8 image surface of `width` × `height` pixels whose memory is a block of the
// PixelPool; the block goes back to the pool when the surface is destroyed. Requires: width and
// height > 0.
_cairo_surface* pooledAlphaSurface(int width, int height);

} // namespace gfx::detail
