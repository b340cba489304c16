#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/base/Status.h"
#include "platform/host/LaunchRequest.h"

namespace host {

// Keeps one running app per home folder.
//
// A lock decides: the first start takes an exclusive lock (flock) on a lock file beside the store
// and holds it for as long as it runs, so no second process ever opens the same store, whatever
// happens to the socket. The start that holds the lock also listens on a Unix socket; a later start
// that finds the lock taken connects there, hands its LaunchRequest over and ends. When it cannot
// (nobody answers, the request is refused, or the running app listens in another runtime folder,
// as an app of another desktop login on the same home does) start() fails and says why; it never
// becomes primary.
//
// The socket lives in a private folder of the user's ($XDG_RUNTIME_DIR, else /tmp/tallibo-<uid>,
// 0700 and owned by the user) under a short name made from a hash of the home folder, so its path
// always fits a socket address however long the home folder's path is.
//
// The listener takes requests only from processes of the same user (the socket's peer credentials),
// serves every connection side by side with a deadline each, so that idle clients hold up nobody,
// reads one line of at most 64 KiB from each, refuses (and logs) what is not a well-formed request,
// and passes the rest to the handler on the main queue.
//
// Made and destroyed on the main thread; the listening thread stops in the destructor.
class SingleInstance {
public:
    using Handler = std::function<void(const LaunchRequest&)>;
    // Unreachable: another start holds the lock, but the request could not be handed to it.
    enum class Role { Primary, HandedOver, Unreachable };

    struct Location {
        std::filesystem::path lock; // the lock file that decides
        std::filesystem::path socket; // where the primary listens
    };
    // The lock file in Documents/ and the socket for base::Paths::home().
    static Location defaultLocation();
    // The socket's path for the home folder `home` in the runtime folder `runtime` (empty: none;
    // /tmp/tallibo-<uid> is used then, as it is when the path would not fit).
    static std::filesystem::path socketPathFor(const std::filesystem::path& home, const std::filesystem::path& runtime);

    // Becomes the primary instance (then `primary` holds the lock and, when it could be set up, the
    // listener) or hands `request` to the running one (then `primary` stays empty). `role` says
    // which. Fails when the lock can be neither taken nor found held, or when another instance holds
    // it and did not take the request (then `role` is Unreachable); the message says why, for the
    // log: it names the files involved.
    [[nodiscard]] static base::Status start(const Location& location, const LaunchRequest& request, Handler handler,
        std::unique_ptr<SingleInstance>& primary, Role& role);

    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether later starts can hand their requests over (the socket could be set up).
    bool isListening() const { return listener_ >= 0; }
    // Stops listening now and leaves the lock held until the process ends (the app's store may be
    // closed after this object is gone).
    void keepLockUntilExit();

private:
    SingleInstance(int lock, Location location, Handler handler);
    [[nodiscard]] base::Status listenOnSocket();
    void stopListening();
    void listen();

    const Location location_;
    int lock_ = -1;
    int listener_ = -1;
    int wakePipe_[2] = { -1, -1 };
    const std::shared_ptr<Handler> handler_;
    std::thread thread_;
};

} // namespace host
