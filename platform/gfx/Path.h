#pragma once

#include <optional>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

enum class FillRule { NonZero, EvenOdd };

// Which way an arc turns. The y axis points down, so Clockwise is clockwise as seen on screen: from angle 0
// (pointing right) towards π/2 (pointing down).
enum class ArcDirection { Clockwise, CounterClockwise };

// Per-corner radii of a rounded rectangle.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    static constexpr CornerRadii all(double radius) { return { radius, radius, radius, radius }; }
    friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

// An outline made of straight lines, arcs and Bézier curves, in points. A path is a value: cheap to copy, no
// drawing state. Build it, then fill or stroke it with a gfx::Context, or ask whether it contains a point.
// Any thread.
class Path {
public:
    enum class Verb { MoveTo, LineTo, QuadTo, CubicTo, Close };
    struct Element {
        Verb verb;
        Point points[3]; // MoveTo/LineTo: 1 point; QuadTo: control, end; CubicTo: control1, control2, end
        friend bool operator==(const Element&, const Element&);
    };

    Path() = default;

    static Path rect(const Rect& rect);
    // The ellipse inscribed in `rect`.
    static Path oval(const Rect& rect);
    // Each radius is reduced so that neighbouring corners never overlap (to half the shorter side at most).
    static Path roundedRect(const Rect& rect, double cornerRadius);
    static Path roundedRect(const Rect& rect, const CornerRadii& radii);

    void moveTo(Point p);
    // A line from the current point; with no current point it starts a new subpath at `p`.
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point control1, Point control2, Point end);
    // An arc of the circle around `center`, from `startAngle` to `endAngle` (radians, 0 pointing right, π/2
    // pointing down), turning in `direction`; a line joins the current point (if any) to the arc's start.
    // Clockwise means increasing angles. The end angle is reached going the given way round, so the sweep is
    // between 0 and 2π: clockwise from 0 to -π/2 sweeps 3π/2, clockwise from 0 to 2π (or more) is a full circle,
    // and equal angles give no sweep. Path code written for a y-up coordinate system calls this same direction
    // counter-clockwise ("clockwise: false"); in our y-down space it is ArcDirection::Clockwise.
    void addArc(Point center, double radius, double startAngle, double endAngle, ArcDirection direction);
    void close();

    void addRect(const Rect& rect);
    void addOval(const Rect& rect);
    void addRoundedRect(const Rect& rect, const CornerRadii& radii);
    void addPath(const Path& other);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // The current point: the end of the last element, or the start of the subpath after a close.
    std::optional<Point> currentPoint() const;

    // The smallest rectangle holding every point of the outline (curves are measured exactly, not by their
    // control points). Empty at (0,0) for an empty path.
    Rect boundingBox() const;
    // Whether `p` lies inside the filled area under `rule`; open subpaths count as closed. For hit-testing.
    bool contains(Point p, FillRule rule = FillRule::NonZero) const;

    Path transformed(const AffineTransform& transform) const;

    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<Element> elements_;
    Point subpathStart_;
};

} // namespace gfx
