#include "platform/base/SetAside.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <stdio.h>
#include <system_error>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

namespace base {

namespace {

    // "20260115-120000": when the file was set aside, in UTC.
    std::string stampNow()
    {
        auto time = static_cast<std::time_t>(std::floor(Clock::now().timeIntervalSince1970()));
        std::tm parts {};
        gmtime_r(&time, &parts);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
        return buffer;
    }
    constexpr std::size_t kStampLength = 15;

    // A bound on the names tried; never reached but by a folder full of set-aside files.
    constexpr long kMostAttempts = 99999;

    std::mutex hookMutex;
    SetAside::BeforeMove beforeMove; // guarded by hookMutex

    enum class Renamed { Done, Taken, Failed };

    // Renames `from` to `to` unless something is at `to`. Where the file system cannot refuse a
    // rename over an existing name itself, a name is looked at first (not a link's target).
    Renamed renameUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& code)
    {
        SetAside::BeforeMove hook;
        {
            std::lock_guard lock(hookMutex);
            hook = beforeMove;
        }
        if (hook) {
            if (auto status = hook(from, to); !status) {
                code = std::make_error_code(std::errc::permission_denied);
                return Renamed::Failed;
            }
        }
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return Renamed::Done;
        if (errno == EEXIST)
            return Renamed::Taken;
        if (errno != EINVAL && errno != ENOSYS) {
            code = std::error_code(errno, std::generic_category());
            return Renamed::Failed;
        }
        if (std::filesystem::symlink_status(to, code).type() != std::filesystem::file_type::not_found)
            return Renamed::Taken;
        code.clear();
        std::filesystem::rename(from, to, code);
        return code ? Renamed::Failed : Renamed::Done;
    }

    // A file set aside before, as its name tells its age.
    struct Earlier {
        std::filesystem::path path;
        std::string stamp;
        long attempt = 1; // 1 for the name without a number
        std::uintmax_t bytes = 0;
    };

    // The part after "<file><kind>" as a stamp and its number; false for any other name.
    bool parseSuffix(std::string_view suffix, Earlier& earlier)
    {
        if (suffix.size() < kStampLength)
            return false;
        for (std::size_t i = 0; i < kStampLength; ++i) {
            const bool digit = suffix[i] >= '0' && suffix[i] <= '9';
            if (i == 8 ? suffix[i] != '-' : !digit)
                return false;
        }
        earlier.stamp = std::string(suffix.substr(0, kStampLength));
        suffix.remove_prefix(kStampLength);
        if (suffix.empty())
            return true;
        if (suffix.size() < 2 || suffix.size() > 6 || suffix.front() != '-')
            return false;
        long number = 0;
        for (char c : suffix.substr(1)) {
            if (c < '0' || c > '9')
                return false;
            number = number * 10 + (c - '0');
        }
        earlier.attempt = number;
        return number >= 2;
    }

    // The number of the first name for a file set aside now that comes after every name taken
    // with the same stamp (1 for the name without a number), so that numbers keep telling the order
    // in which files were set aside, also after older ones were removed.
    long firstNumberAfterTheTaken(const std::filesystem::path& file, std::string_view kind, const std::string& stamp)
    {
        const std::string prefix = file.filename().string() + std::string(kind);
        long next = 1;
        std::error_code code;
        std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), code);
        for (; !code && entries != std::filesystem::directory_iterator(); entries.increment(code)) {
            const auto name = entries->path().filename().string();
            Earlier earlier;
            if (name.starts_with(prefix) && parseSuffix(std::string_view(name).substr(prefix.size()), earlier)
                && earlier.stamp == stamp)
                next = std::max(next, earlier.attempt + 1);
        }
        return next;
    }

    // The regular files set aside from `file` under `kind` beside it, but `moved`; newest first.
    std::vector<Earlier> earlierFiles(
        const std::filesystem::path& file, std::string_view kind, const std::filesystem::path& moved)
    {
        std::vector<Earlier> found;
        const std::string prefix = file.filename().string() + std::string(kind);
        std::error_code code;
        std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), code);
        for (; !code && entries != std::filesystem::directory_iterator(); entries.increment(code)) {
            const auto name = entries->path().filename().string();
            if (!name.starts_with(prefix) || entries->path().filename() == moved.filename())
                continue;
            Earlier earlier;
            earlier.path = entries->path();
            std::error_code statCode;
            if (!parseSuffix(std::string_view(name).substr(prefix.size()), earlier)
                || !std::filesystem::is_regular_file(std::filesystem::symlink_status(earlier.path, statCode)))
                continue;
            earlier.bytes = std::filesystem::file_size(earlier.path, statCode);
            found.push_back(std::move(earlier));
        }
        std::sort(found.begin(), found.end(), [](const Earlier& a, const Earlier& b) {
            return a.stamp != b.stamp ? a.stamp > b.stamp : a.attempt > b.attempt;
        });
        return found;
    }

    // Removes the older ones past the bounds, newest kept first; answers what went.
    std::vector<std::filesystem::path> keepTheNewest(
        const std::filesystem::path& file, std::string_view kind, const std::filesystem::path& moved)
    {
        std::error_code code;
        std::uintmax_t bytes = std::filesystem::file_size(moved, code);
        std::size_t kept = 1;
        bool keeping = true;
        std::vector<std::filesystem::path> removed;
        for (const auto& earlier : earlierFiles(file, kind, moved)) {
            keeping = keeping && kept < SetAside::kKeptFiles && bytes + earlier.bytes <= SetAside::kKeptBytes;
            if (keeping) {
                ++kept;
                bytes += earlier.bytes;
                continue;
            }
            if (!std::filesystem::remove(earlier.path, code)) {
                log("An older file set aside, " + earlier.path.string() + ", could not be removed: " + code.message());
                continue;
            }
            log("Removed " + earlier.path.string() + ", set aside earlier, to keep at most "
                + std::to_string(SetAside::kKeptFiles) + " such files and "
                + std::to_string(SetAside::kKeptBytes / (1024 * 1024)) + " MB of them");
            removed.push_back(earlier.path);
        }
        return removed;
    }

} // namespace

std::optional<SetAside::Moved> SetAside::move(const std::filesystem::path& file, std::string_view kind, Status& error)
{
    assert(!kind.empty());
    const std::string stamp = stampNow();
    const std::string name = file.string() + std::string(kind) + stamp;
    std::error_code code;
    for (long attempt = firstNumberAfterTheTaken(file, kind, stamp);; ++attempt) {
        const std::filesystem::path aside = attempt == 1 ? name : name + "-" + std::to_string(attempt);
        const auto renamed = renameUnlessTaken(file, aside, code);
        if (renamed == Renamed::Done) {
            error = Status::ok();
            return Moved { aside, keepTheNewest(file, kind, aside) };
        }
        if (renamed == Renamed::Failed) {
            error = Status::error(
                "cannot move " + file.string() + " aside: " + code.message(), Status::kindOfSystemError(code.value()));
            return std::nullopt;
        }
        if (attempt > kMostAttempts) {
            error = Status::other("cannot move " + file.string() + " aside: every name for it is taken");
            return std::nullopt;
        }
    }
}

void SetAside::setBeforeMoveForTesting(BeforeMove hook)
{
    std::lock_guard lock(hookMutex);
    beforeMove = std::move(hook);
}

std::string SetAside::removedNote(const Moved& moved)
{
    if (moved.removed.empty())
        return {};
    std::string names;
    for (const auto& path : moved.removed)
        names += (names.empty() ? "" : ", ") + path.filename().string();
    return " Older ones of its kind were removed to keep the space they take bounded: " + names + ".";
}

} // namespace base
