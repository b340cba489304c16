#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/Geometry.h"

namespace ui {

// The picture of the screen that a host keeps between frames (a window's back buffer), and what
// keeps it up to date: each paint() draws again only the part of the screen that changed since the
// last one (DamageTracker::collectFrame()) and keeps the rest of the last frame, moving the pixels
// of a list that scrolled. The part comes out pixel for pixel as drawing the whole screen would
// make it: it is drawn in place, clipped to its whole pixels (see gfx::Context::clipToRegion), the
// views outside it are skipped, and the pictures of layered views are kept from frame to frame
// (Renderer::Pictures::Kept). The whole frame is drawn the first time, after invalidate(), and at
// a scale that is not a whole number of pixels per point, where the areas of views do not fall on
// whole pixels.
//
// While an animation moves, fades or scales a view over a still screen (a popup zooming in over a
// list, a sheet sliding up), the views drawn before it are kept as one more picture of the screen,
// the underlay: each part of it is drawn when a frame first needs it (where the damage is and no
// opaque view of the animation hides it), then drawn again only where a view in it changes, and
// each frame copies its pixels where the damage is and draws only the views from the animated one
// up over them. Which views are still comes from the damage (DamageTracker::Change), not from the
// screens. The underlay goes when the animations end, a scroll below it moves, or the views before
// the animated one are no longer those it holds.
// Main thread only.
class FramePainter {
public:
    // What shows where no window covers the screen.
    static constexpr Color kScreenBackground = Color::black();

    // A frame of `pixelWidth` × `pixelHeight` pixels for Screen::main() at `scale` pixels per point.
    // Requires: both sizes and the scale above 0.
    FramePainter(int pixelWidth, int pixelHeight, double scale);

    // Brings the frame up to date and returns the pixels it drew (a region in pixels of frame()):
    // nothing when nothing changed, the whole frame when it drew everything. Clears the windows'
    // redraw flags.
    Region paint();
    // The next paint() draws the whole frame.
    void invalidate() { drawsWhole_ = true; }

    const gfx::Bitmap& frame() const { return frame_; }
    Rect pixelBounds() const { return Rect(0, 0, frame_.pixelWidth(), frame_.pixelHeight()); }

    // For a person looking at what a change redraws: each frame's drawn area is tinted, in a colour
    // of its own for each frame, and stays so until drawn again. Off by default.
    void setShowsDrawnAreas(bool shows) { showsDrawnAreas_ = shows; }

private:
    // Moves the pixels of a list that scrolled; returns the pixels moved into, or nothing when the
    // move does not fall on whole pixels here.
    std::optional<Rect> move(const DamageTracker::Blit& blit);
    void drawWhole();
    void drawPart(const Region& pixels);
    void tint(const Region& pixels);
    // Keeps, drops or starts the underlay for this frame's changes.
    void followUnderlay(const DamageTracker::FrameChanges& changes);
    // Brings the underlay up to date, then makes `pixels` of the frame from it and the views over it.
    void drawOverUnderlay(const Region& pixels, const DamageTracker::FrameChanges& changes);

    // The views drawn before `order` on `picture`, but for its `stale` pixels; `last` is the view
    // just before `order`.
    struct Underlay {
        gfx::Bitmap picture;
        std::weak_ptr<View> last;
        std::uint64_t order = 0;
        Region stale;
    };

    gfx::Bitmap frame_;
    std::vector<Rect> rings_; // where the focus rings the frame shows lie, screen points
    std::optional<Underlay> underlay_;
    bool drawsWhole_ = true;
    bool showsDrawnAreas_ = false;
    int framesTinted_ = 0;
};

} // namespace ui
