#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/Clock.h"
#include "platform/base/Paths.h"

namespace services {

std::filesystem::path Analytics::logFile()
{
    return base::Paths::logs() / "analytics.jsonl";
}

void Analytics::logEvent(std::string_view name)
{
    static std::mutex mutex;
    nlohmann::json line { { "event", std::string(name) }, { "time", base::Clock::now().timeIntervalSince1970() } };
    // Replace, rather than throw on, bytes that are not UTF-8.
    auto text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex);
    int fd = ::open(logFile().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    auto written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

} // namespace services
