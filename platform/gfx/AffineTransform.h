#pragma once

#include <optional>

#include "platform/gfx/Geometry.h"

namespace gfx {

// A 2-D affine transform that maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty). Angles are in radians; because
// the y axis points down, a positive angle turns clockwise as seen on screen. Any thread.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform makeTranslation(double dx, double dy) { return { 1, 0, 0, 1, dx, dy }; }
    static constexpr AffineTransform makeScale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static AffineTransform makeRotation(double angle);

    constexpr bool isIdentity() const { return *this == AffineTransform {}; }

    // `concat(t)` applies this transform first and then `t`.
    constexpr AffineTransform concat(const AffineTransform& t) const
    {
        return { a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx,
            tx * t.b + ty * t.d + t.ty };
    }
    // These apply the new step first and this transform after it, as drawing contexts do.
    constexpr AffineTransform translated(double dx, double dy) const { return makeTranslation(dx, dy).concat(*this); }
    constexpr AffineTransform scaled(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform rotated(double angle) const { return makeRotation(angle).concat(*this); }

    // The inverse, or nothing when the transform is singular (it flattens the plane to a line or a point).
    std::optional<AffineTransform> inverted() const;

    constexpr Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    constexpr Size apply(Size s) const { return { a * s.width + c * s.height, b * s.width + d * s.height }; }
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;

    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace gfx
