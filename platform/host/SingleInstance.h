#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/base/Status.h"
#include "platform/host/LaunchRequest.h"

namespace host {

// Keeps one running app per home folder. The first start listens on a Unix socket in the home
// folder ("tallibo.socket", mode 0600); a later start connects, hands its LaunchRequest over and
// ends. The listener takes requests only from processes of the same user (checked through the
// socket's peer credentials), reads one line of at most 64 KiB from each and passes what it
// understands to the handler on the main queue. A socket left behind by a program that died is
// replaced.
//
// Made and destroyed on the main thread; the listening thread stops in the destructor.
class SingleInstance {
public:
    using Handler = std::function<void(const LaunchRequest&)>;
    enum class Role { Primary, HandedOver };

    static std::filesystem::path defaultSocketPath();

    // Becomes the primary instance (then `primary` holds it and listens) or hands `request` to the
    // running one (then `primary` stays empty). `role` says which. Fails when the socket can be
    // neither reached nor made, or the running instance did not take the request.
    [[nodiscard]] static base::Status start(const std::filesystem::path& socketPath, const LaunchRequest& request,
        Handler handler, std::unique_ptr<SingleInstance>& primary, Role& role);

    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    SingleInstance(std::filesystem::path path, int listener, Handler handler);
    void listen();
    void serve(int connection);

    const std::filesystem::path path_;
    const int listener_;
    int wakePipe_[2] = { -1, -1 };
    const std::shared_ptr<Handler> handler_;
    std::thread thread_;
};

} // namespace host
