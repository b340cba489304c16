#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PixelPool.h"
#include "platform/gfx/ShadowMask.h"

// Pictures made and dropped again and again (a screen opened and closed) take the memory of the
// ones that went, cleared, instead of pages new to the program.

namespace {

using gfx::Bitmap;
using gfx::Color;
using gfx::PixelPool;

// How many pixels of the bitmap are not transparent.
int paintedPixels(const Bitmap& bitmap)
{
    int painted = 0;
    for (int y = 0; y < bitmap.pixelHeight(); ++y) {
        for (int x = 0; x < bitmap.pixelWidth(); ++x)
            painted += bitmap.row(y)[x] != 0 ? 1 : 0;
    }
    return painted;
}

// A bitmap of the pool with every pixel painted, the way a kept picture goes.
void makeAndDropPainted(int width, int height)
{
    auto bitmap = PixelPool::bitmap(width, height, 2);
    bitmap.fill(Color::red());
    ASSERT_EQ(paintedPixels(bitmap), width * height);
}

// The shadow of a card drawn into a picture, painted onto white.
Bitmap shadowOfCard(double x)
{
    auto picture = PixelPool::bitmap(120, 80, 2);
    {
        gfx::Context context(picture);
        context.fillPath(gfx::Path::roundedRect(gfx::Rect(x, 8, 30, 20), 4), Color::white());
    }
    gfx::ShadowMask mask(picture, { Color::black(), { 0, 2 }, 4, 0.5 });
    Bitmap shown(160, 120, 2);
    shown.fill(Color::white());
    gfx::Context context(shown);
    mask.paintAtPixel(context, { 20, 20 }, 1);
    return shown;
}

} // namespace

TEST(PixelPool, ABitmapOfASizeMadeBeforeTakesItsMemoryCleared)
{
    makeAndDropPainted(64, 48);
    auto before = PixelPool::counts();
    auto again = PixelPool::bitmap(64, 48, 2);
    auto after = PixelPool::counts();
    EXPECT_EQ(after.blocksMade, before.blocksMade) << "the memory of the bitmap that went is taken again";
    EXPECT_EQ(after.blocksReused, before.blocksReused + 1);
    EXPECT_EQ(paintedPixels(again), 0) << "a bitmap of the pool starts transparent, as any bitmap does";
    EXPECT_EQ(again.scale(), 2);
    EXPECT_EQ(again.pixelWidth(), 64);

    // Another size in bytes takes memory of its own, while one of the same bytes takes the kept block.
    before = PixelPool::counts();
    auto other = PixelPool::bitmap(64, 49, 2);
    EXPECT_EQ(PixelPool::counts().blocksMade, before.blocksMade + 1);
}

TEST(PixelPool, ABitmapThatGoesOnAnotherThreadComesBack)
{
    std::optional<Bitmap> bitmap = PixelPool::bitmap(40, 30, 1);
    std::thread([&] { bitmap.reset(); }).join();
    auto before = PixelPool::counts();
    auto again = PixelPool::bitmap(40, 30, 1);
    EXPECT_EQ(PixelPool::counts().blocksMade, before.blocksMade);
    EXPECT_EQ(PixelPool::counts().blocksReused, before.blocksReused + 1);
}

TEST(PixelPool, KeepsNoMoreThanItsBound)
{
    // Blocks of a megabyte or more (a picture of a whole screen), more than the bound in all.
    std::vector<Bitmap> held;
    std::size_t bytes = 0;
    for (int size = 0; bytes <= 2 * PixelPool::kKeptBytes; ++size) {
        held.push_back(PixelPool::bitmap(512 + size, 512, 1));
        bytes += std::size_t(held.back().stride()) * 512;
    }
    held.clear();
    EXPECT_LE(PixelPool::keptBytes(), PixelPool::kKeptBytes);
    EXPECT_GT(PixelPool::keptBytes(), PixelPool::kKeptBytes / 2) << "the most recent blocks are kept";

    // A block larger than the bound is never kept.
    auto before = PixelPool::counts();
    const int side = 2600; // 2600 × 2600 × 4 bytes: past 24 MB
    ASSERT_GT(std::size_t(side) * side * 4, PixelPool::kKeptBytes);
    {
        auto huge = PixelPool::bitmap(side, side, 1);
    }
    EXPECT_LE(PixelPool::keptBytes(), PixelPool::kKeptBytes);
    auto again = PixelPool::bitmap(side, side, 1);
    EXPECT_EQ(PixelPool::counts().blocksMade, before.blocksMade + 2);
}

// A shadow's mask lies in memory of the pool too: a mask blurred in the memory of another that went
// is the mask blurred afresh.
TEST(PixelPool, AShadowMaskInMemoryOfAnotherIsTheSameMask)
{
    auto first = shadowOfCard(10);
    (void)shadowOfCard(70); // another card's mask, of the same size, goes back to the pool
    auto before = PixelPool::counts();
    auto again = shadowOfCard(10);
    EXPECT_EQ(PixelPool::counts().blocksMade, before.blocksMade) << "the picture and its mask took kept memory";
    EXPECT_GE(PixelPool::counts().blocksReused, before.blocksReused + 2);
    ASSERT_EQ(again.stride(), first.stride());
    for (int y = 0; y < first.pixelHeight(); ++y) {
        for (int x = 0; x < first.pixelWidth(); ++x)
            ASSERT_EQ(again.row(y)[x], first.row(y)[x]) << "pixel " << x << "," << y;
    }
}
