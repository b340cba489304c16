#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/Region.h"

namespace {

using gfx::Rect;
using gfx::Region;

// The region's rectangles as "x,y wxh; ..." in the order they are kept.
std::string regionText(const Region& region)
{
    std::string text;
    for (const Rect& rect : region.rects()) {
        if (!text.empty())
            text += "; ";
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%g,%g %gx%g", rect.x(), rect.y(), rect.width(), rect.height());
        text += buffer;
    }
    return text;
}

TEST(Region, KeepsFewRectanglesAndNeverLessThanWasAdded)
{
    struct Case {
        const char* name;
        std::vector<Rect> added;
        const char* expected;
    };
    const Case cases[] = {
        { "empty rectangles add nothing", { Rect(5, 5, 0, 10), Rect(1, 1, 10, 0) }, "" },
        { "one inside another adds nothing", { Rect(0, 0, 100, 100), Rect(10, 10, 5, 5) }, "0,0 100x100" },
        { "a larger one replaces those it holds", { Rect(10, 10, 5, 5), Rect(30, 30, 5, 5), Rect(0, 0, 100, 100) },
            "0,0 100x100" },
        { "neighbours sharing an edge become one", { Rect(0, 0, 10, 20), Rect(10, 0, 10, 20) }, "0,0 20x20" },
        { "joined ones join further", { Rect(0, 0, 10, 10), Rect(20, 0, 10, 10), Rect(10, 0, 10, 10) }, "0,0 30x10" },
        { "apart ones stay apart", { Rect(0, 0, 10, 10), Rect(50, 50, 10, 10) }, "0,0 10x10; 50,50 10x10" },
        { "overlapping ones that waste room stay apart", { Rect(0, 0, 20, 20), Rect(10, 10, 20, 20) },
            "0,0 20x20; 10,10 20x20" },
        { "negative sizes are standardized", { Rect(10, 10, -10, -10) }, "0,0 10x10" },
    };
    for (const auto& c : cases) {
        Region region;
        for (const Rect& rect : c.added)
            region.add(rect);
        EXPECT_EQ(regionText(region), c.expected) << c.name;
        for (const Rect& rect : c.added)
            EXPECT_TRUE(region.contains(rect)) << c.name;
    }
}

TEST(Region, PastItsLimitJoinsThePairThatWastesLeast)
{
    Region region;
    // A row of squares two points apart, and one far away.
    for (int i = 0; i < int(Region::kMaximumRects); ++i)
        region.add(Rect(i * 12, 0, 10, 10));
    region.add(Rect(1000, 1000, 10, 10));
    EXPECT_EQ(region.rects().size(), Region::kMaximumRects);
    for (int i = 0; i < int(Region::kMaximumRects); ++i)
        EXPECT_TRUE(region.contains(Rect(i * 12, 0, 10, 10))) << i;
    EXPECT_TRUE(region.contains(Rect(1000, 1000, 10, 10)));
    // The far square kept to itself: joining it would have wasted far more than two squares did.
    EXPECT_FALSE(region.contains(Rect(500, 500, 1, 1)));
    EXPECT_EQ(region.bounds(), Rect(0, 0, 1010, 1010));
}

TEST(Region, AnswersWhatItCoversAndReachesOnThePixelGrid)
{
    Region region;
    region.add(Rect(0, 0, 10, 10));
    region.add(Rect(0, 10, 5, 10)); // an L: the box of the two is not covered
    EXPECT_TRUE(region.contains(Rect(0, 0, 5, 20)));
    EXPECT_TRUE(region.contains(Rect(2, 5, 6, 10)) == false);
    EXPECT_TRUE(region.intersects(Rect(4, 19, 10, 10)));
    EXPECT_FALSE(region.intersects(Rect(5, 10, 10, 10))) << "touching edges do not count";
    EXPECT_TRUE(region.contains(Rect())) << "an empty rectangle lies in any region";

    // Points to pixels: grown to whole pixels and cut to the limit.
    Region points(Rect(0.25, 1.5, 10, 3.2));
    EXPECT_EQ(regionText(points.pixelsAt(2, Rect(0, 0, 100, 100))), "0,3 21x7");
    EXPECT_EQ(regionText(points.pixelsAt(2, Rect(0, 0, 10, 5))), "0,3 10x2");
    EXPECT_EQ(regionText(points.pixelsAt(2, Rect(50, 50, 10, 10))), "");
}

// Subtraction and intersection against the slow obvious answer: every cell of a small grid lies in
// the result exactly when it lies in both, or in the first and not the second. Few enough
// rectangles that no join past kMaximumRects grows the result.
TEST(Region, SubtractsAndIntersectsCellForCell)
{
    std::mt19937 random(75);
    auto someRect = [&] {
        std::uniform_int_distribution<int> at(0, 20), size(0, 12);
        return Rect(at(random), at(random), size(random), size(random));
    };
    auto inside = [](const Region& region, double x, double y) { return region.intersects(Rect(x, y, 1, 1)); };
    for (int round = 0; round < 400; ++round) {
        Region region, other;
        for (int i = 0; i < 3; ++i) {
            region.add(someRect());
            other.add(someRect());
        }
        Rect cut = someRect();
        Region rest = region.minus(cut);
        Region common = region.intersection(other);
        for (int y = -1; y < 33; ++y) {
            for (int x = -1; x < 33; ++x) {
                bool inRegion = inside(region, x, y);
                ASSERT_EQ(inside(rest, x, y), inRegion && !cut.intersects(Rect(x, y, 1, 1)))
                    << regionText(region) << " minus " << regionText(Region(cut)) << " at " << x << "," << y;
                ASSERT_EQ(inside(common, x, y), inRegion && inside(other, x, y))
                    << regionText(region) << " and " << regionText(other) << " at " << x << "," << y;
            }
        }
    }
}

TEST(Region, WholePixelsInsideAnAreaAndBackInPoints)
{
    struct Case {
        const char* name;
        Rect area;
        double scale;
        Rect pixels;
    };
    const Case cases[] = {
        { "on the grid", Rect(1, 2, 3, 4), 2, Rect(2, 4, 6, 8) },
        { "edges inside a pixel give it up", Rect(0.3, 0.3, 2.4, 1.4), 2, Rect(1, 1, 4, 2) },
        { "an edge a rounding error off counts as on it", Rect(1 - 1e-9, 0, 2 + 2e-9, 1), 1, Rect(1, 0, 2, 1) },
        { "narrower than a pixel holds none", Rect(0.2, 0, 0.6, 5), 1, Rect() },
    };
    for (const auto& c : cases) {
        Rect pixels = Region::wholePixelsInside(c.area, c.scale);
        EXPECT_EQ(pixels, c.pixels) << c.name;
        EXPECT_TRUE(Region(c.area).pixelsAt(c.scale, Rect(-100, -100, 200, 200)).contains(pixels)) << c.name;
    }
    EXPECT_EQ(regionText(Region(Rect(2, 4, 6, 8)).pointsAt(2)), "1,2 3x4");
}

} // namespace
