#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"

namespace services::detail {

// Starts `arguments[0]` (looked up in PATH) with the arguments as given, never through a shell,
// and does not wait for it; the child is reaped in the background. Fails when it cannot start.
// Requires: `arguments` is not empty.
[[nodiscard]] base::Status spawnDetached(const std::vector<std::string>& arguments);

// Starts the program like spawnDetached() and waits up to `wait` seconds for it to end: fails when
// it cannot start or ends with a status other than 0 in that time; ok when it ended with 0 or is
// still running then (it is left running and reaped in the background). For programs that hand
// work on to another (a desktop opener) and may stay for as long as that one does.
// Requires: `arguments` is not empty.
[[nodiscard]] base::Status spawnAndWatch(const std::vector<std::string>& arguments, double wait);

// Runs the program, writes `input` to its standard input, closes it and waits up to `timeout`
// seconds for the program to end (it is killed after that). Ok exactly when it exits with status
// 0, whether or not it read all of `input`.
// Requires: `arguments` is not empty.
[[nodiscard]] base::Status runWithInput(
    const std::vector<std::string>& arguments, std::string_view input, double timeout = 60);

} // namespace services::detail
