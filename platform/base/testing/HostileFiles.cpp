#include "platform/base/testing/HostileFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/BoundedFile.h"

namespace base::testing {

namespace {

    constexpr const char* kInsideFolder = "kept.txt";

    std::string textOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path danglingTarget(const std::filesystem::path& path)
    {
        return path.parent_path() / "nowhere" / "target";
    }

    // The path itself, then whatever was set aside beside it.
    std::vector<std::filesystem::path> candidates(const std::filesystem::path& path)
    {
        std::vector<std::filesystem::path> found { path };
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
            if (entry.path().filename().string().starts_with(path.filename().string() + ".corrupt-"))
                found.push_back(entry.path());
        }
        return found;
    }

    // Where the thread whose /proc/self/task entry is `task` waits in the kernel; "" when it has
    // ended meanwhile (a read of its entry then fails with ESRCH, which the stream reports by
    // throwing).
    std::string waitChannelOf(const std::filesystem::path& task)
    {
        try {
            return textOf(task / "wchan");
        } catch (const std::exception&) {
            return {};
        }
    }

    // Whether a thread of this program waits in the open of a pipe for a writer to come.
    bool aThreadWaitsForAPipe()
    {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            if (waitChannelOf(task.path()) == "wait_for_partner")
                return true;
        }
        return false;
    }

} // namespace

HostileFile::HostileFile(std::filesystem::path path, HostileKind kind, std::string contents)
    : path_(std::move(path))
    , kind_(kind)
    , contents_(std::move(contents))
{
    std::filesystem::create_directories(path_.parent_path());
    switch (kind_) {
    case HostileKind::Folder:
        std::filesystem::create_directories(path_);
        std::ofstream(path_ / kInsideFolder) << "inside";
        break;
    case HostileKind::Pipe:
        if (::mkfifo(path_.c_str(), 0600) != 0)
            std::abort();
        break;
    case HostileKind::LinkToDevZero:
        std::filesystem::create_symlink("/dev/zero", path_);
        break;
    case HostileKind::DanglingLink:
        std::filesystem::create_symlink(danglingTarget(path_), path_);
        break;
    case HostileKind::TooLarge:
        std::ofstream(path_, std::ios::binary) << contents_;
        break;
    case HostileKind::Unreadable: {
        std::ofstream(path_, std::ios::binary) << contents_;
        ::chmod(path_.c_str(), 0);
        struct stat made { };
        held_ = ::open(path_.c_str(), O_PATH | O_CLOEXEC);
        if (held_ < 0 || ::fstat(held_, &made) != 0)
            std::abort();
        // The file made here only, wherever it is moved: one written in its place reads as usual.
        BoundedFile::setOpenFailureForTesting(
            [device = made.st_dev, inode = made.st_ino](const std::filesystem::path& opened) {
                struct stat info { };
                return ::stat(opened.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode ? EACCES : 0;
            });
        break;
    }
    }
}

HostileFile::~HostileFile()
{
    if (kind_ == HostileKind::Unreadable)
        BoundedFile::setOpenFailureForTesting({});
    if (held_ >= 0)
        ::close(held_);
}

std::string HostileFile::whatBecameOfIt() const
{
    return check(false);
}

std::string HostileFile::whatBecameOfItUnlessReplaced() const
{
    return check(true);
}

std::string HostileFile::check(bool mayBeReplaced) const
{
    std::error_code error;
    if (kind_ == HostileKind::DanglingLink) {
        // The link may be replaced by a file of the program's, but never written through.
        if (std::filesystem::exists(danglingTarget(path_), error))
            return "a file was written through the link";
        return {};
    }
    for (const auto& candidate : candidates(path_)) {
        auto status = std::filesystem::symlink_status(candidate, error);
        switch (kind_) {
        case HostileKind::Folder:
            if (status.type() == std::filesystem::file_type::directory && textOf(candidate / kInsideFolder) == "inside")
                return {};
            break;
        case HostileKind::Pipe:
            if (status.type() == std::filesystem::file_type::fifo)
                return {};
            break;
        case HostileKind::LinkToDevZero:
            if (status.type() == std::filesystem::file_type::symlink
                && std::filesystem::read_symlink(candidate, error) == "/dev/zero")
                return {};
            break;
        case HostileKind::TooLarge:
        case HostileKind::Unreadable:
            if (status.type() == std::filesystem::file_type::regular) {
                ::chmod(candidate.c_str(), 0600); // so that a user other than root can compare it
                if (textOf(candidate) == contents_)
                    return {};
            }
            break;
        case HostileKind::DanglingLink:
            break;
        }
    }
    // A folder holding a file is never the reader's to remove.
    if (mayBeReplaced && kind_ != HostileKind::Folder)
        return {};
    bool removed = std::filesystem::symlink_status(path_, error).type() == std::filesystem::file_type::not_found;
    return removed ? "it was removed" : "it was written over";
}

StartWatch::StartWatch(std::string what, std::filesystem::path folder, std::size_t maxGrowth)
    : what_(std::move(what))
    , folder_(std::move(folder))
    , maxGrowth_(maxGrowth)
    , baseline_(residentBytes())
    , thread_([this] { watch(); })
{
}

StartWatch::~StartWatch()
{
    (void)stop();
}

bool StartWatch::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    return unblocked_;
}

std::size_t StartWatch::residentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0, resident = 0;
    int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

void StartWatch::watch()
{
    while (!stopping_) {
        auto now = residentBytes();
        auto growth = now > baseline_ ? now - baseline_ : 0;
        if (growth > largestGrowth_)
            largestGrowth_ = growth;
        if (growth > maxGrowth_) {
            std::fprintf(stderr, "StartWatch: memory grew by %zu MB, past the bound of %zu MB, with %s\n", growth >> 20,
                maxGrowth_ >> 20, what_.c_str());
            std::fflush(stderr);
            std::_Exit(3);
        }
        if (aThreadWaitsForAPipe()) {
            unblocked_ = true;
            std::error_code error;
            for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
                 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
                if (!it->is_fifo(error))
                    continue;
                // Opening for both never blocks; a reader blocked in open() goes on, and reads
                // an end of file once this closes.
                int fd = ::open(it->path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace base::testing
