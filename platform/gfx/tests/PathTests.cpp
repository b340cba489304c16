#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/gfx/Path.h"

namespace {

using gfx::ArcDirection;
using gfx::FillRule;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

constexpr double kPi = std::numbers::pi;

::testing::AssertionResult rectNear(const Rect& a, const Rect& b, double tolerance = 1e-6)
{
    auto close = [&](double x, double y) { return std::abs(x - y) <= tolerance; };
    if (close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.width(), b.width()) && close(a.height(), b.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height()
                                         << ") is not (" << b.x() << ", " << b.y() << ", " << b.width() << ", "
                                         << b.height() << ")";
}

TEST(Path, ArcsTurnTheWayAskedAndSweepAtMostOnce)
{
    // Arcs of radius 10 around the origin. Clockwise means increasing angles: on screen (y down) that turns
    // from the right (0) through the bottom (π/2).
    struct Case {
        const char* name;
        double start, end;
        ArcDirection direction;
        Rect bounds;
        double endsAt; // the angle of the arc's last point
    } cases[] = {
        { "quarter clockwise: right to bottom", 0, kPi / 2, ArcDirection::Clockwise, { 0, 0, 10, 10 }, kPi / 2 },
        { "quarter counter-clockwise: right to top", 0, -kPi / 2, ArcDirection::CounterClockwise, { 0, -10, 10, 10 },
            -kPi / 2 },
        { "clockwise to a smaller angle goes the long way", 0, -kPi / 2, ArcDirection::Clockwise, { -10, -10, 20, 20 },
            -kPi / 2 },
        { "counter-clockwise to a larger angle goes the long way", 0, kPi / 2, ArcDirection::CounterClockwise,
            { -10, -10, 20, 20 }, kPi / 2 },
        { "half circle through the top", kPi, 2 * kPi, ArcDirection::Clockwise, { -10, -10, 20, 10 }, 0 },
        { "half circle through the bottom", kPi, 2 * kPi, ArcDirection::CounterClockwise, { -10, 0, 20, 10 }, 0 },
        { "full circle", 0, 2 * kPi, ArcDirection::Clockwise, { -10, -10, 20, 20 }, 0 },
        { "more than a full circle is one circle", 0, 7 * kPi, ArcDirection::Clockwise, { -10, -10, 20, 20 }, 0 },
        { "equal angles sweep nothing", 1, 1, ArcDirection::Clockwise, { 10 * std::cos(1), 10 * std::sin(1), 0, 0 },
            1 },
    };
    for (const auto& c : cases) {
        Path path;
        path.addArc({ 0, 0 }, 10, c.start, c.end, c.direction);
        EXPECT_TRUE(rectNear(path.boundingBox(), c.bounds, 0.01)) << c.name;
        auto end = path.currentPoint();
        ASSERT_TRUE(end) << c.name;
        EXPECT_NEAR(end->x, 10 * std::cos(c.endsAt), 1e-9) << c.name;
        EXPECT_NEAR(end->y, 10 * std::sin(c.endsAt), 1e-9) << c.name;
    }
}

TEST(Path, ArcStaysOnItsCircle)
{
    Path path;
    path.addArc({ 50, 50 }, 40, 0.2, 4.0, ArcDirection::Clockwise);
    // Sample the flattened outline through hit-testing: points just inside and outside the radius along the
    // arc's middle angle.
    path.lineTo({ 50, 50 });
    path.close();
    double middle = 2.1;
    EXPECT_TRUE(path.contains({ 50 + 39.5 * std::cos(middle), 50 + 39.5 * std::sin(middle) }));
    EXPECT_FALSE(path.contains({ 50 + 40.5 * std::cos(middle), 50 + 40.5 * std::sin(middle) }));
    EXPECT_FALSE(path.contains({ 50 + 20 * std::cos(5.0), 50 + 20 * std::sin(5.0) })) << "outside the sweep";
}

TEST(Path, BoundingBoxFollowsCurvesNotControlPoints)
{
    Path quad;
    quad.moveTo({ 0, 0 });
    quad.quadTo({ 50, 100 }, { 100, 0 }); // peaks at y 50
    EXPECT_TRUE(rectNear(quad.boundingBox(), Rect(0, 0, 100, 50)));

    Path cubic;
    cubic.moveTo({ 0, 0 });
    cubic.cubicTo({ 0, 100 }, { 100, 100 }, { 100, 0 }); // peaks at y 75
    EXPECT_TRUE(rectNear(cubic.boundingBox(), Rect(0, 0, 100, 75)));

    EXPECT_TRUE(rectNear(Path::oval(Rect(10, 20, 30, 40)).boundingBox(), Rect(10, 20, 30, 40)));
    EXPECT_EQ(Path().boundingBox(), Rect());
}

TEST(Path, RoundedRectCornersAreCutAndRadiiClamped)
{
    Path card = Path::roundedRect(Rect(0, 0, 100, 60), gfx::CornerRadii { 20, 0, 20, 0 });
    EXPECT_TRUE(rectNear(card.boundingBox(), Rect(0, 0, 100, 60)));
    EXPECT_FALSE(card.contains({ 2, 2 })) << "rounded top-left corner";
    EXPECT_TRUE(card.contains({ 99, 1 })) << "square top-right corner";
    EXPECT_FALSE(card.contains({ 98, 58 })) << "rounded bottom-right corner";
    EXPECT_TRUE(card.contains({ 1, 59 })) << "square bottom-left corner";

    // A radius larger than half the short side makes a pill, never a bow tie.
    Path pill = Path::roundedRect(Rect(0, 0, 100, 20), 50);
    EXPECT_TRUE(rectNear(pill.boundingBox(), Rect(0, 0, 100, 20)));
    EXPECT_TRUE(pill.contains({ 50, 10 }));
    EXPECT_TRUE(pill.contains({ 1, 10 }));
    EXPECT_FALSE(pill.contains({ 1, 2 }));
}

TEST(Path, ContainsFollowsTheFillRule)
{
    // Two circles drawn the same way round: the inner one is filled under non-zero and a hole under even-odd.
    Path sameWay;
    sameWay.addOval(Rect(0, 0, 100, 100));
    sameWay.addOval(Rect(25, 25, 50, 50));
    EXPECT_TRUE(sameWay.contains({ 50, 50 }, FillRule::NonZero));
    EXPECT_FALSE(sameWay.contains({ 50, 50 }, FillRule::EvenOdd));
    EXPECT_TRUE(sameWay.contains({ 10, 50 }, FillRule::EvenOdd));

    // A donut slice built the way a chart builds one: outer arc, then the inner arc back the other way.
    Path ring;
    ring.addArc({ 50, 50 }, 50, 0, kPi / 2, ArcDirection::Clockwise);
    ring.addArc({ 50, 50 }, 30, kPi / 2, 0, ArcDirection::CounterClockwise);
    ring.close();
    EXPECT_TRUE(ring.contains({ 50 + 40 * std::cos(kPi / 4), 50 + 40 * std::sin(kPi / 4) }));
    EXPECT_FALSE(ring.contains({ 50 + 20 * std::cos(kPi / 4), 50 + 20 * std::sin(kPi / 4) }));
    EXPECT_FALSE(ring.contains({ 50 + 40 * std::cos(kPi), 50 + 40 * std::sin(kPi) }));

    // An open subpath counts as closed.
    Path triangle;
    triangle.moveTo({ 0, 0 });
    triangle.lineTo({ 10, 0 });
    triangle.lineTo({ 0, 10 });
    EXPECT_TRUE(triangle.contains({ 2, 2 }));
    EXPECT_FALSE(triangle.contains({ 8, 8 }));
}

TEST(Path, CurrentPointAndTransforms)
{
    Path path;
    EXPECT_FALSE(path.currentPoint());
    path.lineTo({ 5, 5 }); // with no current point a line starts the subpath
    EXPECT_EQ(path.elements().front().verb, Path::Verb::MoveTo);
    path.lineTo({ 10, 5 });
    path.close();
    EXPECT_EQ(path.currentPoint(), (Point { 5, 5 }));

    Path moved = Path::rect(Rect(0, 0, 10, 10)).transformed(gfx::AffineTransform::makeTranslation(5, 6).scaled(2, 2));
    EXPECT_TRUE(rectNear(moved.boundingBox(), Rect(5, 6, 20, 20)));
    EXPECT_TRUE(moved.contains({ 24, 25 }));
}

} // namespace
