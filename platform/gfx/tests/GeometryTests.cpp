#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;

::testing::AssertionResult rectWithinRounding(const Rect& a, const Rect& b)
{
    auto close = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    if (close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.width(), b.width()) && close(a.height(), b.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height()
                                         << ") is not (" << b.x() << ", " << b.y() << ", " << b.width() << ", "
                                         << b.height() << ")";
}

TEST(Rect, EdgesAndCentresOfNormalAndNegativeRects)
{
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.midX(), 25);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.minY(), 20);
    EXPECT_EQ(r.midY(), 40);
    EXPECT_EQ(r.maxY(), 60);

    // A negative size spans the same area, reached from the other corner.
    Rect flipped(40, 60, -30, -40);
    EXPECT_EQ(flipped.standardized(), r);
    EXPECT_EQ(flipped.minX(), 10);
    EXPECT_EQ(flipped.maxY(), 60);
    EXPECT_TRUE(flipped.contains(Point { 11, 21 }));
    EXPECT_EQ(flipped.intersection(Rect(0, 0, 20, 30)), Rect(10, 20, 10, 10));
}

TEST(Rect, ContainsIsHalfOpen)
{
    Rect r(0, 0, 10, 10);
    struct Case {
        Point point;
        bool inside;
    } cases[] = {
        { { 0, 0 }, true }, // top-left corner belongs
        { { 9.999, 9.999 }, true },
        { { 10, 5 }, false }, // right edge does not
        { { 5, 10 }, false }, // bottom edge does not
        { { -0.001, 5 }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    EXPECT_FALSE(Rect(5, 5, 0, 10).contains(Point { 5, 6 })) << "an empty rect contains nothing";
    EXPECT_TRUE(r.contains(Rect(2, 2, 8, 8)));
    EXPECT_FALSE(r.contains(Rect(2, 2, 9, 8)));
}

TEST(Rect, IntersectionAndUnion)
{
    struct Case {
        Rect a, b, intersection, unionRect;
        bool intersects;
    } cases[] = {
        { { 0, 0, 10, 10 }, { 5, 5, 10, 10 }, { 5, 5, 5, 5 }, { 0, 0, 15, 15 }, true },
        { { 0, 0, 10, 10 }, { 10, 0, 5, 5 }, {}, { 0, 0, 15, 10 }, false }, // touching edges share no area
        { { 0, 0, 10, 10 }, { 20, 20, 5, 5 }, {}, { 0, 0, 25, 25 }, false },
        { { 0, 0, 10, 10 }, { 2, 2, 0, 5 }, {}, { 0, 0, 10, 10 }, false }, // an empty rect adds nothing to a union
        { { 2, 3, 4, 5 }, { 2, 3, 4, 5 }, { 2, 3, 4, 5 }, { 2, 3, 4, 5 }, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        EXPECT_EQ(c.b.intersection(c.a), c.intersection);
        EXPECT_EQ(c.a.unionWith(c.b), c.unionRect);
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
    }
}

TEST(Rect, InsetOffsetAndIntegral)
{
    Rect r(10, 10, 100, 50);
    EXPECT_EQ(r.insetBy(5, 10), Rect(15, 20, 90, 30));
    EXPECT_EQ(r.insetBy(-5, -5), Rect(5, 5, 110, 60));
    EXPECT_EQ(r.inset({ 1, 2, 3, 4 }), Rect(12, 11, 94, 46));
    EXPECT_EQ(r.offsetBy(-10, 5), Rect(0, 15, 100, 50));
    EXPECT_EQ(Rect(0.5, 1.2, 10, 2.1).integral(), Rect(0, 1, 11, 3));
    EXPECT_EQ(Rect(-0.5, -0.5, 1, 1).integral(), Rect(-1, -1, 2, 2));
    EXPECT_TRUE(Rect(0, 0, 0, 5).isEmpty());
    EXPECT_FALSE(Rect(0, 0, -1, -1).isEmpty());
}

TEST(AffineTransform, StepsComposeInDrawingOrder)
{
    // translated(...).scaled(...) scales first and translates after, as nested drawing coordinates do.
    AffineTransform t = AffineTransform::identity().translated(10, 20).scaled(2, 3);
    EXPECT_EQ(t.apply(Point { 1, 1 }), (Point { 12, 23 }));
    // concat applies the receiver first.
    AffineTransform u = AffineTransform::makeScale(2, 3).concat(AffineTransform::makeTranslation(10, 20));
    EXPECT_EQ(u, t);

    AffineTransform quarter = AffineTransform::makeRotation(std::numbers::pi / 2);
    Point p = quarter.apply(Point { 1, 0 });
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12) << "a positive angle turns clockwise on screen (towards +y)";
    EXPECT_TRUE(rectWithinRounding(quarter.apply(Rect(0, 0, 10, 20)), Rect(-20, 0, 20, 10)));
}

TEST(AffineTransform, InverseUndoesAndSingularHasNone)
{
    AffineTransform t = AffineTransform::makeRotation(0.3).translated(5, -7).scaled(2, 0.5);
    auto inverse = t.inverted();
    ASSERT_TRUE(inverse);
    for (Point p : { Point { 0, 0 }, Point { 3, 4 }, Point { -100, 55.5 } }) {
        Point back = inverse->apply(t.apply(p));
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    EXPECT_FALSE(AffineTransform::makeScale(0, 1).inverted());
    EXPECT_FALSE((AffineTransform { 1, 2, 2, 4, 0, 0 }.inverted()));
}

} // namespace
