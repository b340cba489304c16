#pragma once

#include <cstdint>

namespace gfx {

// What drawing has cost so far on this thread, counted where the work is done, so that a test can
// hold a frame to its price: a shadow that finds its mask kept blurs nothing. The counts only
// grow; read them before and after and compare. Each thread has counts of its own.
struct DrawingCounts {
    std::uint64_t shadowMasksMade = 0; // masks blurred whole: a shape's shadow, a picture's shadow
    std::uint64_t shadowMasksUpdated = 0; // a picture's shadow mask blurred again where it changed
    std::uint64_t shapeShadowsPainted = 0; // a shape's shadow painted through its mask

    // The counts of the calling thread.
    static DrawingCounts& current();
};

} // namespace gfx
