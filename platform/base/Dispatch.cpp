#include "platform/base/Dispatch.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <unistd.h>

#include "platform/base/NoDestructor.h"

namespace base {

MainQueue& Dispatch::main()
{
    static base::NoDestructor<MainQueue> queue;
    return *queue;
}

GlobalQueue& Dispatch::global()
{
    // A few threads: enough for saving and exporting side by side, few enough to leave the
    // machine to the window.
    static GlobalQueue queue(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    return queue;
}

void Dispatch::globalThenMain(std::function<std::function<void()>()> work)
{
    auto awaited = std::make_shared<MainQueue::Awaited>(main().await());
    global().async([work = std::move(work), awaited]() mutable {
        if (auto then = work())
            main().async(std::move(then));
        awaited.reset(); // the answer is queued
    });
}

bool Dispatch::isMainThread()
{
    return gettid() == getpid();
}

} // namespace base
