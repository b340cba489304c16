#pragma once

// Box blur of an 8-bit alpha mask, for drop shadows. For gfx only.

#include <cstddef>
#include <cstdint>

namespace gfx::detail {

// Blurs the `width` × `height` mask in place with three passes of a box of 2·radius+1 pixels in each direction,
// which comes close to a Gaussian of standard deviation sqrt(radius·(radius+1)). Pixels outside the mask count
// as 0. Rows are `stride` bytes apart. A radius of 0 leaves the mask as it is.
void boxBlur(std::uint8_t* pixels, int width, int height, int stride, int radius);

// The same blur, with the result taken from the masks blurred last on this thread when one had exactly these
// pixels, size and radius (a screen draws the same shadow many times over).
void boxBlurReusing(std::uint8_t* pixels, int width, int height, int stride, int radius);
// How many blurs on this thread were taken from an earlier one (tests).
std::size_t reusedBlurCount();

// The box radius in pixels that approximates a Gaussian of standard deviation `sigma` pixels.
int boxRadiusForSigma(double sigma);

} // namespace gfx::detail
