#pragma once

#include "platform/ui/Button.h"

// A button that swells to 1.3 times its size while pressed and gives a haptic tap when touched.
// Its owner sets frame, images and its own action as for any button. Main thread; made with
// std::make_shared.
class VlxButton : public ui::Button {
public:
    static constexpr double kPressedScale = 1.3;

    explicit VlxButton(const ui::Rect& frame = {});

    void setupButtons();
    // Touch down: a 0.2 s spring to the pressed scale, and the haptic tap.
    void buttonPress();
    // Touch up, drag out or cancel: a 0.4 s spring back to the normal size.
    void buttonRelease();
};
