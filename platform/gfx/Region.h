#pragma once

#include <array>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace gfx {

// An area made of a few rectangles: the parts of a picture that changed and must be drawn again.
// Adding a rectangle keeps the list short: a rectangle inside one already there adds nothing, one
// that holds others replaces them, two whose bounding box is no larger than their two areas
// together become that box, and past kMaximumRects the two that waste least are joined. The
// region may therefore grow a little beyond what was added, never shrink below it. Rectangles
// may overlap. A small regular value; any thread.
class Region {
public:
    static constexpr std::size_t kMaximumRects = 16;

    Region() = default;
    explicit Region(const Rect& rect) { add(rect); }

    // Empty rectangles add nothing.
    void add(const Rect& rect);
    void add(const Region& other);
    void clear() { rects_.clear(); }

    bool isEmpty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // The smallest rectangle holding the whole region (empty for an empty region).
    Rect bounds() const;
    // Whether the region shares an area with `rect` (touching edges do not count).
    bool intersects(const Rect& rect) const;
    // Whether every point of `rect` lies in the region (an empty rectangle lies in any region).
    bool contains(const Rect& rect) const;

    // The parts of the region outside `cut`. Like add(), the result may hold a little more than
    // that, never less.
    Region minus(const Rect& cut) const;
    // The parts of the region inside `other`.
    Region intersection(const Region& other) const;

    // The region on a grid of pixels at `scale` pixels per point, in pixels: each rectangle grown to
    // whole pixels (an edge within a rounding error of a pixel's edge stays there) and cut to
    // `limit` (pixels).
    Region pixelsAt(double scale, const Rect& limit) const;
    // A region in pixels at `scale` pixels per point, in points.
    Region pointsAt(double scale) const;

    // The pixels at `scale` pixels per point that lie whole inside `area` (points), in pixels; an
    // edge within a rounding error of a pixel's edge counts as on it.
    static Rect wholePixelsInside(const Rect& area, double scale);
    // The parts of `rect` outside `hole`: above, below, left and right of where the two overlap
    // (all of `rect` when they do not). Parts may be empty.
    static std::array<Rect, 4> partsOutside(const Rect& rect, const Rect& hole);

    friend bool operator==(const Region&, const Region&) = default;

private:
    void mergeCheapestPair();

    std::vector<Rect> rects_; // standardized, none empty
};

} // namespace gfx
