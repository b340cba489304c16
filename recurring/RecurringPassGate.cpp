#include "recurring/RecurringPassGate.h"

#include <mutex>

#include "platform/base/Log.h"

namespace {

std::mutex gateMutex;
// How deep the current thread is inside the gate; only the outermost entry holds gateMutex.
thread_local int depthOnThisThread = 0;

} // namespace

std::optional<RecurringPassGate> RecurringPassGate::tryEnter()
{
    if (depthOnThisThread == 0 && !gateMutex.try_lock())
        return std::nullopt;
    ++depthOnThisThread;
    return RecurringPassGate();
}

RecurringPassGate RecurringPassGate::enter()
{
    if (depthOnThisThread == 0 && !gateMutex.try_lock()) {
        base::trace("Waiting for a recurring pass to end");
        gateMutex.lock();
    }
    ++depthOnThisThread;
    return RecurringPassGate();
}

RecurringPassGate::RecurringPassGate(RecurringPassGate&& other) noexcept
{
    other.owns_ = false;
}

RecurringPassGate::~RecurringPassGate()
{
    if (!owns_)
        return;
    if (--depthOnThisThread == 0)
        gateMutex.unlock();
}

bool RecurringPassGate::isRunning()
{
    if (depthOnThisThread > 0)
        return true;
    if (!gateMutex.try_lock())
        return true;
    gateMutex.unlock();
    return false;
}
