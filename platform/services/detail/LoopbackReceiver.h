#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Status.h"

namespace services::detail {

// A one-off web listener on 127.0.0.1 at a free port that waits for the browser to come back from
// an authorization page with "/?code=...&state=..." and answers it with a short page.
// Only the first request to "/" counts. One thread waits; the listener runs on its own threads.
class LoopbackReceiver {
public:
    LoopbackReceiver();
    ~LoopbackReceiver();

    [[nodiscard]] base::Status start();
    int port() const;

    // The query parameters of the first request to "/", or none after `timeout` seconds or once
    // `cancelled` turns true.
    std::optional<std::map<std::string, std::string>> waitForAnswer(double timeout, const std::atomic<bool>& cancelled);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace services::detail
