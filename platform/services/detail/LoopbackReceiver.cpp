#include "platform/services/detail/LoopbackReceiver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace services::detail {

struct LoopbackReceiver::State {
    httplib::Server server;
    std::thread thread;
    int port = -1;

    // Guarded by mutex.
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<std::map<std::string, std::string>> parameters;
};

LoopbackReceiver::LoopbackReceiver()
    : state_(std::make_unique<State>())
{
    auto* state = state_.get();
    state->server.Get("/", [state](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(state->mutex);
            if (!state->parameters) {
                std::map<std::string, std::string> parameters;
                for (const auto& [name, value] : request.params)
                    parameters.emplace(name, value);
                state->parameters = std::move(parameters);
            }
        }
        state->answered.notify_all();
        response.set_content("<html><body><p>You can close this window and return to Tallibo.</p></body></html>",
            "text/html; charset=UTF-8");
    });
}

LoopbackReceiver::~LoopbackReceiver()
{
    state_->server.stop();
    if (state_->thread.joinable())
        state_->thread.join();
}

base::Status LoopbackReceiver::start()
{
    state_->port = state_->server.bind_to_any_port("127.0.0.1");
    if (state_->port <= 0)
        return base::Status::other("Could not listen on 127.0.0.1 for the sign-in answer");
    state_->thread = std::thread([state = state_.get()] { state->server.listen_after_bind(); });
    // The destructor's stop() only reaches a running server; until then it would wait forever.
    while (!state_->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return base::Status::ok();
}

int LoopbackReceiver::port() const
{
    return state_->port;
}

std::optional<std::map<std::string, std::string>> LoopbackReceiver::waitForAnswer(
    double timeout, const std::atomic<bool>& cancelled)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    std::unique_lock lock(state_->mutex);
    while (!state_->parameters) {
        if (cancelled || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        // Short waits, so a cancellation is seen soon without a second condition to notify.
        state_->answered.wait_for(lock, std::chrono::milliseconds(50));
    }
    return state_->parameters;
}

} // namespace services::detail
