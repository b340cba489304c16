#include "platform/gfx/detail/Blur.h"

#include <cmath>
#include <vector>

namespace gfx::detail {
namespace {

    // One box pass over `count` values `step` apart, through `scratch`; outside values are 0.
    void boxPass(std::uint8_t* values, int count, int step, int radius, std::vector<std::uint8_t>& scratch)
    {
        for (int i = 0; i < count; ++i)
            scratch[i] = values[i * step];
        int window = 2 * radius + 1;
        int sum = 0;
        for (int i = 0; i < std::min(radius, count); ++i)
            sum += scratch[i];
        for (int i = 0; i < count; ++i) {
            int entering = i + radius;
            int leaving = i - radius - 1;
            if (entering < count)
                sum += scratch[entering];
            if (leaving >= 0)
                sum -= scratch[leaving];
            values[i * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
        }
    }

} // namespace

void boxBlur(std::uint8_t* pixels, int width, int height, int stride, int radius)
{
    if (radius <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<std::uint8_t> scratch(std::max(width, height));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxPass(pixels + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            boxPass(pixels + x, height, stride, radius, scratch);
    }
}

int boxRadiusForSigma(double sigma)
{
    if (!(sigma > 0))
        return 0;
    // Three passes of a box of radius r have variance r·(r+1).
    return std::max(1, static_cast<int>(std::lround((std::sqrt(1 + 4 * sigma * sigma) - 1) / 2)));
}

} // namespace gfx::detail
