#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/tests/PixelTesting.h"

namespace {

using gfx::Bitmap;
using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
using gfx::Rect;
using gfx::testing::colorNear;

TEST(Context, FillsInPointsAtTheBitmapScale)
{
    Bitmap bitmap = Bitmap::withPointSize({ 20, 10 }, 2);
    EXPECT_EQ(bitmap.pixelWidth(), 40);
    EXPECT_EQ(bitmap.pixelHeight(), 20);
    {
        Context context(bitmap);
        context.fillRect(Rect(5, 0, 5, 10), Color::red());
    }
    // Points 5..10 are pixels 10..20.
    EXPECT_TRUE(colorNear(bitmap.pixel(9, 5), Color::clear()));
    EXPECT_TRUE(colorNear(bitmap.pixel(10, 5), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(19, 5), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(20, 5), Color::clear()));
    EXPECT_TRUE(colorNear(bitmap.colorAt({ 7, 9.9 }), Color::red()));
}

TEST(Context, BlendsTranslucentColoursAndGlobalAlpha)
{
    Bitmap bitmap(10, 10);
    bitmap.fill(Color::white());
    Context context(bitmap);
    context.fillRect(Rect(0, 0, 5, 10), Color::blue().withAlpha(0.5));
    {
        Context::SavedState saved(context);
        context.setAlpha(0.5);
        context.setAlpha(0.5); // alphas multiply
        EXPECT_DOUBLE_EQ(context.alpha(), 0.25);
        context.fillRect(Rect(5, 0, 5, 10), Color::black());
    }
    EXPECT_DOUBLE_EQ(context.alpha(), 1);
    EXPECT_TRUE(colorNear(bitmap.pixel(2, 5), Color::rgb(0.5, 0.5, 1)));
    EXPECT_TRUE(colorNear(bitmap.pixel(7, 5), Color::withWhite(0.75)));
}

TEST(Context, StrokesWithWidthDashesAndCaps)
{
    Bitmap bitmap(40, 20);
    {
        Context context(bitmap);
        Path line;
        line.moveTo({ 0, 5 });
        line.lineTo({ 40, 5 });
        gfx::StrokeStyle dashed;
        dashed.lineWidth = 4;
        dashed.dashes = { 5, 5 };
        context.strokePath(line, Color::green(), dashed);

        Path stub;
        stub.moveTo({ 10, 15 });
        stub.lineTo({ 20, 15 });
        gfx::StrokeStyle roundCaps;
        roundCaps.lineWidth = 6;
        roundCaps.cap = gfx::LineCap::Round;
        context.strokePath(stub, Color::red(), roundCaps);
    }
    // The 4-point line covers y 3..7; the dashes alternate every 5 points.
    EXPECT_TRUE(colorNear(bitmap.pixel(2, 4), Color::green()));
    EXPECT_TRUE(colorNear(bitmap.pixel(2, 1), Color::clear()));
    EXPECT_TRUE(colorNear(bitmap.pixel(7, 4), Color::clear())) << "gap between dashes";
    EXPECT_TRUE(colorNear(bitmap.pixel(12, 4), Color::green()));
    // Round caps reach 3 points beyond each end of the stub.
    EXPECT_TRUE(colorNear(bitmap.pixel(8, 15), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(21, 15), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(24, 15), Color::clear()));
}

TEST(Context, ClipsAndRestoresTheClip)
{
    Bitmap bitmap(20, 20);
    Context context(bitmap);
    {
        Context::SavedState saved(context);
        context.clipToRect(Rect(0, 0, 10, 20));
        context.clipToPath(Path::oval(Rect(0, 0, 20, 20)));
        EXPECT_EQ(context.clipBounds(), Rect(0, 0, 10, 20));
        context.fillRect(Rect(0, 0, 20, 20), Color::red());
    }
    EXPECT_TRUE(colorNear(bitmap.pixel(8, 10), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(12, 10), Color::clear())) << "outside the rect clip";
    EXPECT_TRUE(colorNear(bitmap.pixel(1, 1), Color::clear())) << "outside the oval clip";
    context.fillRect(Rect(15, 15, 5, 5), Color::blue());
    EXPECT_TRUE(colorNear(bitmap.pixel(17, 17), Color::blue())) << "the clip ended with the saved state";
}

TEST(Context, TransformsNestAndSingularOnesDrawNothing)
{
    Bitmap bitmap(40, 40);
    Context context(bitmap);
    {
        Context::SavedState saved(context);
        context.translate(20, 20);
        context.rotate(std::numbers::pi / 2);
        context.scaleBy(2, 1);
        // (0..5, 0..2) → scaled (0..10, 0..2) → turned to (-2..0, 0..10) → moved to (18..20, 20..30).
        context.fillRect(Rect(0, 0, 5, 2), Color::red());
        gfx::Point mapped = context.transform().apply(Point { 5, 0 });
        EXPECT_NEAR(mapped.x, 20, 1e-9);
        EXPECT_NEAR(mapped.y, 30, 1e-9);
    }
    EXPECT_TRUE(colorNear(bitmap.pixel(19, 25), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(25, 21), Color::clear()));
    EXPECT_TRUE(context.transform().isIdentity());

    {
        Context::SavedState saved(context);
        context.scaleBy(0, 1);
        context.fillRect(Rect(0, 0, 40, 40), Color::blue());
    }
    EXPECT_TRUE(colorNear(bitmap.pixel(5, 5), Color::clear()));
    context.fillRect(Rect(0, 0, 10, 10), Color::green());
    EXPECT_TRUE(colorNear(bitmap.pixel(5, 5), Color::green())) << "drawing works again after restore";
}

TEST(Context, LinearAndRadialGradients)
{
    Bitmap bitmap(101, 40);
    Context context(bitmap);
    {
        Context::SavedState saved(context);
        context.clipToRect(Rect(0, 0, 101, 20));
        context.drawLinearGradient(gfx::Gradient::between(Color::red(), Color::blue()), { 0, 0 }, { 100, 0 });
    }
    EXPECT_TRUE(colorNear(bitmap.pixel(0, 10), Color::rgb(1, 0, 0), 0.02));
    EXPECT_TRUE(colorNear(bitmap.pixel(50, 10), Color::rgb(0.5, 0, 0.5), 0.02));
    EXPECT_TRUE(colorNear(bitmap.pixel(100, 10), Color::rgb(0, 0, 1), 0.02));
    EXPECT_TRUE(colorNear(bitmap.pixel(50, 25), Color::clear())) << "the gradient stays within the clip";

    {
        Context::SavedState saved(context);
        context.clipToRect(Rect(0, 20, 40, 20));
        gfx::Gradient gradient { { { 0, Color::white() }, { 1, Color::black() } } };
        context.drawRadialGradient(gradient, { 20, 30 }, 0, { 20, 30 }, 10);
    }
    EXPECT_TRUE(colorNear(bitmap.pixel(20, 30), Color::white(), 0.08));
    EXPECT_TRUE(colorNear(bitmap.pixel(25, 30), Color::withWhite(0.5), 0.08));
    EXPECT_TRUE(colorNear(bitmap.pixel(39, 39), Color::black())) << "beyond the last circle the end colour goes on";
}

TEST(Context, ShadowsAreOffsetAndBlurred)
{
    Bitmap bitmap(60, 60);
    bitmap.fill(Color::white());
    Context context(bitmap);
    {
        Context::SavedState saved(context);
        context.setShadow({ Color::black(), { 0, 10 }, 0, 0.5 }); // hard shadow, half opacity
        context.fillRect(Rect(10, 5, 10, 10), Color::red());
        context.setShadow({ Color::black(), { 0, 0 }, 8, 1 });
        context.fillRect(Rect(35, 20, 10, 20), Color::blue());
    }
    // Hard shadow: exactly the square moved down by 10, at half strength, under the shape itself.
    EXPECT_TRUE(colorNear(bitmap.pixel(15, 10), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(15, 20), Color::withWhite(0.5)));
    EXPECT_TRUE(colorNear(bitmap.pixel(15, 26), Color::white()));
    // Blurred shadow: dark next to the shape, fading with distance, gone far away.
    Color near = bitmap.pixel(46, 30), farther = bitmap.pixel(49, 30), away = bitmap.pixel(58, 30);
    EXPECT_LT(near.r, 0.8) << gfx::testing::describe(near);
    EXPECT_GT(farther.r, near.r) << gfx::testing::describe(farther);
    EXPECT_LT(farther.r, 0.995) << gfx::testing::describe(farther);
    EXPECT_TRUE(colorNear(away, Color::white(), 0.01));
    EXPECT_TRUE(colorNear(bitmap.pixel(40, 30), Color::blue())) << "the shape covers its own shadow";
    // Shadows end with the saved state.
    context.fillRect(Rect(0, 50, 5, 5), Color::green());
    EXPECT_TRUE(colorNear(bitmap.pixel(2, 57), Color::white()));
}

TEST(Context, DrawsImagesScaledAndTemplatesTinted)
{
    // A 2 × 2 image: red, green / blue, clear.
    Bitmap image(2, 2);
    {
        Context context(image);
        context.fillRect(Rect(0, 0, 1, 1), Color::red());
        context.fillRect(Rect(1, 0, 1, 1), Color::green());
        context.fillRect(Rect(0, 1, 1, 1), Color::blue());
    }
    Bitmap bitmap(40, 20);
    {
        Context context(bitmap);
        context.drawImage(image, Rect(0, 0, 20, 20));
        context.drawTemplateImage(image, Rect(20, 0, 20, 20), Color::fromRGBA8(255, 128, 0));
    }
    EXPECT_TRUE(colorNear(bitmap.pixel(2, 2), Color::red()));
    EXPECT_TRUE(colorNear(bitmap.pixel(17, 2), Color::green()));
    EXPECT_TRUE(colorNear(bitmap.pixel(2, 17), Color::blue()));
    EXPECT_TRUE(colorNear(bitmap.pixel(17, 17), Color::clear()));
    // The template keeps the image's shape, in the tint.
    EXPECT_TRUE(colorNear(bitmap.pixel(22, 2), Color::fromRGBA8(255, 128, 0)));
    EXPECT_TRUE(colorNear(bitmap.pixel(22, 17), Color::fromRGBA8(255, 128, 0)));
    EXPECT_TRUE(colorNear(bitmap.pixel(37, 17), Color::clear()));
}

TEST(Bitmap, PngRoundTripAndUnreadableFiles)
{
    Bitmap bitmap(8, 4, 2);
    {
        Context context(bitmap);
        context.fillRect(Rect(0, 0, 2, 2), Color::fromRGBA8(10, 200, 30));
        context.fillRect(Rect(2, 0, 2, 2), Color::fromRGBA8(255, 0, 0, 128));
    }
    auto path = base::testing::testHome() / "round.png";
    ASSERT_TRUE(bitmap.writePNG(path).isOk());
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
    auto loaded = Bitmap::loadPNG(path, 2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelWidth(), 8);
    EXPECT_EQ(loaded->size(), (gfx::Size { 4, 2 }));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(loaded->row(y)[x], bitmap.row(y)[x]) << x << ", " << y;

    std::ofstream(base::testing::testHome() / "broken.png") << "not a png";
    EXPECT_FALSE(Bitmap::loadPNG(base::testing::testHome() / "broken.png"));
    EXPECT_FALSE(Bitmap::loadPNG(base::testing::testHome() / "missing.png"));
    EXPECT_FALSE(bitmap.writePNG(base::testing::testHome() / "no-such-folder" / "x.png").isOk());
}

TEST(Bitmap, DrawsIntoBorrowedMemory)
{
    // As a window's back buffer is used: rows wider than the picture, pixels owned by the caller.
    std::vector<std::uint32_t> pixels(16 * 4, 0);
    {
        Bitmap borrowed = Bitmap::wrap(pixels.data(), 10, 4, 16 * 4, 1);
        Context context(borrowed);
        context.fillRect(Rect(0, 0, 20, 2), Color::blue());
    }
    EXPECT_EQ(pixels[0], 0xff0000ffu);
    EXPECT_EQ(pixels[9], 0xff0000ffu);
    EXPECT_EQ(pixels[10], 0u) << "nothing is drawn past the picture's width";
    EXPECT_EQ(pixels[16 * 2], 0u);
}

} // namespace
