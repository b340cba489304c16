#include "platform/base/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"

namespace base {

namespace {

    std::mutex gHookMutex;
    std::shared_ptr<const AtomicFile::BeforeRename> gBeforeRename; // guarded by gHookMutex
    std::shared_ptr<const AtomicFile::BeforeFlush> gBeforeFlush; // guarded by gHookMutex

    // Whether `flushed` is `folder` or lies in it.
    bool isWithin(const std::string& flushed, std::string_view folder)
    {
        while (folder.size() > 1 && folder.back() == '/')
            folder.remove_suffix(1);
        return !folder.empty() && flushed.starts_with(folder)
            && (flushed.size() == folder.size() || flushed[folder.size()] == '/');
    }

    // Whether the gate's text names a folder that `flushed` lies in: one folder a line.
    bool isLetThrough(const std::string& gateText, const std::string& flushed)
    {
        std::string_view rest = gateText;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const auto line = rest.substr(0, end);
            if (isWithin(flushed, line))
                return true;
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
        return false;
    }

    // The flush gate of TALLIBO_TEST_HOLD_FLUSHES (see setBeforeFlushForTesting).
    void holdWhileGateExists(const std::filesystem::path& flushed)
    {
        static const std::filesystem::path gate = Paths::environment("TALLIBO_TEST_HOLD_FLUSHES");
        if (gate.empty())
            return;
        constexpr auto kLongestHold = std::chrono::seconds(120);
        constexpr auto kLook = std::chrono::milliseconds(20);
        constexpr std::size_t kLargestGate = 64 * 1024;
        // The thread is named so that a test can tell which syncs keep the window waiting.
        const auto where = flushed.string() + (Dispatch::isMainThread() ? " (main thread)" : "");
        auto opened = BoundedFile::read(gate, kLargestGate);
        if (opened.outcome != BoundedFile::Outcome::Read) {
            trace("Flush made: " + where);
            return;
        }
        if (isLetThrough(opened.contents, flushed.string())) {
            trace("Flush let through: " + where);
            return;
        }
        trace("Flush held: " + where);
        const auto end = std::chrono::steady_clock::now() + kLongestHold;
        std::error_code error;
        while (std::filesystem::exists(gate, error) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(kLook);
    }

    void beforeFlush(const std::filesystem::path& flushed)
    {
        std::shared_ptr<const AtomicFile::BeforeFlush> hook;
        {
            std::lock_guard lock(gHookMutex);
            hook = gBeforeFlush;
        }
        if (hook)
            (*hook)(flushed);
        else
            holdWhileGateExists(flushed);
    }
    std::atomic<unsigned> gTemporaryCounter { 0 };

    // Of the error's kind, so that a full disk or a read-only folder can be told as such.
    Status failure(const char* what, const std::filesystem::path& path, int error)
    {
        return Status::systemError(std::string(what) + " " + path.string(), error);
    }

    constexpr std::string_view kTemporaryMark = ".tmp-";

    // A hidden name beside `path`, unique within this machine's processes:
    // ".<name>.tmp-<process id>-<count>".
    std::filesystem::path temporaryFor(const std::filesystem::path& path)
    {
        auto name = "." + path.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-"
            + std::to_string(gTemporaryCounter.fetch_add(1));
        return path.parent_path() / name;
    }

    bool isDigits(std::string_view text)
    {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    // The process that writes the temporary `name` (see temporaryFor), or nothing for a name that
    // is not one of them.
    std::optional<pid_t> writerOf(std::string_view name)
    {
        const auto dash = name.rfind('-');
        const auto mark = name.rfind(kTemporaryMark);
        if (!name.starts_with('.') || dash == std::string_view::npos || mark == std::string_view::npos || mark == 0
            || mark + kTemporaryMark.size() >= dash || !isDigits(name.substr(dash + 1)))
            return std::nullopt;
        const auto id = name.substr(mark + kTemporaryMark.size(), dash - mark - kTemporaryMark.size());
        long long number = 0;
        if (!isDigits(id) || std::from_chars(id.data(), id.data() + id.size(), number).ec != std::errc() || number <= 0
            || number > std::numeric_limits<pid_t>::max())
            return std::nullopt;
        return pid_t(number);
    }

    // Whether the process may still be writing: it runs, or it cannot be told (another user's).
    bool mayBeRunning(pid_t process)
    {
        return process == ::getpid() || ::kill(process, 0) == 0 || errno != ESRCH;
    }

    Status writeAll(int fd, std::string_view contents, const std::filesystem::path& path)
    {
        std::size_t written = 0;
        while (written < contents.size()) {
            ssize_t result = ::write(fd, contents.data() + written, contents.size() - written);
            if (result < 0 && errno == EINTR)
                continue;
            if (result < 0)
                return failure("Could not write", path, errno);
            written += static_cast<std::size_t>(result);
        }
        return Status::ok();
    }

    enum class FlushTemporary { Yes, No };

    Status writeTemporary(const std::filesystem::path& temporary, std::string_view contents,
        std::filesystem::perms permissions, FlushTemporary flush)
    {
        auto mode = static_cast<mode_t>(permissions & std::filesystem::perms::mask);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0)
            return failure("Could not create", temporary, errno);
        Status status = writeAll(fd, contents, temporary);
        if (status && ::fchmod(fd, mode) != 0) // the umask may have taken bits away
            status = failure("Could not set the permissions of", temporary, errno);
        if (status && flush == FlushTemporary::Yes) {
            beforeFlush(temporary);
            if (::fsync(fd) != 0)
                status = failure("Could not flush", temporary, errno);
        }
        if (::close(fd) != 0 && status)
            status = failure("Could not close", temporary, errno);
        return status;
    }

    // 0, or the error number of the flush that failed.
    int syncFolder(const std::filesystem::path& folder)
    {
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno; // the rename has happened; only its durability across a power cut is at stake
        beforeFlush(folder);
        const int failed = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return failed;
    }

    // The temporary written (flushed or not) and renamed over `path`; the folder is not flushed.
    Status writeWhole(const std::filesystem::path& path, std::string_view contents, std::filesystem::perms permissions,
        FlushTemporary flush)
    {
        auto temporary = temporaryFor(path);
        if (auto status = writeTemporary(temporary, contents, permissions, flush); !status) {
            ::unlink(temporary.c_str());
            return status;
        }

        std::shared_ptr<const AtomicFile::BeforeRename> hook;
        {
            std::lock_guard lock(gHookMutex);
            hook = gBeforeRename;
        }
        if (hook) {
            if (auto status = (*hook)(temporary, path); !status) {
                ::unlink(temporary.c_str());
                return status;
            }
        }

        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            auto status = failure("Could not replace", path, errno);
            ::unlink(temporary.c_str());
            return status;
        }
        return Status::ok();
    }

} // namespace

Status AtomicFile::write(
    const std::filesystem::path& path, std::string_view contents, std::filesystem::perms permissions)
{
    auto status = writeWhole(path, contents, permissions, FlushTemporary::Yes);
    if (status)
        (void)syncFolder(path.parent_path());
    return status;
}

Status AtomicFile::writeWithoutFlush(
    const std::filesystem::path& path, std::string_view contents, std::filesystem::perms permissions)
{
    return writeWhole(path, contents, permissions, FlushTemporary::No);
}

Status AtomicFile::flush(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno != ENOENT)
        return failure("Could not open", path, errno);
    if (fd >= 0) {
        beforeFlush(path);
        const int failed = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        if (failed != 0)
            return failure("Could not flush", path, failed);
    }
    if (int failed = syncFolder(path.parent_path()); failed != 0)
        return failure("Could not flush the folder of", path, failed);
    return Status::ok();
}

std::vector<std::string> AtomicFile::removeLeftovers(const std::filesystem::path& folder)
{
    std::vector<std::string> removed;
    std::error_code code;
    for (std::filesystem::directory_iterator entry(folder, code), end; !code && entry != end; entry.increment(code)) {
        const auto name = entry->path().filename().string();
        const auto writer = writerOf(name);
        if (!writer || mayBeRunning(*writer) || !entry->is_regular_file(code))
            continue;
        if (::unlink(entry->path().c_str()) == 0)
            removed.push_back(name);
    }
    return removed;
}

void AtomicFile::setBeforeRenameForTesting(BeforeRename hook)
{
    std::lock_guard lock(gHookMutex);
    gBeforeRename = hook ? std::make_shared<const BeforeRename>(std::move(hook)) : nullptr;
}

void AtomicFile::setBeforeFlushForTesting(BeforeFlush hook)
{
    std::lock_guard lock(gHookMutex);
    gBeforeFlush = hook ? std::make_shared<const BeforeFlush>(std::move(hook)) : nullptr;
}

} // namespace base
