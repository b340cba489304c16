#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Geometry.h"

namespace gfx {
class Context;
}

namespace ui {

class Image;
class ImageView;
class View;
class Window;

// Paints view trees into a gfx::Context: for each visible view, its shadow, background and
// rounded corners, its own draw(), its border, and then its subviews in order, each through its
// transform, with alpha applied to the view and its subviews as one group, clipped to the bounds
// when clipsToBounds (and to the mask path when set). Uses the presentation values, so running
// animations show. Views with alpha below kInvisibleAlpha or hidden are skipped. Main thread only.
class Renderer {
public:
    // Draws `view` and its subtree with the view's bounds at the context's origin (its own
    // position and transform are ignored): for snapshots of one view.
    static void drawView(View& view, gfx::Context& context);
    // A picture of `view` and its subtree as drawView draws them now, the size of the view's
    // bounds at `scale` (the screen's when 0), transparent where nothing is drawn. nullptr for a
    // view without area.
    static std::shared_ptr<Image> imageOfView(View& view, double scale = 0);
    // An image view showing imageOfView(view), with the view's frame, added nowhere: a floating
    // copy of the view (a row that follows the finger while it is dragged).
    static std::shared_ptr<ImageView> snapshotView(View& view);
    // Draws a window at its frame on the screen.
    static void drawWindow(Window& window, gfx::Context& context);
    // Whether a drawing of the screen takes the pictures of layered views (see
    // detail::DrawnStyle::layered) kept from earlier frames, as a window's frames do, or draws
    // them afresh, as a picture for a test does. Both come out the same.
    enum class Pictures { Afresh, Kept };

    // Draws every visible window of Screen::main() bottom to top, into a context covering the
    // screen. Clears the windows' redraw flags.
    //
    // With `area` (screen coordinates), for a frame that keeps what it showed before and draws
    // again only where that changed: views that DamageTracker::collect() placed outside the area
    // are skipped. The context should then be clipped to the area's pixels. Kept pictures are only
    // for frames that follow each collect() of DamageTracker.
    static void drawScreen(gfx::Context& context, const Region* area = nullptr, Pictures pictures = Pictures::Afresh);

    // Part of the screen in the order of drawing, as DamageTracker::collect() numbered it: the
    // views from `from` up to (not including) `until`. Drawing the views before some order into a
    // picture, then the rest over it, makes what drawing them all makes: a view whose subviews fall
    // on both sides draws its background and content with the first part and its border with the
    // part that holds its last subview. Only views drawn before `until` hide others.
    struct Layers {
        std::uint64_t from = 0;
        std::uint64_t until = UINT64_MAX;
    };
    static void drawScreen(gfx::Context& context, const Region* area, Pictures pictures, Layers layers);

    // The bookkeeping kept in each view; defined and used only in Renderer.cpp.
    struct ViewAccess;

private:
    static void drawWindow(
        Window& window, gfx::Context& context, const Region* area, Pictures pictures, const Layers& layers);
};

} // namespace ui
