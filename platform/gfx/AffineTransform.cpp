#include "platform/gfx/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace gfx {

AffineTransform AffineTransform::makeRotation(double angle)
{
    double cosine = std::cos(angle);
    double sine = std::sin(angle);
    return { cosine, sine, -sine, cosine, 0, 0 };
}

std::optional<AffineTransform> AffineTransform::inverted() const
{
    double determinant = a * d - b * c;
    if (determinant == 0 || !std::isfinite(determinant))
        return std::nullopt;
    double ia = d / determinant;
    double ib = -b / determinant;
    double ic = -c / determinant;
    double id = a / determinant;
    return AffineTransform { ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id) };
}

Rect AffineTransform::apply(const Rect& r) const
{
    Rect s = r.standardized();
    Point corners[] = { apply(s.origin), apply(Point { s.maxX(), s.minY() }), apply(Point { s.minX(), s.maxY() }),
        apply(Point { s.maxX(), s.maxY() }) };
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return Rect(left, top, right - left, bottom - top);
}

} // namespace gfx
