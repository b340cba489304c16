#pragma once

namespace gfx {
class Context;
}

namespace ui {

class View;
class Window;

// Paints view trees into a gfx::Context: for each visible view, its shadow, background and
// rounded corners, its own draw(), its border, and then its subviews in order, each through its
// transform, with alpha applied to the view and its subviews as one group, clipped to the bounds
// when clipsToBounds (and to the mask path when set). Uses the presentation values, so running
// animations show. Views with alpha below 0.01 or hidden are skipped. Main thread only.
class Renderer {
public:
    // Draws `view` and its subtree with the view's bounds at the context's origin (its own
    // position and transform are ignored): for snapshots of one view.
    static void drawView(View& view, gfx::Context& context);
    // Draws a window at its frame on the screen.
    static void drawWindow(Window& window, gfx::Context& context);
    // Draws every visible window of Screen::main() bottom to top, into a context covering the
    // screen. Clears the windows' redraw flags.
    static void drawScreen(gfx::Context& context);
};

} // namespace ui
