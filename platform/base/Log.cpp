#include "platform/base/Log.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/base/ValidText.h"

namespace base {

namespace {

    // Never destroyed, so that code running during exit (destructors of other statics) can still log.
    std::mutex& logMutex()
    {
        static base::NoDestructor<std::mutex> mutex;
        return *mutex;
    }

    std::atomic<bool> gEchoes { true };

    std::atomic<bool>& tracingFlag()
    {
        static std::atomic<bool> flag { [] { return Paths::environment("TALLIBO_LOG") == "trace"; }() };
        return flag;
    }

    // "2026-01-15 12:00:00.000" in UTC.
    std::string timestamp()
    {
        double seconds = Clock::now().timeIntervalSince1970();
        double whole = std::floor(seconds);
        auto time = static_cast<std::time_t>(whole);
        int millis = static_cast<int>((seconds - whole) * 1000);
        std::tm parts {};
        gmtime_r(&time, &parts);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900,
            parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
        return buffer;
    }

    // Whether all of `text` was written.
    bool writeAll(int fd, const std::string& text)
    {
        std::size_t written = 0;
        while (written < text.size()) {
            ssize_t result = ::write(fd, text.data() + written, text.size() - written);
            if (result < 0 && errno == EINTR)
                continue;
            if (result <= 0)
                return false;
            written += static_cast<std::size_t>(result);
        }
        return true;
    }

    // Appends `line` to the file open at `fd`, whole or not at all: a write the disk stops part way
    // is cut off again, so that the next line does not go on after half of this one. The app and
    // its widget share the file: each holds the file's lock while it appends, so the end it cuts
    // back to is its own line's start.
    void appendWhole(int fd, const std::string& line)
    {
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) { }
        struct stat before { };
        const bool sized = ::fstat(fd, &before) == 0;
        if (!writeAll(fd, line) && sized)
            (void)::ftruncate(fd, before.st_size);
        ::flock(fd, LOCK_UN);
    }

    // The log's folder as last made, and the variables that chose the home folder then: a line
    // written while they are the same goes straight to the file, with no look at the folder (a
    // trace is written for every input). Under the log's lock.
    struct LogsFolder {
        std::string home, dataHome, user;
        std::filesystem::path path;
    };

    LogsFolder& madeLogsFolder()
    {
        static base::NoDestructor<LogsFolder> folder;
        return *folder;
    }

} // namespace

void Log::line(std::string_view text)
{
    // One line each, readable as text whatever a line quotes (a name from a backup, a pasted note).
    std::string line = timestamp() + " " + printableForLog(text) + "\n";
    std::lock_guard lock(logMutex());
    if (gEchoes.load())
        (void)writeAll(STDERR_FILENO, line);
    // The home folder may be pointed elsewhere at any time (see Paths); the folder is made the
    // first time a line goes there, and again when a line finds it gone.
    LogsFolder& folder = madeLogsFolder();
    auto home = Paths::environment("TALLIBO_HOME");
    auto dataHome = Paths::environment("XDG_DATA_HOME");
    auto user = Paths::environment("HOME");
    if (folder.path.empty() || home != folder.home || dataHome != folder.dataHome || user != folder.user)
        folder = { std::move(home), std::move(dataHome), std::move(user), Paths::logs() };
    auto path = folder.path / std::string(fileName());
    auto openLog = [&path] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600); };
    int fd = openLog();
    if (fd < 0 && errno == ENOENT) {
        folder.path = Paths::logs();
        fd = openLog();
    }
    if (fd < 0)
        return; // nowhere to report it but standard error, which already has the line
    Paths::makePrivate(fd); // a log written by an older version may be readable by others
    appendWhole(fd, line);
    ::close(fd);
}

void Log::trace(std::string_view text)
{
    if (tracing())
        line(text);
}

bool Log::tracing()
{
    return tracingFlag().load();
}

void Log::setTracing(bool on)
{
    tracingFlag().store(on);
}

void Log::setEchoesToStandardError(bool echoes)
{
    gEchoes.store(echoes);
}

} // namespace base
