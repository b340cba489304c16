#include "platform/host/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"

namespace host {

namespace {

    using Clock = std::chrono::steady_clock;

    constexpr std::size_t kMaximumRequest = 64 * 1024;
    // How long one connection may take to send its line; others are served meanwhile.
    constexpr auto kClientDeadline = std::chrono::seconds(2);
    // Connections served at once; more are closed at once until some end.
    constexpr std::size_t kMaximumClients = 16;
    // How long a later start waits for the reply of the running one.
    constexpr int kReplyTimeoutSeconds = 5;
    // How long a later start keeps trying to reach a running instance that holds the lock but does
    // not listen yet (it is starting).
    constexpr auto kConnectPatience = std::chrono::seconds(3);
    constexpr std::string_view kAccepted = "ok\n";

    std::string errorText(int error = errno)
    {
        return std::strerror(error);
    }

    // Fills `address` for `path`; false when the path does not fit a socket address.
    bool makeAddress(const std::filesystem::path& path, sockaddr_un& address)
    {
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        const std::string text = path.string();
        if (text.empty() || text.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
        return true;
    }

    std::uint64_t hashOf(std::string_view text)
    {
        // FNV-1a: stable across runs and builds, which std::hash does not promise.
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        return hash;
    }

    // The socket's folder must be the user's alone, or another user could stand in for the app.
    base::Status checkPrivateFolder(const std::filesystem::path& folder)
    {
        struct stat info { };
        if (::lstat(folder.c_str(), &info) != 0)
            return base::Status::other("Cannot use the folder \"" + folder.string() + "\": " + errorText());
        if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
            return base::Status::other("The folder \"" + folder.string() + "\" is not a private folder of this user");
        return base::Status::ok();
    }

    base::Status preparePrivateFolder(const std::filesystem::path& folder)
    {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return base::Status::other("Cannot make the folder \"" + folder.string() + "\": " + errorText());
        return checkPrivateFolder(folder);
    }

    bool writeAll(int fd, std::string_view data)
    {
        while (!data.empty()) {
            ssize_t written = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data.remove_prefix(std::size_t(written));
        }
        return true;
    }

    // Reads up to the first newline (or the end), at most `limit` bytes; nothing on error or overflow.
    std::optional<std::string> readLine(int fd, std::size_t limit)
    {
        std::string line;
        char buffer[256];
        for (;;) {
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                return line;
            line.append(buffer, std::size_t(got));
            if (auto end = line.find('\n'); end != std::string::npos)
                return line.substr(0, end);
            if (line.size() > limit)
                return std::nullopt;
        }
    }

    bool isOwnUser(int connection)
    {
        ucred peer {};
        socklen_t size = sizeof peer;
        return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
    }

    enum class Handover { Delivered, NobodyListening, Failed };

    Handover handOverOnce(const sockaddr_un& address, const LaunchRequest& request, std::string& why)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            why = "cannot make a socket: " + errorText();
            return Handover::Failed;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            why = errorText();
            ::close(fd);
            return Handover::NobodyListening;
        }
        if (!isOwnUser(fd)) {
            ::close(fd);
            why = "the socket belongs to another user";
            return Handover::Failed;
        }
        timeval timeout { kReplyTimeoutSeconds, 0 };
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        bool sent = writeAll(fd, request.encode() + "\n");
        ::shutdown(fd, SHUT_WR);
        auto reply = sent ? readLine(fd, kAccepted.size()) : std::nullopt;
        ::close(fd);
        if (!reply || *reply + "\n" != kAccepted) {
            why = "it did not take the request";
            return Handover::Failed;
        }
        return Handover::Delivered;
    }

    // Hands `request` to the instance that holds the lock, waiting a little for one that is still
    // starting to listen.
    base::Status handOver(const std::filesystem::path& socketPath, const LaunchRequest& request)
    {
        const std::string prefix = "Tallibo is already running on this home folder, but ";
        sockaddr_un address;
        if (!makeAddress(socketPath, address))
            return base::Status::other(prefix + "its socket path \"" + socketPath.string() + "\" is too long");
        auto giveUp = Clock::now() + kConnectPatience;
        for (;;) {
            if (auto folder = checkPrivateFolder(socketPath.parent_path()); !folder)
                return folder.withPrefix(prefix + "it cannot be reached: ");
            std::string why;
            switch (handOverOnce(address, request, why)) {
            case Handover::Delivered:
                return base::Status::ok();
            case Handover::Failed:
                return base::Status::other(prefix + why);
            case Handover::NobodyListening:
                break;
            }
            if (Clock::now() >= giveUp)
                return base::Status::other(prefix + "it does not answer on \"" + socketPath.string() + "\": " + why);
            ::usleep(100 * 1000);
        }
    }

    enum class Lock { Taken, HeldElsewhere, Failed };

    // Takes the lock on `path` without waiting. The file is made when missing; where it cannot be
    // (a read-only home) its folder is locked instead, as every start there does the same.
    Lock takeLock(const std::filesystem::path& path, int& fd, std::string& why)
    {
        base::Paths::ensurePrivateFolder(path.parent_path());
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno == EROFS || errno == EACCES))
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && (errno == EROFS || errno == EACCES || errno == ENOENT))
            fd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            why = "Cannot open the lock file \"" + path.string() + "\": " + errorText();
            return Lock::Failed;
        }
        base::Paths::makePrivate(fd);
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return Lock::Taken;
            if (errno != EINTR)
                break;
        }
        int error = errno;
        ::close(fd);
        fd = -1;
        if (error == EWOULDBLOCK)
            return Lock::HeldElsewhere;
        why = "Cannot lock \"" + path.string() + "\": " + errorText(error);
        return Lock::Failed;
    }

    // One connection being read by the listener.
    struct Client {
        int fd = -1;
        std::string received;
        Clock::time_point deadline;
    };

    // What to do with the bytes received so far: wait for more, or take them as the whole line.
    enum class Reading { Incomplete, Complete, TooLong };

    Reading lineIn(Client& client, bool ended)
    {
        if (auto end = client.received.find('\n'); end != std::string::npos) {
            client.received.resize(end);
            return Reading::Complete;
        }
        if (client.received.size() > kMaximumRequest)
            return Reading::TooLong;
        return ended ? Reading::Complete : Reading::Incomplete;
    }

} // namespace

SingleInstance::Location SingleInstance::defaultLocation()
{
    std::error_code error;
    auto home = base::Paths::home();
    auto canonical = std::filesystem::weakly_canonical(home, error);
    return { base::Paths::documents() / "tallibo.lock",
        socketPathFor(error ? home : canonical, base::Paths::environment("XDG_RUNTIME_DIR")) };
}

std::filesystem::path SingleInstance::socketPathFor(
    const std::filesystem::path& home, const std::filesystem::path& runtime)
{
    char name[40];
    std::snprintf(name, sizeof name, "tallibo-%016llx.socket", static_cast<unsigned long long>(hashOf(home.string())));
    sockaddr_un address;
    if (runtime.is_absolute() && makeAddress(runtime / name, address))
        return runtime / name;
    return std::filesystem::path("/tmp/tallibo-" + std::to_string(::geteuid())) / name;
}

base::Status SingleInstance::start(const Location& location, const LaunchRequest& request, Handler handler,
    std::unique_ptr<SingleInstance>& primary, Role& role)
{
    int lock = -1;
    std::string why;
    switch (takeLock(location.lock, lock, why)) {
    case Lock::Failed:
        return base::Status::other(why);
    case Lock::HeldElsewhere:
        if (auto status = handOver(location.socket, request); !status) {
            role = Role::Unreachable;
            return status;
        }
        role = Role::HandedOver;
        return base::Status::ok();
    case Lock::Taken:
        break;
    }
    primary.reset(new SingleInstance(lock, location, std::move(handler)));
    role = Role::Primary;
    // Without the socket the app still runs alone (the lock keeps others out); later starts say why
    // they cannot hand over.
    if (auto status = primary->listenOnSocket(); !status)
        base::log("Later starts cannot hand requests over: " + status.message());
    return base::Status::ok();
}

SingleInstance::SingleInstance(int lock, Location location, Handler handler)
    : location_(std::move(location))
    , lock_(lock)
    , handler_(std::make_shared<Handler>(std::move(handler)))
{
}

SingleInstance::~SingleInstance()
{
    stopListening();
    if (lock_ >= 0)
        ::close(lock_);
}

void SingleInstance::keepLockUntilExit()
{
    stopListening();
    lock_ = -1; // left open on purpose: the system releases the lock when the process ends
}

base::Status SingleInstance::listenOnSocket()
{
    const auto& path = location_.socket;
    sockaddr_un address;
    if (!makeAddress(path, address))
        return base::Status::other("the socket path \"" + path.string() + "\" is too long");
    if (auto folder = preparePrivateFolder(path.parent_path()); !folder)
        return folder;
    // We hold the lock, so a socket found here was left by a program that ended. Anything else is
    // not ours to remove.
    struct stat info { };
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode))
            return base::Status::other("\"" + path.string() + "\" is in the way and is not a socket");
        ::unlink(path.c_str());
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return base::Status::other("cannot make a socket: " + errorText());
    // Made with no permissions for others from the start, then opened to the owner only.
    mode_t oldMask = ::umask(0177);
    int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(oldMask);
    if (bound != 0 || ::listen(fd, 16) != 0) {
        auto error = errorText();
        ::close(fd);
        return base::Status::other("cannot listen on \"" + path.string() + "\": " + error);
    }
    ::chmod(path.c_str(), 0600);
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        auto error = errorText();
        ::close(fd);
        ::unlink(path.c_str());
        return base::Status::other("cannot make the listener's wake-up pipe: " + error);
    }
    listener_ = fd;
    thread_ = std::thread([this] { listen(); });
    return base::Status::ok();
}

void SingleInstance::stopListening()
{
    if (listener_ < 0)
        return;
    (void)::write(wakePipe_[1], "x", 1);
    if (thread_.joinable())
        thread_.join();
    ::close(listener_);
    listener_ = -1;
    for (int& fd : wakePipe_) {
        ::close(fd);
        fd = -1;
    }
    ::unlink(location_.socket.c_str());
}

void SingleInstance::listen()
{
    std::vector<Client> clients;
    auto drop = [&clients](std::size_t index) {
        ::close(clients[index].fd);
        clients.erase(clients.begin() + std::ptrdiff_t(index));
    };
    auto serve = [this](const Client& client) {
        std::string problem;
        auto request = LaunchRequest::decode(client.received, &problem);
        if (!request) {
            base::log("Refused a request on the single-instance socket: " + problem);
            return;
        }
        (void)::send(client.fd, kAccepted.data(), kAccepted.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        base::Dispatch::main().async([handler = handler_, request = *request] {
            if (*handler)
                (*handler)(request);
        });
    };

    for (;;) {
        std::vector<pollfd> watched { { wakePipe_[0], POLLIN, 0 }, { listener_, POLLIN, 0 } };
        auto now = Clock::now();
        auto next = now + std::chrono::hours(1);
        for (const auto& client : clients) {
            watched.push_back({ client.fd, POLLIN, 0 });
            next = std::min(next, client.deadline);
        }
        int timeout
            = int(std::chrono::ceil<std::chrono::milliseconds>(std::max(next - now, Clock::duration(0))).count());
        int ready = ::poll(watched.data(), watched.size(), timeout);
        if (ready < 0 && errno != EINTR)
            return;
        if (watched[0].revents & POLLIN)
            return;

        // Read what came in; serve complete lines and drop connections that failed or ran out of time.
        now = Clock::now();
        for (std::size_t index = clients.size(); index-- > 0;) {
            auto& client = clients[index];
            bool ended = false;
            bool failed = false;
            if (watched[2 + index].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                for (;;) {
                    ssize_t got = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (got > 0) {
                        client.received.append(buffer, std::size_t(got));
                        if (client.received.size() > kMaximumRequest)
                            break;
                        continue;
                    }
                    if (got == 0)
                        ended = true;
                    else if (errno == EINTR)
                        continue;
                    else if (errno != EAGAIN && errno != EWOULDBLOCK)
                        failed = true;
                    break;
                }
            }
            auto reading = failed ? Reading::Incomplete : lineIn(client, ended);
            if (reading == Reading::Complete) {
                serve(client);
            } else if (reading == Reading::TooLong) {
                base::log("Refused a request on the single-instance socket: it is longer than "
                    + std::to_string(kMaximumRequest) + " bytes");
            } else if (!failed && !ended && now < client.deadline) {
                continue;
            } else if (!failed && !ended) {
                base::log("Dropped a connection to the single-instance socket that sent no request in time");
            }
            drop(index);
        }

        if (watched[1].revents & POLLIN) {
            for (;;) {
                int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (connection < 0)
                    break;
                if (!isOwnUser(connection)) {
                    base::log("Refused a request on the single-instance socket from another user");
                    ::close(connection);
                } else if (clients.size() >= kMaximumClients) {
                    base::log("Refused a connection to the single-instance socket: too many at once");
                    ::close(connection);
                } else {
                    clients.push_back({ connection, {}, Clock::now() + kClientDeadline });
                }
            }
        }
    }
}

} // namespace host
