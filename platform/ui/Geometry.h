#pragma once

// The toolkit's geometry is gfx's: points with the y axis pointing down.

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Region.h"

namespace ui {

using Point = gfx::Point;
using Size = gfx::Size;
using Rect = gfx::Rect;
using EdgeInsets = gfx::EdgeInsets;
using AffineTransform = gfx::AffineTransform;
using Region = gfx::Region;

} // namespace ui
