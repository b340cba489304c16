#pragma once

#include <atomic>

#include "platform/base/NoDestructor.h"

// One medium haptic tap, for touches that should be felt. A desktop has no haptic engine, so a
// tap is only counted; the count lets tests see where the app asked for one. Any thread.
class HapticManager {
public:
    static HapticManager& sharedManager();

    void provideHapticFeedback();
    int feedbackCount() const { return feedbackCount_; }

private:
    friend class base::NoDestructor<HapticManager>; // made once, by sharedManager()
    HapticManager() = default;
    std::atomic<int> feedbackCount_ { 0 };
};
