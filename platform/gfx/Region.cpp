#include "platform/gfx/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gfx {

namespace {

    // Joins that waste less than this (rounding of exact fits) waste nothing.
    constexpr double kNoWaste = 1e-6;
    // An edge a rounding error past a pixel's edge lies on it.
    constexpr double kRoundingError = 1e-6;

    double areaOf(const Rect& rect)
    {
        return rect.width() * rect.height();
    }

    // What joining two rectangles into their bounding box adds beyond their own areas.
    double wasteOf(const Rect& a, const Rect& b)
    {
        return areaOf(a.unionWith(b)) - areaOf(a) - areaOf(b) + areaOf(a.intersection(b));
    }

} // namespace

void Region::add(const Rect& rect)
{
    if (rect.isEmpty() || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()))
        return;
    Rect added = rect.standardized();
    for (;;) {
        if (std::any_of(rects_.begin(), rects_.end(), [&](const Rect& kept) { return kept.contains(added); }))
            return;
        std::erase_if(rects_, [&](const Rect& kept) { return added.contains(kept); });
        // A neighbour that the two fill without waste becomes one rectangle with it; that one may in
        // turn join another.
        auto joinable = std::find_if(
            rects_.begin(), rects_.end(), [&](const Rect& kept) { return wasteOf(kept, added) <= kNoWaste; });
        if (joinable == rects_.end())
            break;
        added = joinable->unionWith(added);
        rects_.erase(joinable);
    }
    rects_.push_back(added);
    while (rects_.size() > kMaximumRects)
        mergeCheapestPair();
}

void Region::add(const Region& other)
{
    for (const Rect& rect : other.rects_)
        add(rect);
}

void Region::mergeCheapestPair()
{
    std::size_t first = 0;
    std::size_t second = 1;
    double cheapest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
            double waste = wasteOf(rects_[i], rects_[j]);
            if (waste < cheapest) {
                cheapest = waste;
                first = i;
                second = j;
            }
        }
    }
    Rect joined = rects_[first].unionWith(rects_[second]);
    rects_.erase(rects_.begin() + std::ptrdiff_t(second));
    rects_.erase(rects_.begin() + std::ptrdiff_t(first));
    add(joined);
}

Rect Region::bounds() const
{
    Rect box;
    for (const Rect& rect : rects_)
        box = box.unionWith(rect);
    return box;
}

bool Region::intersects(const Rect& rect) const
{
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& kept) { return kept.intersects(rect); });
}

bool Region::contains(const Rect& rect) const
{
    if (rect.isEmpty())
        return true;
    // The parts of `rect` no rectangle covers yet; each covering rectangle cuts what it covers away.
    std::vector<Rect> uncovered { rect.standardized() };
    for (const Rect& kept : rects_) {
        std::vector<Rect> rest;
        for (const Rect& part : uncovered) {
            for (const Rect& piece : partsOutside(part, kept)) {
                if (!piece.isEmpty())
                    rest.push_back(piece);
            }
        }
        uncovered = std::move(rest);
        if (uncovered.empty())
            return true;
    }
    return uncovered.empty();
}

Region Region::minus(const Rect& cut) const
{
    Region rest;
    for (const Rect& rect : rects_) {
        for (const Rect& piece : partsOutside(rect, cut))
            rest.add(piece);
    }
    return rest;
}

Region Region::intersection(const Region& other) const
{
    Region common;
    for (const Rect& rect : rects_) {
        for (const Rect& part : other.rects_)
            common.add(rect.intersection(part));
    }
    return common;
}

std::array<Rect, 4> Region::partsOutside(const Rect& given, const Rect& hole)
{
    Rect rect = given.standardized();
    Rect inside = rect.intersection(hole);
    if (inside.isEmpty())
        return { rect, Rect(), Rect(), Rect() };
    return { Rect(rect.minX(), rect.minY(), rect.width(), inside.minY() - rect.minY()),
        Rect(rect.minX(), inside.maxY(), rect.width(), rect.maxY() - inside.maxY()),
        Rect(rect.minX(), inside.minY(), inside.minX() - rect.minX(), inside.height()),
        Rect(inside.maxX(), inside.minY(), rect.maxX() - inside.maxX(), inside.height()) };
}

Rect Region::wholePixelsInside(const Rect& area, double scale)
{
    double left = std::ceil(area.minX() * scale - kRoundingError);
    double top = std::ceil(area.minY() * scale - kRoundingError);
    double right = std::floor(area.maxX() * scale + kRoundingError);
    double bottom = std::floor(area.maxY() * scale + kRoundingError);
    if (right <= left || bottom <= top)
        return {};
    return Rect(left, top, right - left, bottom - top);
}

Region Region::pixelsAt(double scale, const Rect& limit) const
{
    // An edge a rounding error past a pixel's edge covers nothing of the pixel beyond.
    Region pixels;
    for (const Rect& rect : rects_) {
        double left = std::floor(rect.minX() * scale + kRoundingError);
        double top = std::floor(rect.minY() * scale + kRoundingError);
        double right = std::ceil(rect.maxX() * scale - kRoundingError);
        double bottom = std::ceil(rect.maxY() * scale - kRoundingError);
        pixels.add(Rect(left, top, right - left, bottom - top).intersection(limit));
    }
    return pixels;
}

Region Region::pointsAt(double scale) const
{
    Region points;
    for (const Rect& rect : rects_)
        points.add(Rect(rect.x() / scale, rect.y() / scale, rect.width() / scale, rect.height() / scale));
    return points;
}

} // namespace gfx
