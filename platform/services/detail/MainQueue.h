#pragma once

#include <functional>

namespace services::detail {

// Runs `work` on the main queue, where the services deliver their completions.
void runOnMainQueue(std::function<void()> work);

// Runs `work` on the global queue: for requests that end within their timeout.
void runInBackground(std::function<void()> work);

// Runs `work` on a thread of its own: for waits that may last minutes (the browser sign-in),
// which must not hold one of the global queue's few threads.
void runOnOwnThread(std::function<void()> work);

} // namespace services::detail
