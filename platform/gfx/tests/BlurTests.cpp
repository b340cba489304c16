#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gfx/detail/Blur.h"

namespace {

// The obvious version: average every pixel's window directly, three times per direction.
std::vector<std::uint8_t> slowBlur(std::vector<std::uint8_t> pixels, int width, int height, int radius)
{
    auto at = [&](const std::vector<std::uint8_t>& v, int x, int y) {
        return x < 0 || x >= width || y < 0 || y >= height ? 0 : v[y * width + x];
    };
    int window = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<std::uint8_t> next(pixels.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += at(pixels, x + k, y);
                next[y * width + x] = static_cast<std::uint8_t>((sum + window / 2) / window);
            }
        pixels = next;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += at(pixels, x, y + k);
                next[y * width + x] = static_cast<std::uint8_t>((sum + window / 2) / window);
            }
        pixels = next;
    }
    return pixels;
}

TEST(Blur, MatchesTheDirectComputation)
{
    std::mt19937 random(7);
    for (int radius : { 0, 1, 2, 5 }) {
        for (auto [width, height] : { std::pair { 1, 1 }, std::pair { 3, 17 }, std::pair { 24, 9 } }) {
            std::vector<std::uint8_t> pixels(width * height);
            for (auto& p : pixels)
                p = random() % 2 ? 255 : static_cast<std::uint8_t>(random() % 256);
            std::vector<std::uint8_t> fast = pixels;
            gfx::detail::boxBlur(fast.data(), width, height, width, radius);
            EXPECT_EQ(fast, radius == 0 ? pixels : slowBlur(pixels, width, height, radius))
                << "radius " << radius << ", " << width << " x " << height;
        }
    }
}

TEST(Blur, RadiusFollowsTheStandardDeviation)
{
    EXPECT_EQ(gfx::detail::boxRadiusForSigma(0), 0);
    EXPECT_EQ(gfx::detail::boxRadiusForSigma(0.2), 1);
    // Three passes of radius r have variance r·(r+1): 2·3 = 6 ≈ 2.45², 5·6 = 30 ≈ 5.48².
    EXPECT_EQ(gfx::detail::boxRadiusForSigma(2.45), 2);
    EXPECT_EQ(gfx::detail::boxRadiusForSigma(5.48), 5);
}

} // namespace
