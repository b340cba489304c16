#include "platform/services/detail/MainQueue.h"

namespace services::detail {

// FIXME: runs the work at once on the calling thread until the main queue of base::Dispatch exists.
void runOnMainQueue(std::function<void()> work)
{
    if (work)
        work();
}

}  // namespace services::detail
