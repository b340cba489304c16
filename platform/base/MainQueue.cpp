#include "platform/base/MainQueue.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"

namespace base {

void MainQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(work));
    }
    notifyWakeUp();
}

void MainQueue::after(double seconds, std::function<void()> work)
{
    auto timer = std::make_shared<Timer>(
        Timer::Private {}, *this, seconds, Timer::Repeats::No, [work = std::move(work)](Timer&) { work(); });
    {
        std::lock_guard lock(mutex_);
        schedule(timer, Clock::now().timeIntervalSince1970() + std::max(seconds, 0.0));
    }
    notifyWakeUp();
}

std::size_t MainQueue::runPending()
{
    std::vector<std::function<void()>> tasks;
    std::vector<std::shared_ptr<Timer>> due;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        double now = Clock::now().timeIntervalSince1970();
        while (!timers_.empty() && timers_.begin()->first.first <= now) {
            due.push_back(timers_.begin()->second);
            due.back()->isScheduled_ = false;
            timers_.erase(timers_.begin());
        }
    }

    std::size_t ran = tasks.size();
    for (auto& task : tasks)
        task();
    for (auto& timer : due) {
        // An earlier closure or timer of this round may have invalidated it.
        if (!fire(*timer))
            continue;
        ++ran;
        if (timer->repeats())
            reschedule(timer);
    }
    return ran;
}

std::size_t MainQueue::runUntilIdle()
{
    std::size_t total = 0;
    while (std::size_t ran = runPending())
        total += ran;
    return total;
}

void MainQueue::discardAllForTesting()
{
    // What is dropped is destroyed outside the lock, and what its destruction adds is dropped too.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::function<void()>> tasks;
        std::vector<std::shared_ptr<const Timer::Action>> actions;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
            for (auto& [key, timer] : timers_) {
                timer->isScheduled_ = false;
                actions.push_back(std::move(timer->action_)); // the timer is now invalid
            }
            timers_.clear();
        }
        if (tasks.empty() && actions.empty())
            return;
    }
}

std::optional<Date> MainQueue::nextDeadline() const
{
    std::lock_guard lock(mutex_);
    if (!tasks_.empty())
        return Clock::now();
    if (timers_.empty())
        return std::nullopt;
    return Date(timers_.begin()->first.first);
}

MainQueue::Awaited::Awaited(MainQueue& queue)
    : queue_(&queue)
{
    ++queue_->awaited_;
}

MainQueue::Awaited::Awaited(Awaited&& other) noexcept
    : queue_(other.queue_)
{
    other.queue_ = nullptr;
}

MainQueue::Awaited::~Awaited()
{
    if (queue_) {
        --queue_->awaited_;
        queue_->notifyWakeUp();
    }
}

MainQueue::Awaited MainQueue::await()
{
    return Awaited(*this);
}

void MainQueue::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(mutex_);
    wakeUp_ = wakeUp ? std::make_shared<const std::function<void()>>(std::move(wakeUp)) : nullptr;
}

void MainQueue::notifyWakeUp()
{
    std::shared_ptr<const std::function<void()>> wakeUp;
    {
        std::lock_guard lock(mutex_);
        wakeUp = wakeUp_;
    }
    if (wakeUp)
        (*wakeUp)();
}

void MainQueue::schedule(const std::shared_ptr<Timer>& timer, double fireTime)
{
    timer->fireTime_ = fireTime;
    timer->sequence_ = nextSequence_++;
    timer->isScheduled_ = true;
    timers_.emplace(TimerKey(fireTime, timer->sequence_), timer);
}

void MainQueue::unschedule(Timer& timer)
{
    if (!timer.isScheduled_)
        return;
    timers_.erase(TimerKey(timer.fireTime_, timer.sequence_));
    timer.isScheduled_ = false;
}

bool MainQueue::fire(Timer& timer)
{
    std::shared_ptr<const Timer::Action> action;
    {
        std::lock_guard lock(mutex_);
        action = timer.action_;
    }
    if (!action)
        return false;
    // The local copy keeps the action alive even if it invalidates its own timer.
    (*action)(timer);
    if (!timer.repeats())
        timer.invalidate();
    return true;
}

void MainQueue::reschedule(const std::shared_ptr<Timer>& timer)
{
    std::lock_guard lock(mutex_);
    if (!timer->action_ || timer->isScheduled_)
        return; // invalidated by its action
    // The next multiple of the interval that lies in the future; missed firings are skipped.
    double now = Clock::now().timeIntervalSince1970();
    double next = timer->fireTime_ + timer->interval_;
    if (next <= now)
        next += (std::floor((now - next) / timer->interval_) + 1) * timer->interval_;
    schedule(timer, next);
}

} // namespace base
