// A slow disk for the real-window tests, laid under the app with LD_PRELOAD: every flush to disk
// the program makes (fsync, fdatasync, syncfs), whoever makes it (SQLite, our own files, a
// library), is written down with the thread that made it, and waits while a gate file exists.
//
// - TALLIBO_TEST_FSYNC_LOG=<file>: each flush appends one line to <file>,
//   "<held|made|let through> <path flushed> (main thread)" on the process's first thread (the one
//   that runs the window), "... (other thread)" on any other.
// - TALLIBO_TEST_HOLD_FLUSHES=<file>: while <file> exists each flush waits (at most two minutes)
//   before it is made, unless its path lies in a folder that a line of <file> names.
//
// It is no part of the app: the app never knows it is there, so what it counts is what the
// program does, not what the program says it does.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

std::string pathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const auto length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return "fd " + std::to_string(fd);
    return std::string(target, std::size_t(length));
}

bool isMainThread()
{
    return ::syscall(SYS_gettid) == ::getpid();
}

// The gate's contents, or nothing when it is absent.
bool readGate(const char* gate, std::string& contents)
{
    const int fd = ::open(gate, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && contents.size() < 65536)
        contents.append(buffer, std::size_t(got));
    ::close(fd);
    return true;
}

bool isLetThrough(const std::string& gateText, const std::string& flushed)
{
    std::size_t start = 0;
    while (start < gateText.size()) {
        auto end = gateText.find('\n', start);
        if (end == std::string::npos)
            end = gateText.size();
        std::string folder = gateText.substr(start, end - start);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (!folder.empty() && flushed.starts_with(folder)
            && (flushed.size() == folder.size() || flushed[folder.size()] == '/'))
            return true;
        start = end + 1;
    }
    return false;
}

void note(const std::string& what, const std::string& path)
{
    const char* logName = std::getenv("TALLIBO_TEST_FSYNC_LOG");
    if (!logName || !*logName)
        return;
    const std::string line = what + " " + path + (isMainThread() ? " (main thread)\n" : " (other thread)\n");
    const int fd = ::open(logName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

// Writes the flush down and holds it while the gate says so.
void beforeFlush(int fd)
{
    const int saved = errno;
    const std::string path = pathOf(fd);
    const char* gate = std::getenv("TALLIBO_TEST_HOLD_FLUSHES");
    std::string gateText;
    if (!gate || !*gate || !readGate(gate, gateText)) {
        note("made", path);
    } else if (isLetThrough(gateText, path)) {
        note("let through", path);
    } else {
        note("held", path);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        struct stat info { };
        while (::stat(gate, &info) == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    errno = saved;
}

template <typename F> F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    beforeFlush(fd);
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    beforeFlush(fd);
    return real(fd);
}

int syncfs(int fd)
{
    static const auto real = next<int (*)(int)>("syncfs");
    beforeFlush(fd);
    return real(fd);
}

} // extern "C"
