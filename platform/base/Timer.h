#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/Date.h"

namespace base {

class MainQueue;

// A timer on the main run loop (base::MainQueue). A scheduled timer stays on the run loop until it
// is invalidated (a one-shot timer invalidates itself after firing), so the caller need not keep
// the returned pointer: keep it only to invalidate or fire the timer later.
//
// A repeating timer fires at its start plus whole multiples of its interval; when the run loop
// falls behind by several intervals it fires once and skips the missed ones.
//
// Timers fire on the main thread, when the main queue is pumped. invalidate() is safe from any
// thread, and from inside the timer's own action; the action is released on invalidation.
class Timer {
public:
    enum class Repeats { No, Yes };
    using Action = std::function<void(Timer&)>;

    // Schedules a timer on Dispatch::main() that first fires `interval` seconds from Clock::now().
    // Repeating timers use an interval of at least kMinimumInterval.
    static std::shared_ptr<Timer> scheduled(double interval, Repeats repeats, Action action);
    static std::shared_ptr<Timer> scheduled(double interval, Repeats repeats, std::function<void()> action);

    static constexpr double kMinimumInterval = 0.0001;

    // Runs the action now, whatever the schedule; a one-shot timer is then invalidated. A repeating
    // timer keeps its schedule. Does nothing on an invalid timer.
    void fire();
    // Stops the timer for good and releases its action.
    void invalidate();
    bool isValid() const;

    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_ == Repeats::Yes; }
    // When the timer fires next (meaningless once invalid).
    Date fireDate() const;

    // Only for Timer::scheduled and MainQueue; use scheduled() instead.
    struct Private { };
    Timer(Private, MainQueue& queue, double interval, Repeats repeats, Action action);

private:
    friend class MainQueue;

    MainQueue& queue_;
    const double interval_;
    const Repeats repeats_;

    // Guarded by queue_.mutex_.
    std::shared_ptr<const Action> action_; // empty once invalid
    double fireTime_ = 0;
    bool isScheduled_ = false; // has an entry in queue_.timers_ under (fireTime_, sequence_)
    std::uint64_t sequence_ = 0;
};

} // namespace base
