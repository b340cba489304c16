#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

class View;

// Works out which part of the screen changed since the last frame, for a host that keeps its
// last frame and draws again only over what changed (ui::FramePainter).
//
// collect() walks the visible windows and notes where each view drawn lands: its own drawing (its
// bounds, or what View::drawingArea says it paints, grown by the reach of its shadow), and its
// subtree's. A view is drawn on the screen, or on the picture of a view drawn through a layer of
// its own (detail::DrawnStyle::layered: a group with a shadow, a group that fades, a view that
// moves without changing inside), in that view's bounds coordinates; such a picture is put down on
// the screen as one. Compared with what the last collect() noted, the damage is:
// - a view that asked to be redrawn (View::setNeedsDisplay): where it was and where it is;
// - a view that moved or was resized, turned or scaled, itself or with a superview, or whose
//   bounds origin moved (a list that scrolled): where it was and where it is;
// - a view that appeared or disappeared (added, removed, shown, hidden, made opaque or fully
//   transparent), with its window too: where it and its subviews are, or were;
// - a change that reaches the subviews (alpha, clipping, the corners or mask that clip them, the
//   order among siblings, a window's level, the start or end of a layer): the areas of the view
//   and of all its subviews;
// - on a picture, what changed on it; on the screen, where the picture is put down: all of it when
//   it moved or faded, else where it changed, grown by the reach of the group's shadow;
// - whatever add() and addEverything() were given.
// The walk looks only at the views marked changed (View::subtreeChanged_) and those above them: a
// subtree with nothing changed, placed as before, keeps what it noted the frame before.
// Main thread only.
class DamageTracker {
public:
    // The screen area (points) whose pixels may differ from the last frame; afterwards that frame
    // is forgotten and the views' noted areas describe this one. Everything the first time.
    static Region collect();

    // Pixels of the last frame that the next one shows moved: those of `area` (screen points, on
    // whole pixels of the screen's scale) go `by` points (whole pixels too) and stay inside it.
    struct Blit {
        Rect area;
        Size by;
        friend bool operator==(const Blit&, const Blit&) = default;
    };
    // A part of the damage and the place in the order of drawing of the view it comes from: the
    // pixels there may differ from the last frame from that view up; those of the views drawn
    // before it stay as they were. 0 where it is not known (damage added from outside).
    struct Change {
        Rect area;
        std::uint64_t order = 0;
    };
    struct FrameChanges {
        std::vector<Blit> blits; // in order
        std::vector<std::uint64_t> blitOrders; // the order of the view each blit moves
        Region damage;
        // Every change of the frame, with its order, before opaque views on top took theirs out of
        // the damage: what a picture of the views drawn before some order must bring up to date.
        std::vector<Change> changes;
        // Where the first view that an animation moves, fades or scales on the screen (a popup
        // zooming in, a sheet sliding up) comes in the order of drawing, drawn or still invisible:
        // the order it takes, and the view drawn just before it; empty when nothing animates so.
        // What is drawn before it is still while the animation runs, unless a change says
        // otherwise: a frame may take those pixels from a picture kept of them (FramePainter).
        std::uint64_t firstAnimatedOrder = 0;
        std::weak_ptr<View> drawnBeforeAnimated;
        bool animates = false;
        // The views drawn on the screen that paint their area opaque over what lies below (see
        // isOutside), with their orders.
        std::vector<Change> opaque;
    };
    // As collect(), for a frame that keeps its last pixels: a list that only scrolled (an opaque
    // view that clips its subviews, whose bounds origin moved by whole pixels) is moved, and only
    // what that leaves out of date is damage: the strip that comes in and whatever else changed
    // (in the pixels' new places too). An opaque view on top whose pixels nothing changed (nothing
    // drawn from it up changed there) keeps them: its area leaves the damage, and a list scrolling
    // under it moves only the pixels it leaves uncovered (a tab bar across a list's bottom). The
    // frame moves the blits' pixels in order, then draws the damage.
    static FrameChanges collectFrame();

    // Adds `area` (screen coordinates) to what the next collect() returns.
    static void add(const Rect& area);
    // The next collect() returns the whole screen (a change of theme), and every picture of a
    // layered view is drawn anew.
    static void addEverything();
    // Whether damage waits that no window's redraw flag may tell of (the last window hidden).
    static bool hasPendingDamage();

    // Whether nothing `view` and its subtree draw shows in `area` (in the coordinates of the
    // surface the view was drawn on: the screen, or the bounds of the layered view whose picture
    // holds it; on the pixel grid at `scale` pixels per point), as the last collect() placed them:
    // they lie outside it, or, on the screen, an opaque view drawn after them hides them there (a
    // view that fills a plain rectangle with an opaque colour, unfaded and unturned). False for a
    // view it did not place.
    // With `before`, only views drawn before that order hide others (a picture of those views alone).
    static bool isOutside(const View& view, const Region& area, double scale, std::uint64_t before = UINT64_MAX);

    // The place of `view` in the order of drawing of the last collect(), and that of the last view
    // of its subtree; nothing for a view it did not place.
    struct Order {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    static std::optional<Order> orderOf(const View& view);

    // For ui::Renderer, about a layered view's picture kept from earlier frames: what changed on
    // it (its bounds coordinates) since the picture was last brought up to date, or that all of it
    // may have. Forgets it: the caller brings the picture up to date. A view drawn plain again
    // keeps its picture while the walk can tell what changes on it (on the screen, outside any
    // scroll, unmoved): the changes of its subtree, compared with where the picture holds its
    // subviews, and what the clips above hide, so that the picture serves again when the view is
    // layered again (a popup's panel zooming out as it zoomed in). Otherwise the picture goes.
    struct PictureChanges {
        Region changed;
        bool whole = true;
    };
    static PictureChanges takePictureChanges(View& view);
    // The generation of all pictures: addEverything() starts a new one.
    static std::uint64_t pictureGeneration();
    // Where `view` and its subviews draw, in its bounds coordinates, as of now: what its picture
    // must hold when it is drawn through a layer of its own.
    static Rect pictureArea(const View& view);

    // For ui::View and ui::Screen: `view` leaves the screen (removed from its superview, its window
    // hidden), so what it and its subviews drew is damage.
    static void viewWillLeave(View& view);
    // Forgets everything noted (tests start from an empty screen); the next collect() returns the
    // whole screen.
    static void reset();

    // The bookkeeping kept in each view; defined and used only in DamageTracker.cpp.
    struct ViewAccess;
};

} // namespace ui
