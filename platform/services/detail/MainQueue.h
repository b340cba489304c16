#pragma once

#include <functional>

namespace services::detail {

// Runs `work` on the main queue, where the services deliver their completions.
void runOnMainQueue(std::function<void()> work);

// Runs `work` on a background thread.
void runInBackground(std::function<void()> work);

}  // namespace services::detail
