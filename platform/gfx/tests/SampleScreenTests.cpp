#include <cmath>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/gfx/tests/PixelTesting.h"
#include "platform/gfx/tests/SampleScreen.h"

namespace {

using gfx::Color;
using gfx::Point;
using gfx::testing::colorNear;
using gfx::testing::SampleScreen;

Point onCircle(Point center, double radius, double angle)
{
    return { center.x + radius * std::cos(angle), center.y + radius * std::sin(angle) };
}

// Whether any pixel inside `rect` (points) is close to `color`.
bool anyPixel(const gfx::Bitmap& bitmap, const gfx::Rect& rect, Color color)
{
    for (double y = rect.minY(); y < rect.maxY(); y += 0.5)
        for (double x = rect.minX(); x < rect.maxX(); x += 0.5)
            if (colorNear(bitmap.colorAt({ x, y }), color, 0.03))
                return true;
    return false;
}

TEST(SampleScreen, RendersHeadlessAndLooksRight)
{
    gfx::Bitmap bitmap = gfx::Bitmap::withPointSize(SampleScreen::kSize, 2);
    SampleScreen screen;
    gfx::TextMetrics balance;
    {
        gfx::Context context(bitmap);
        balance = screen.draw(context);
    }
    auto file = base::testing::snapshotFolder() / "gfx-sample-screen.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(bitmap.writePNG(file).isOk()) << file;

    // The header's gradient runs from the accent at the top left to purple at the bottom right.
    EXPECT_TRUE(colorNear(bitmap.colorAt({ 1, 1 }), SampleScreen::kHeaderTop, 0.05));
    EXPECT_TRUE(colorNear(bitmap.colorAt({ 374, 110 }), SampleScreen::kHeaderBottom, 0.08));

    // Cards are white with rounded corners, cast a soft shadow below and none far away.
    EXPECT_TRUE(colorNear(bitmap.colorAt({ 330, 200 }), Color::white()));
    EXPECT_TRUE(colorNear(bitmap.colorAt({ 17, 291 }), SampleScreen::kBackground, 0.05)) << "rounded corner";
    Color belowCard = bitmap.colorAt({ 187, SampleScreen::kChartCard.maxY() + 3 });
    EXPECT_LT(belowCard.r, SampleScreen::kBackground.r - 0.03) << gfx::testing::describe(belowCard);
    EXPECT_TRUE(colorNear(bitmap.colorAt({ 187, 660 }), SampleScreen::kBackground, 0.01));

    // The amount shrank to fit its narrow label and was drawn in the accent colour.
    EXPECT_LT(balance.fontScale, 1);
    EXPECT_FALSE(balance.isTruncated);
    EXPECT_LE(balance.size.width, SampleScreen::kBalanceLabel.width());
    EXPECT_TRUE(anyPixel(bitmap, SampleScreen::kBalanceLabel, SampleScreen::kAccent));

    // The template icon is painted in the accent colour, in its own rect only.
    EXPECT_TRUE(anyPixel(bitmap, SampleScreen::kIcon, SampleScreen::kAccent));
    EXPECT_TRUE(
        colorNear(bitmap.colorAt({ SampleScreen::kIcon.minX() - 4, SampleScreen::kIcon.midY() }), Color::white()));

    // Each slice of the donut shows its colour through its middle; the hole shows the card.
    double ring = (SampleScreen::kDonutOuterRadius + SampleScreen::kDonutInnerRadius) / 2;
    for (int i = 0; i < 4; ++i) {
        double middle = SampleScreen::sliceMiddleAngle(i);
        // Off the label in the middle of the slice, towards its outer edge.
        Point p = onCircle(SampleScreen::kDonutCenter, ring + 18, middle + 0.15);
        EXPECT_TRUE(colorNear(bitmap.colorAt(p), SampleScreen::kSliceColors[i])) << "slice " << i;
    }
    EXPECT_TRUE(colorNear(bitmap.colorAt(onCircle(SampleScreen::kDonutCenter, 50, 0.3)), Color::white()));
    EXPECT_TRUE(colorNear(bitmap.colorAt(onCircle(SampleScreen::kDonutCenter, 125, 0.3)), Color::white()));
    // The first slice starts at the top and turns clockwise: just right of the top is slice 0, just left the last.
    EXPECT_TRUE(
        colorNear(bitmap.colorAt(onCircle(SampleScreen::kDonutCenter, 100, SampleScreen::kFirstSliceAngle + 0.1)),
            SampleScreen::kSliceColors[0]));
    EXPECT_TRUE(
        colorNear(bitmap.colorAt(onCircle(SampleScreen::kDonutCenter, 100, SampleScreen::kFirstSliceAngle - 0.1)),
            SampleScreen::kSliceColors[3]));
}

} // namespace
