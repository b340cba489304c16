#include "platform/base/Timer.h"

#include <algorithm>
#include <mutex>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/MainQueue.h"

namespace base {

Timer::Timer(Private, MainQueue& queue, double interval, Repeats repeats, Action action)
    : queue_(queue)
    , interval_(repeats == Repeats::Yes ? std::max(interval, kMinimumInterval) : std::max(interval, 0.0))
    , repeats_(repeats)
    , action_(action ? std::make_shared<const Action>(std::move(action)) : nullptr)
{
}

std::shared_ptr<Timer> Timer::scheduled(double interval, Repeats repeats, Action action)
{
    auto& queue = Dispatch::main();
    auto timer = std::make_shared<Timer>(Private {}, queue, interval, repeats, std::move(action));
    if (!timer->action_)
        return timer; // nothing to run: an invalid timer
    {
        std::lock_guard lock(queue.mutex_);
        queue.schedule(timer, Clock::now().timeIntervalSince1970() + timer->interval_);
    }
    queue.notifyWakeUp();
    return timer;
}

std::shared_ptr<Timer> Timer::scheduled(double interval, Repeats repeats, std::function<void()> action)
{
    if (!action)
        return scheduled(interval, repeats, Action());
    return scheduled(interval, repeats, [action = std::move(action)](Timer&) { action(); });
}

void Timer::fire()
{
    (void)queue_.fire(*this);
}

void Timer::invalidate()
{
    std::shared_ptr<const Action> released;
    std::lock_guard lock(queue_.mutex_);
    queue_.unschedule(*this);
    // Destroyed after the lock is released (declared first), in case the action owns something
    // whose destructor touches the queue.
    released = std::move(action_);
}

bool Timer::isValid() const
{
    std::lock_guard lock(queue_.mutex_);
    return action_ != nullptr;
}

Date Timer::fireDate() const
{
    std::lock_guard lock(queue_.mutex_);
    return Date(fireTime_);
}

} // namespace base
