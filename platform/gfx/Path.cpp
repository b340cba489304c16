#include "platform/gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {
namespace {

    constexpr double kTwoPi = 2 * std::numbers::pi;
    // Control-point distance of a cubic Bézier that follows a quarter circle of radius 1.
    constexpr double kQuarterArcKappa = 0.5522847498307936;
    // Straight pieces per curve when flattening for hit-testing; ample for shapes the size of a screen.
    constexpr int kFlattenSteps = 24;

    Point pointOnCircle(Point center, double radius, double angle)
    {
        return { center.x + radius * std::cos(angle), center.y + radius * std::sin(angle) };
    }

    Point quadAt(Point p0, Point p1, Point p2, double t)
    {
        double u = 1 - t;
        return { u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y };
    }

    Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t)
    {
        double u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return { a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y };
    }

    // The parameters in (0, 1) at which one coordinate of a cubic Bézier has a turning point.
    std::vector<double> cubicExtremes(double p0, double p1, double p2, double p3)
    {
        // The derivative is a quadratic a·t² + b·t + c.
        double a = -p0 + 3 * p1 - 3 * p2 + p3;
        double b = 2 * (p0 - 2 * p1 + p2);
        double c = p1 - p0;
        std::vector<double> roots;
        if (std::abs(a) < 1e-12) {
            if (std::abs(b) > 1e-12)
                roots.push_back(-c / b);
        } else {
            double discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                double root = std::sqrt(discriminant);
                roots.push_back((-b + root) / (2 * a));
                roots.push_back((-b - root) / (2 * a));
            }
        }
        std::erase_if(roots, [](double t) { return !(t > 0 && t < 1); });
        return roots;
    }

    struct Bounds {
        double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        void add(Point p)
        {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    };

    // Adds the winding contribution of the edge a→b for a ray from `p` towards +x.
    void addCrossing(Point a, Point b, Point p, int& winding, int& crossings)
    {
        if ((a.y <= p.y) == (b.y <= p.y))
            return;
        double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x <= p.x)
            return;
        ++crossings;
        winding += b.y > a.y ? 1 : -1;
    }

} // namespace

bool operator==(const Path::Element& a, const Path::Element& b)
{
    return a.verb == b.verb && std::equal(std::begin(a.points), std::end(a.points), std::begin(b.points));
}

Path Path::rect(const Rect& r)
{
    Path path;
    path.addRect(r);
    return path;
}

Path Path::oval(const Rect& r)
{
    Path path;
    path.addOval(r);
    return path;
}

Path Path::roundedRect(const Rect& r, double cornerRadius)
{
    return roundedRect(r, CornerRadii::all(cornerRadius));
}

Path Path::roundedRect(const Rect& r, const CornerRadii& radii)
{
    Path path;
    path.addRoundedRect(r, radii);
    return path;
}

void Path::moveTo(Point p)
{
    elements_.push_back({ Verb::MoveTo, { p, {}, {} } });
    subpathStart_ = p;
}

void Path::lineTo(Point p)
{
    if (!currentPoint()) {
        moveTo(p);
        return;
    }
    elements_.push_back({ Verb::LineTo, { p, {}, {} } });
}

void Path::quadTo(Point control, Point end)
{
    if (!currentPoint())
        moveTo(control);
    elements_.push_back({ Verb::QuadTo, { control, end, {} } });
}

void Path::cubicTo(Point control1, Point control2, Point end)
{
    if (!currentPoint())
        moveTo(control1);
    elements_.push_back({ Verb::CubicTo, { control1, control2, end } });
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, ArcDirection direction)
{
    // The sweep, measured the given way round, lies in [0, 2π].
    double sweep = direction == ArcDirection::Clockwise ? endAngle - startAngle : startAngle - endAngle;
    if (sweep > kTwoPi)
        sweep = kTwoPi;
    else if (sweep < 0) {
        sweep = std::fmod(sweep, kTwoPi);
        if (sweep < 0)
            sweep += kTwoPi;
    }
    double sign = direction == ArcDirection::Clockwise ? 1 : -1;

    Point start = pointOnCircle(center, radius, startAngle);
    if (currentPoint())
        lineTo(start);
    else
        moveTo(start);
    if (sweep == 0 || radius <= 0)
        return;

    // One cubic per quarter turn or less.
    int segments = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2) - 1e-9)));
    double step = sign * sweep / segments;
    double handle = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double angle = startAngle;
    for (int i = 0; i < segments; ++i) {
        double next = angle + step;
        Point from = pointOnCircle(center, radius, angle);
        Point to = pointOnCircle(center, radius, next);
        Point control1 = { from.x - handle * std::sin(angle), from.y + handle * std::cos(angle) };
        Point control2 = { to.x + handle * std::sin(next), to.y - handle * std::cos(next) };
        elements_.push_back({ Verb::CubicTo, { control1, control2, to } });
        angle = next;
    }
}

void Path::close()
{
    if (elements_.empty() || elements_.back().verb == Verb::Close)
        return;
    elements_.push_back({ Verb::Close, {} });
}

void Path::addRect(const Rect& r)
{
    Rect s = r.standardized();
    moveTo({ s.minX(), s.minY() });
    lineTo({ s.maxX(), s.minY() });
    lineTo({ s.maxX(), s.maxY() });
    lineTo({ s.minX(), s.maxY() });
    close();
}

void Path::addOval(const Rect& r)
{
    Rect s = r.standardized();
    double rx = s.width() / 2, ry = s.height() / 2;
    double kx = rx * kQuarterArcKappa, ky = ry * kQuarterArcKappa;
    Point c = s.center();
    // Clockwise on screen from the rightmost point.
    moveTo({ c.x + rx, c.y });
    cubicTo({ c.x + rx, c.y + ky }, { c.x + kx, c.y + ry }, { c.x, c.y + ry });
    cubicTo({ c.x - kx, c.y + ry }, { c.x - rx, c.y + ky }, { c.x - rx, c.y });
    cubicTo({ c.x - rx, c.y - ky }, { c.x - kx, c.y - ry }, { c.x, c.y - ry });
    cubicTo({ c.x + kx, c.y - ry }, { c.x + rx, c.y - ky }, { c.x + rx, c.y });
    close();
}

void Path::addRoundedRect(const Rect& r, const CornerRadii& radii)
{
    Rect s = r.standardized();
    double limit = std::min(s.width(), s.height()) / 2;
    auto fit = [&](double radius) { return std::clamp(radius, 0.0, limit); };
    double topLeft = fit(radii.topLeft), topRight = fit(radii.topRight);
    double bottomRight = fit(radii.bottomRight), bottomLeft = fit(radii.bottomLeft);
    constexpr double k = kQuarterArcKappa;
    double left = s.minX(), top = s.minY(), right = s.maxX(), bottom = s.maxY();

    moveTo({ left + topLeft, top });
    lineTo({ right - topRight, top });
    if (topRight > 0)
        cubicTo({ right - topRight + topRight * k, top }, { right, top + topRight - topRight * k },
            { right, top + topRight });
    lineTo({ right, bottom - bottomRight });
    if (bottomRight > 0)
        cubicTo({ right, bottom - bottomRight + bottomRight * k }, { right - bottomRight + bottomRight * k, bottom },
            { right - bottomRight, bottom });
    lineTo({ left + bottomLeft, bottom });
    if (bottomLeft > 0)
        cubicTo({ left + bottomLeft - bottomLeft * k, bottom }, { left, bottom - bottomLeft + bottomLeft * k },
            { left, bottom - bottomLeft });
    lineTo({ left, top + topLeft });
    if (topLeft > 0)
        cubicTo({ left, top + topLeft - topLeft * k }, { left + topLeft - topLeft * k, top }, { left + topLeft, top });
    close();
}

void Path::addPath(const Path& other)
{
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    if (!other.elements_.empty())
        subpathStart_ = other.subpathStart_;
}

std::optional<Point> Path::currentPoint() const
{
    if (elements_.empty())
        return std::nullopt;
    const Element& last = elements_.back();
    switch (last.verb) {
    case Verb::MoveTo:
    case Verb::LineTo:
        return last.points[0];
    case Verb::QuadTo:
        return last.points[1];
    case Verb::CubicTo:
        return last.points[2];
    case Verb::Close:
        return subpathStart_;
    }
    return std::nullopt;
}

Rect Path::boundingBox() const
{
    Bounds bounds;
    Point current, start;
    for (const Element& e : elements_) {
        switch (e.verb) {
        case Verb::MoveTo:
            start = current = e.points[0];
            bounds.add(current);
            break;
        case Verb::LineTo:
            current = e.points[0];
            bounds.add(current);
            break;
        case Verb::QuadTo: {
            // Turning points of a quadratic lie where its derivative is zero.
            for (int axis = 0; axis < 2; ++axis) {
                double p0 = axis ? current.y : current.x, p1 = axis ? e.points[0].y : e.points[0].x;
                double p2 = axis ? e.points[1].y : e.points[1].x;
                double denominator = p0 - 2 * p1 + p2;
                if (std::abs(denominator) > 1e-12) {
                    double t = (p0 - p1) / denominator;
                    if (t > 0 && t < 1)
                        bounds.add(quadAt(current, e.points[0], e.points[1], t));
                }
            }
            current = e.points[1];
            bounds.add(current);
            break;
        }
        case Verb::CubicTo: {
            for (double t : cubicExtremes(current.x, e.points[0].x, e.points[1].x, e.points[2].x))
                bounds.add(cubicAt(current, e.points[0], e.points[1], e.points[2], t));
            for (double t : cubicExtremes(current.y, e.points[0].y, e.points[1].y, e.points[2].y))
                bounds.add(cubicAt(current, e.points[0], e.points[1], e.points[2], t));
            current = e.points[2];
            bounds.add(current);
            break;
        }
        case Verb::Close:
            current = start;
            break;
        }
    }
    if (bounds.left > bounds.right)
        return {};
    return Rect(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

bool Path::contains(Point p, FillRule rule) const
{
    // Flatten every subpath to a polygon (closing it) and count crossings of a ray towards +x.
    int winding = 0, crossings = 0;
    Point current, start;
    bool open = false;
    auto closeSubpath = [&] {
        if (open)
            addCrossing(current, start, p, winding, crossings);
        open = false;
    };
    for (const Element& e : elements_) {
        if (e.verb != Verb::MoveTo && e.verb != Verb::Close && !open) {
            // Drawing on after a close starts a new subpath where the closed one began.
            start = current;
            open = true;
        }
        switch (e.verb) {
        case Verb::MoveTo:
            closeSubpath();
            start = current = e.points[0];
            open = true;
            break;
        case Verb::LineTo:
            addCrossing(current, e.points[0], p, winding, crossings);
            current = e.points[0];
            break;
        case Verb::QuadTo: {
            Point from = current;
            for (int i = 1; i <= kFlattenSteps; ++i) {
                Point next = quadAt(current, e.points[0], e.points[1], double(i) / kFlattenSteps);
                addCrossing(from, next, p, winding, crossings);
                from = next;
            }
            current = e.points[1];
            break;
        }
        case Verb::CubicTo: {
            Point from = current;
            for (int i = 1; i <= kFlattenSteps; ++i) {
                Point next = cubicAt(current, e.points[0], e.points[1], e.points[2], double(i) / kFlattenSteps);
                addCrossing(from, next, p, winding, crossings);
                from = next;
            }
            current = e.points[2];
            break;
        }
        case Verb::Close:
            closeSubpath();
            current = start;
            break;
        }
    }
    closeSubpath();
    return rule == FillRule::NonZero ? winding != 0 : (crossings % 2) == 1;
}

Path Path::transformed(const AffineTransform& transform) const
{
    Path result = *this;
    for (Element& e : result.elements_)
        for (Point& point : e.points)
            point = transform.apply(point);
    result.subpathStart_ = transform.apply(subpathStart_);
    return result;
}

} // namespace gfx
