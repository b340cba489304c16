#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/base/NoDestructor.h"

namespace base {
class Timer;
}

// The 2-second sync: a repeating timer on the main run loop whose every tick runs the data sync
// (the root controller's, which starts a recurring pass on a background queue). The target is a
// callback set by the app shell before startSyncTimer(). One per process; main thread.
class AppTimer {
public:
    static AppTimer& sharedInstance();

    static constexpr double kSyncInterval = 2.0;

    // The work of each tick.
    void setDataSync(std::function<void()> dataSync);

    // Without a data sync logs "RootviewCtrl is nil in AppTimer" and starts nothing. Otherwise
    // schedules the repeating timer, runs the first sync at once and logs "Fire DataSync". A
    // running timer is replaced.
    void startSyncTimer();
    // Stops the timer and logs "Invalidate DataSync".
    void stopSyncTimer();
    bool isRunning() const;

    // Stops the timer without a log line and forgets the data sync, as at start-up (tests).
    void resetForTesting();

private:
    friend class base::NoDestructor<AppTimer>; // made once, by sharedInstance()
    AppTimer() = default;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::function<void()> dataSync_;
    std::shared_ptr<base::Timer> syncTimer_;
};
