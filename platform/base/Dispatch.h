#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include "platform/base/GlobalQueue.h"
#include "platform/base/MainQueue.h"

namespace base {

// Where deferred work goes: the main queue (run on the main thread by the run loop's owner) and
// the global queue (background threads). Any thread.
//
//   base::Dispatch::main().async([] { ... });      // on the main thread, soon
//   base::Dispatch::after(0.5, [] { ... });        // on the main thread, half a second from now
//   base::Dispatch::global().async([] { ... });    // on a background thread
class Dispatch {
public:
    // Both live for the whole program; the main queue is never destroyed, so work may be added to
    // it even while the program exits.
    static MainQueue& main();
    static GlobalQueue& global();

    // Runs `work` on the main queue `seconds` from Clock::now().
    static void after(double seconds, std::function<void()> work) { main().after(seconds, std::move(work)); }

    // Runs `work` on the global queue, then the closure it answers (if any) on the main queue: for
    // work that must stay off the main thread and whose result the main thread takes in. Until
    // that closure is queued the main queue counts it as awaited (MainQueue::Awaited).
    static void globalThenMain(std::function<std::function<void()>()> work);

    // True on the program's first thread, the one that runs the main queue.
    static bool isMainThread();

    // Runs `work` the first time it is called with `token`; later calls, from any thread, wait
    // until that first run has finished and then do nothing. The token is usually a static.
    using OnceToken = std::once_flag;
    template <typename Work> static void once(OnceToken& token, Work&& work)
    {
        std::call_once(token, std::forward<Work>(work));
    }
};

} // namespace base
