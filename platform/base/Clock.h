#pragma once

#include "platform/base/Date.h"

namespace base {

// The one source of "now" for the whole program. Runs on the system clock until a test fixes
// it with set(); advance() then moves the fixed time forward. Any thread.
class Clock {
public:
    static Date now();

    static void set(Date fixed); // from now on, now() answers `fixed`
    static void advance(double seconds); // moves a fixed clock forward (or the offset of the system clock)
    static void useSystemClock();
    static bool isFixed();
};

} // namespace base
