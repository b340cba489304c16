#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/Bitmap.h"

namespace gfx {

// Memory for pixels that come and go again and again. A window keeps pictures of what it shows
// (a screen that slides in, a panel that zooms, the masks of their shadows) and drops them when
// the screen goes, a megabyte or more each time; memory the allocator hands back to the system is
// then faulted in again, page by page, when the next picture is drawn. The pool keeps the block of
// pixels of each bitmap and mask made through it when that goes, and hands a kept block of the
// same size in bytes to the next one, cleared, so that its pages are in place already.
//
// It keeps at most kKeptBytes of blocks that nobody uses; the longest unused go first, and a block
// larger than that is never kept. Any thread: one lock guards the pool, and a bitmap made through
// it may go on any thread.
class PixelPool {
public:
    static constexpr std::size_t kKeptBytes = 24u << 20;

    // A transparent bitmap, as Bitmap(pixelWidth, pixelHeight, scale) makes it, whose pixels are a
    // block of the pool. Requires: width and height > 0, scale > 0.
    static Bitmap bitmap(int pixelWidth, int pixelHeight, double scale = 1);

    // What the pool has done since the program started; the counts only grow.
    struct Counts {
        std::uint64_t blocksMade = 0; // blocks the allocator gave: pages new to the program
        std::uint64_t bytesMade = 0;
        std::uint64_t blocksReused = 0; // kept blocks handed out again
    };
    static Counts counts();
    // The bytes of the blocks kept unused now.
    static std::size_t keptBytes();
};

} // namespace gfx
