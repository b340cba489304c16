#pragma once

// Drawing helpers for the control tests: render one view into a bitmap and count its pixels of a
// colour.

#include <cmath>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

namespace ui::testing {

inline gfx::Bitmap renderView(View& view)
{
    gfx::Bitmap bitmap = gfx::Bitmap::withPointSize(view.bounds().size, 1);
    gfx::Context context(bitmap);
    Renderer::drawView(view, context);
    return bitmap;
}

// Pixels close to `color` and nearly opaque (anti-aliased edges do not count), within `area` when
// given (in points of the bitmap at scale 1).
inline int countPixels(const gfx::Bitmap& bitmap, Color color, Rect area = {})
{
    if (area.isEmpty())
        area = Rect(0, 0, bitmap.pixelWidth(), bitmap.pixelHeight());
    int count = 0;
    for (int y = std::max(0, int(area.minY())); y < std::min(bitmap.pixelHeight(), int(area.maxY())); ++y) {
        for (int x = std::max(0, int(area.minX())); x < std::min(bitmap.pixelWidth(), int(area.maxX())); ++x) {
            Color c = bitmap.pixel(x, y);
            if (std::abs(c.r - color.r) < 0.1 && std::abs(c.g - color.g) < 0.1 && std::abs(c.b - color.b) < 0.1
                && c.a > 0.9)
                ++count;
        }
    }
    return count;
}

} // namespace ui::testing
