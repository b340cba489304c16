#include "platform/services/detail/MainQueue.h"

#include <thread>

namespace services::detail {

// FIXME: runs the work at once on the calling thread until the main queue of base::Dispatch exists.
void runOnMainQueue(std::function<void()> work)
{
    if (work)
        work();
}

// FIXME: a thread of its own until the global queue of base::Dispatch exists.
void runInBackground(std::function<void()> work)
{
    if (work)
        std::thread(std::move(work)).detach();
}

}  // namespace services::detail
