#pragma once

// Plain geometry values in points, with the y axis pointing down (0,0 is the top-left corner).
// All of them are small regular values: cheap to copy, compared member by member. Any thread.

#include <algorithm>
#include <cmath>
#include <compare>

namespace gfx {

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point offsetBy(double dx, double dy) const { return { x + dx, y + dy }; }
    friend constexpr Point operator+(Point a, Point b) { return { a.x + b.x, a.y + b.y }; }
    friend constexpr Point operator-(Point a, Point b) { return { a.x - b.x, a.y - b.y }; }
    friend constexpr Point operator*(Point a, double factor) { return { a.x * factor, a.y * factor }; }
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    friend constexpr Size operator*(Size a, double factor) { return { a.width * factor, a.height * factor }; }
    friend constexpr bool operator==(Size, Size) = default;
};

// Distances inward from each edge of a rectangle.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend constexpr bool operator==(EdgeInsets, EdgeInsets) = default;
};

// An origin and a size. A rectangle may have a negative width or height; the min/max helpers, `standardized`,
// `contains`, `intersection` and `unionWith` work on its standardized form. A rectangle is empty when its width
// or its height is 0.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size)
        : origin(origin)
        , size(size)
    {
    }
    constexpr Rect(double x, double y, double width, double height)
        : origin { x, y }
        , size { width, height }
    {
    }
    static constexpr Rect fromPoints(Point a, Point b)
    {
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    constexpr double x() const { return origin.x; }
    constexpr double y() const { return origin.y; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }

    constexpr double minX() const { return std::min(origin.x, origin.x + size.width); }
    constexpr double maxX() const { return std::max(origin.x, origin.x + size.width); }
    constexpr double midX() const { return origin.x + size.width / 2; }
    constexpr double minY() const { return std::min(origin.y, origin.y + size.height); }
    constexpr double maxY() const { return std::max(origin.y, origin.y + size.height); }
    constexpr double midY() const { return origin.y + size.height / 2; }
    constexpr Point center() const { return { midX(), midY() }; }

    constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // The same rectangle with a non-negative width and height.
    constexpr Rect standardized() const { return Rect(minX(), minY(), maxX() - minX(), maxY() - minY()); }

    // Moves every edge inward by dx (left and right) and dy (top and bottom); negative values grow it.
    constexpr Rect insetBy(double dx, double dy) const
    {
        Rect r = standardized();
        return Rect(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
    }
    constexpr Rect inset(EdgeInsets insets) const
    {
        Rect r = standardized();
        return Rect(r.origin.x + insets.left, r.origin.y + insets.top, r.size.width - insets.left - insets.right,
            r.size.height - insets.top - insets.bottom);
    }
    constexpr Rect offsetBy(double dx, double dy) const { return Rect(origin.offsetBy(dx, dy), size); }

    // Half-open: a point on the left or top edge is inside, one on the right or bottom edge is not.
    constexpr bool contains(Point p) const
    {
        return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    constexpr bool contains(const Rect& other) const
    {
        return !isEmpty() && !other.isEmpty() && other.minX() >= minX() && other.maxX() <= maxX()
            && other.minY() >= minY() && other.maxY() <= maxY();
    }
    // True when the two rectangles share an area (touching edges do not count).
    constexpr bool intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

    // The shared area, or an empty rectangle at (0,0) when there is none.
    constexpr Rect intersection(const Rect& other) const
    {
        if (isEmpty() || other.isEmpty())
            return {};
        double left = std::max(minX(), other.minX());
        double top = std::max(minY(), other.minY());
        double right = std::min(maxX(), other.maxX());
        double bottom = std::min(maxY(), other.maxY());
        if (right <= left || bottom <= top)
            return {};
        return Rect(left, top, right - left, bottom - top);
    }
    // The smallest rectangle holding both; an empty rectangle does not take part.
    constexpr Rect unionWith(const Rect& other) const
    {
        if (isEmpty())
            return other.standardized();
        if (other.isEmpty())
            return standardized();
        double left = std::min(minX(), other.minX());
        double top = std::min(minY(), other.minY());
        double right = std::max(maxX(), other.maxX());
        double bottom = std::max(maxY(), other.maxY());
        return Rect(left, top, right - left, bottom - top);
    }
    // The smallest rectangle with whole-number edges that holds this one.
    Rect integral() const
    {
        if (isEmpty())
            return standardized();
        double left = std::floor(minX());
        double top = std::floor(minY());
        return Rect(left, top, std::ceil(maxX()) - left, std::ceil(maxY()) - top);
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace gfx
