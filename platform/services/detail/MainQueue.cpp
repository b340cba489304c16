#include "platform/services/detail/MainQueue.h"

#include <thread>

#include "platform/base/Dispatch.h"

namespace services::detail {

void runOnMainQueue(std::function<void()> work)
{
    if (work)
        base::Dispatch::main().async(std::move(work));
}

void runInBackground(std::function<void()> work)
{
    if (work)
        base::Dispatch::global().async(std::move(work));
}

void runOnOwnThread(std::function<void()> work)
{
    if (work)
        std::thread(std::move(work)).detach();
}

} // namespace services::detail
