#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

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

// A mask blurred before gives the result it gave then; any other mask (one pixel changed, another
// radius, other rows apart) is blurred afresh.
TEST(Blur, ReusingAnEarlierBlurGivesTheSameResult)
{
    std::mt19937 random(11);
    const int width = 23, height = 14, stride = 32;
    std::vector<std::uint8_t> mask(stride * height, 0);
    for (int y = 2; y < height - 2; ++y)
        for (int x = 3; x < width - 3; ++x)
            mask[y * stride + x] = static_cast<std::uint8_t>(random() % 256);
    auto blurred = [&](std::vector<std::uint8_t> pixels, int radius, bool reusing) {
        if (reusing)
            gfx::detail::boxBlurReusing(pixels.data(), width, height, stride, radius);
        else
            gfx::detail::boxBlur(pixels.data(), width, height, stride, radius);
        return pixels;
    };
    const auto reusedBefore = gfx::detail::reusedBlurCount();
    EXPECT_EQ(blurred(mask, 3, true), blurred(mask, 3, false));
    EXPECT_EQ(gfx::detail::reusedBlurCount(), reusedBefore);
    EXPECT_EQ(blurred(mask, 3, true), blurred(mask, 3, false));
    EXPECT_EQ(gfx::detail::reusedBlurCount(), reusedBefore + 1) << "the second blur of the mask is reused";

    auto changed = mask;
    changed[5 * stride + 7] ^= 0x40;
    EXPECT_EQ(blurred(changed, 3, true), blurred(changed, 3, false));
    EXPECT_EQ(blurred(mask, 2, true), blurred(mask, 2, false));
    EXPECT_EQ(gfx::detail::reusedBlurCount(), reusedBefore + 1);
    // Bytes between the rows are no part of the mask: they neither match nor get written.
    auto padded = mask;
    padded[width] = 0x77;
    auto result = blurred(padded, 3, true);
    EXPECT_EQ(result[width], 0x77);
    EXPECT_EQ(gfx::detail::reusedBlurCount(), reusedBefore + 2);
    result[width] = 0;
    EXPECT_EQ(result, blurred(mask, 3, false));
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
