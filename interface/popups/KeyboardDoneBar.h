#pragma once

#include <functional>
#include <memory>

namespace ui {
class Toolbar;
}

// The bar over the keyboard of a popup's text (a note, a category's name): a toolbar 44 high with
// "Done" at its right end, which runs `done` (the popup puts the keyboard away). It takes the
// theme's shade, the platform's light bar on light themes and a black one on dark themes to match
// the keyboard, with "Done" in the theme's accent made readable on it. Main thread.
class KeyboardDoneBar {
public:
    static std::shared_ptr<ui::Toolbar> make(double width, std::function<void()> done);
};
