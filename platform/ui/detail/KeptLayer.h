#pragma once

#include <cstdint>
#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ShadowMask.h"
#include "platform/ui/Geometry.h"

namespace ui::detail {

// The picture of a view drawn through a layer of its own (a group with a shadow, a group that
// fades, a view that moves without changing inside): the view and its subviews drawn once into a
// bitmap and put down wherever the view is shown, with the shadow the group casts. ui::Renderer
// makes it, keeps it in the view while the view is drawn that way and brings it up to date where
// DamageTracker says something in it changed. Main thread only.
struct KeptLayer {
    // What decides every pixel of the picture besides what is drawn in it: a picture is used again
    // only while these stay the same.
    struct Grid {
        Rect area; // what the picture holds, in the view's bounds coordinates
        double scale = 1; // pixels per point
        // Where the area's corner falls within a pixel of the surface, in pixels: where it falls
        // now when the picture is put down pixel for pixel, else where it falls with the view
        // standing unturned and unscaled (see DrawnStyle::standingToSuperview), so that the views
        // in a popup zooming in fall on the pixels as they will when it stands.
        Point phase;
        std::uint64_t generation = 0; // DamageTracker's: a change of theme redraws every picture

        friend bool operator==(const Grid&, const Grid&) = default;
    };

    Grid grid;
    gfx::Bitmap picture;
    std::optional<gfx::ShadowMask> shadowMask; // for a group with a shadow
};

} // namespace ui::detail
