#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {
class Image;
}

// Solid-colour images made in code: the background of the account pages and one-point swatches.
// Main thread.

// An image of `frame`'s size (its origin is ignored) filled with `color`, at the main screen's scale.
// Nothing when the frame is empty.
std::shared_ptr<ui::Image> setBackgroundImageByColor(ui::Color color, const ui::Rect& frame);

// A 1 × 1 point image filled with `color`.
std::shared_ptr<ui::Image> imageWithColor(ui::Color color);
