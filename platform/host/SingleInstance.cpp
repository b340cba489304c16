#include "platform/host/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"

namespace host {

namespace {

    constexpr std::size_t kMaximumRequest = 64 * 1024;
    constexpr int kReplyTimeoutSeconds = 5;
    constexpr std::string_view kAccepted = "ok\n";

    std::string errorText()
    {
        return std::strerror(errno);
    }

    // Fills `address` for `path`; false when the path does not fit a socket address.
    bool makeAddress(const std::filesystem::path& path, sockaddr_un& address)
    {
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        const std::string text = path.string();
        if (text.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
        return true;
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
        char buffer[4096];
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

    void setTimeouts(int fd)
    {
        timeval timeout { kReplyTimeoutSeconds, 0 };
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    }

    enum class Handover { Delivered, NobodyListening, Failed };

    Handover handOver(const sockaddr_un& address, const LaunchRequest& request, std::string& why)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            why = "cannot make a socket: " + errorText();
            return Handover::Failed;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return Handover::NobodyListening;
        }
        setTimeouts(fd);
        bool sent = writeAll(fd, request.encode() + "\n");
        ::shutdown(fd, SHUT_WR);
        auto reply = sent ? readLine(fd, kAccepted.size()) : std::nullopt;
        ::close(fd);
        if (!reply || *reply + "\n" != kAccepted) {
            why = "the running Tallibo did not take the request";
            return Handover::Failed;
        }
        return Handover::Delivered;
    }

} // namespace

std::filesystem::path SingleInstance::defaultSocketPath()
{
    return base::Paths::home() / "tallibo.socket";
}

base::Status SingleInstance::start(const std::filesystem::path& socketPath, const LaunchRequest& request,
    Handler handler, std::unique_ptr<SingleInstance>& primary, Role& role)
{
    sockaddr_un address;
    if (!makeAddress(socketPath, address))
        return base::Status::error("The socket path \"" + socketPath.string() + "\" is too long");

    // Two tries: a second start may race us to a stale socket.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        switch (handOver(address, request, why)) {
        case Handover::Delivered:
            role = Role::HandedOver;
            return base::Status::ok();
        case Handover::Failed:
            return base::Status::error(why);
        case Handover::NobodyListening:
            break;
        }
        // Nobody answers: whatever file is there was left by a program that ended.
        ::unlink(socketPath.c_str());
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return base::Status::error("Cannot make a socket: " + errorText());
        // Made with no permissions for others from the start, then opened to the owner only.
        mode_t oldMask = ::umask(0177);
        int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::umask(oldMask);
        if (bound != 0 || ::listen(fd, 8) != 0) {
            ::close(fd);
            if (errno == EADDRINUSE)
                continue;
            return base::Status::error("Cannot listen on \"" + socketPath.string() + "\": " + errorText());
        }
        ::chmod(socketPath.c_str(), 0600);
        primary.reset(new SingleInstance(socketPath, fd, std::move(handler)));
        role = Role::Primary;
        return base::Status::ok();
    }
    return base::Status::error("Another Tallibo is starting; try again");
}

SingleInstance::SingleInstance(std::filesystem::path path, int listener, Handler handler)
    : path_(std::move(path))
    , listener_(listener)
    , handler_(std::make_shared<Handler>(std::move(handler)))
{
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0)
        base::log("Cannot make the wake-up pipe of the single-instance listener: " + errorText());
    thread_ = std::thread([this] { listen(); });
}

SingleInstance::~SingleInstance()
{
    if (wakePipe_[1] >= 0)
        (void)::write(wakePipe_[1], "x", 1);
    if (thread_.joinable())
        thread_.join();
    ::close(listener_);
    for (int fd : wakePipe_) {
        if (fd >= 0)
            ::close(fd);
    }
    ::unlink(path_.c_str());
}

void SingleInstance::listen()
{
    for (;;) {
        pollfd watched[2] = { { listener_, POLLIN, 0 }, { wakePipe_[0], POLLIN, 0 } };
        int ready = ::poll(watched, wakePipe_[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (watched[1].revents & POLLIN))
            return;
        if (!(watched[0].revents & POLLIN))
            continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        serve(connection);
        ::close(connection);
    }
}

void SingleInstance::serve(int connection)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        base::log("Refused a request on the single-instance socket from another user");
        return;
    }
    setTimeouts(connection);
    auto line = readLine(connection, kMaximumRequest);
    auto request = line ? LaunchRequest::decode(*line) : std::nullopt;
    if (!request) {
        base::log("Ignored an unreadable request on the single-instance socket");
        return;
    }
    (void)writeAll(connection, kAccepted);
    base::Dispatch::main().async([handler = handler_, request = *request] {
        if (*handler)
            (*handler)(request);
    });
}

} // namespace host
