#pragma once

#include "platform/ui/Geometry.h"

// Where a passcode view would be placed: the same 320 × 240 rectangle on every device type. Any
// thread.
class PasscodeViewFactory {
public:
    static ui::Rect createViewFrame();
};
