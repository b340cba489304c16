#include "platform/services/Reachability.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace services {

namespace {

    bool connects(const addrinfo& address, int timeoutMilliseconds)
    {
        int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
        if (fd < 0)
            return false;
        bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd waiting { fd, POLLOUT, 0 };
            if (::poll(&waiting, 1, timeoutMilliseconds) == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
        }
        ::close(fd);
        return connected;
    }

} // namespace

bool Reachability::isReachable(const std::string& host, int port, double timeout)
{
    if (host.empty() || port <= 0 || port > 65535)
        return false;
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    for (auto* address = found; address; address = address->ai_next) {
        if (connects(*address, static_cast<int>(timeout * 1000)))
            return true;
    }
    return false;
}

} // namespace services
