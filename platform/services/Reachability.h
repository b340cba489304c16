#pragma once

#include <string>

namespace services {

// Whether a host answers: a TCP connection to `host`:`port` opens within `timeout` seconds.
// Blocking; call from a background thread. Any thread.
class Reachability {
public:
    static bool isReachable(const std::string& host, int port = 443, double timeout = 5);
};

} // namespace services
