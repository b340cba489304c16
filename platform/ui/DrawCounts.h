#pragma once

#include <cstdint>

namespace ui {

// What the toolkit's drawing has cost so far, counted where the work is done, so that a test can
// hold a frame to its price: a still screen under an animation drawn once, a scrolled list
// drawing only the strip that comes in, a setter given the value it holds drawing nothing, a long
// word set at the cost of its lines, a turn of the run loop with no layout waiting that walks no
// tree, a click that collects no focus chain. The counts only grow; read them before and after
// and compare. Main thread only.
struct DrawCounts {
    std::uint64_t viewsDrawn = 0; // views whose own drawing ran (background, draw(), border)
    std::uint64_t picturesMade = 0; // pictures of layered views made whole (see Renderer)
    std::uint64_t pixelsDrawn = 0; // frame pixels a FramePainter drew (not those it moved or copied)
    std::uint64_t rowsLookedAt = 0; // rows a TableView looked at to find those it must measure
    std::uint64_t textBytesLaidOut = 0; // bytes of text a TextView laid out to break its lines
    std::uint64_t viewsVisitedForLayout = 0; // views a layout pass looked at, laid out or not
    std::uint64_t focusChainsCollected = 0; // walks of a key scope for its focus chain (KeyboardFocus)
    std::uint64_t cellsAsked = 0; // cells a TableView asked its data source for
    // Views DamageTracker's walk looked at, and those it kept as placed the frame before because
    // nothing in a subtree around them changed.
    std::uint64_t viewsVisitedForDamage = 0;
    std::uint64_t viewsKeptForDamage = 0;

    // The counts of the whole program.
    static DrawCounts& current();
};

} // namespace ui
