#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

class View;

// Works out which part of the screen changed since the last frame, for a host that keeps its
// last frame and draws again only over what changed (ui::FramePainter).
//
// collect() walks the visible windows and notes where each view drawn lands on the screen: its
// own drawing (its bounds, or what View::drawingArea says it paints, grown by the reach of its
// shadow), and its subtree's. Compared with what the last collect() noted, the damage is:
// - a view that asked to be redrawn (View::setNeedsDisplay): where it was and where it is;
// - a view that moved or was resized, turned or scaled, itself or with a superview: where it was
//   and where it is;
// - a view that appeared or disappeared (added, removed, shown, hidden, made opaque or fully
//   transparent), with its window too: where it and its subviews are, or were;
// - a change that reaches the subviews (alpha, clipping, the corners or mask that clip them, the
//   order among siblings, a window's level): the areas of the view and of all its subviews;
// - a shadow that follows what a group of views draws: all of it when anything in it changed;
// - whatever add() and addEverything() were given.
// Main thread only.
class DamageTracker {
public:
    // The screen area (points) whose pixels may differ from the last frame; afterwards that frame
    // is forgotten and the views' noted areas describe this one. Everything the first time.
    static Region collect();

    // Adds `area` (screen coordinates) to what the next collect() returns.
    static void add(const Rect& area);
    // The next collect() returns the whole screen (a change of theme).
    static void addEverything();
    // Whether damage waits that no window's redraw flag may tell of (the last window hidden).
    static bool hasPendingDamage();

    // Whether nothing `view` and its subtree draw shows in `area` (screen coordinates, on the
    // pixel grid at `scale` pixels per point), as the last collect() placed them: they lie outside
    // it, or an opaque view drawn after them hides them there (a view that fills a plain rectangle
    // with an opaque colour, unfaded and unturned). False for a view it did not place.
    static bool isOutside(const View& view, const Region& area, double scale);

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
