#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Date.h"

namespace base {

class Timer;

// The queue of work for the main thread: closures added with async(), delayed closures added
// with after(), and repeating timers (base::Timer). Nothing runs by itself: whoever owns the run
// loop (the SDL host, or a test) pumps it with runPending() or runUntilIdle() on the main thread.
//
// Delays are measured on base::Clock, so a test that fixes the clock decides when delayed work is
// due: advance the clock, pump, and exactly the work whose time has come runs.
//
// The host sleeps until nextDeadline() and is woken through the hook set with setWakeUp(), which
// is called whenever work is added, from whichever thread added it.
//
// async(), after(), nextDeadline() and setWakeUp() may be called from any thread; runPending()
// and runUntilIdle() belong to the thread that owns the run loop. Closures run without the queue's
// lock held, so they may add more work.
class MainQueue {
public:
    MainQueue() = default;
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    // Runs `work` on the next pump, after the work added before it.
    void async(std::function<void()> work);
    // Runs `work` on the first pump at or after Clock::now() + `seconds` (0 or less: the next pump).
    void after(double seconds, std::function<void()> work);

    // Runs the closures that were queued when the call began and the timers that are due now.
    // Work added meanwhile waits for the next call. Returns how many closures and timers ran.
    std::size_t runPending();
    // Calls runPending() until a call runs nothing. Returns the total that ran.
    std::size_t runUntilIdle();
    // Drops every waiting closure and invalidates every scheduled timer without running them, so
    // that work one test left behind never runs in the next. Tests only.
    void discardAllForTesting();

    // When the host should pump next: now when closures are waiting, else the earliest timer or
    // delayed closure, else none (sleep until woken).
    std::optional<Date> nextDeadline() const;

    // `wakeUp` is called, from the thread that adds work, each time work is added. It must be
    // cheap and must not call back into this queue. An empty function removes the hook.
    void setWakeUp(std::function<void()> wakeUp);

    // Work another thread has promised to add: from its making until it goes, the queue counts it
    // as awaited, so that whoever pumps the queue by hand and waits for it to be idle (a test's
    // driver) waits for that work too. Made by await(); let it go once the work is added (or
    // will not be). Any thread.
    class Awaited {
    public:
        Awaited(Awaited&& other) noexcept;
        Awaited& operator=(Awaited&&) = delete;
        ~Awaited();

    private:
        friend class MainQueue;
        explicit Awaited(MainQueue& queue);
        MainQueue* queue_;
    };
    [[nodiscard]] Awaited await();
    // How many Awaited are alive.
    std::size_t awaitedWork() const { return awaited_.load(); }

private:
    friend class Timer;
    using TimerKey = std::pair<double, std::uint64_t>; // fire time, then order of scheduling

    void schedule(const std::shared_ptr<Timer>& timer, double fireTime); // lock held by the caller
    void unschedule(Timer& timer); // lock held by the caller
    bool fire(Timer& timer); // runs the action; false when the timer was invalid
    void reschedule(const std::shared_ptr<Timer>& timer);
    void notifyWakeUp();

    // Guarded by mutex_ (and so are the scheduling fields of every Timer on this queue).
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    std::map<TimerKey, std::shared_ptr<Timer>> timers_;
    std::uint64_t nextSequence_ = 0;
    std::shared_ptr<const std::function<void()>> wakeUp_;

    std::atomic<std::size_t> awaited_ { 0 }; // see Awaited
};

} // namespace base
