#pragma once

#include <memory>

#include "platform/ui/Color.h"

namespace ui {
class Image;
}

// One-point images of a colour, for button backgrounds per control state. Main thread.
class AppDefs {
public:
    // A new 1 × 1 point image at scale 1 filled with the colour.
    static std::shared_ptr<ui::Image> imageWithColor(ui::Color color);
};
