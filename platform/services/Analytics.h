#pragma once

#include <filesystem>
#include <string_view>

namespace services {

// Usage analytics that never leave the machine: each named event (no parameters) is appended as
// one JSON line, {"event":"<name>","time":<seconds since 1970>}, to "Logs/analytics.jsonl".
// Any thread; lines never interleave. A failed write is dropped: analytics never disturb the app.
class Analytics {
public:
    static void logEvent(std::string_view name);
    static std::filesystem::path logFile();
};

} // namespace services
