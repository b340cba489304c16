#include "platform/base/BoundedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/NoDestructor.h"

namespace base {

namespace {

    std::mutex& seamMutex()
    {
        static base::NoDestructor<std::mutex> mutex;
        return *mutex;
    }

    BoundedFile::OpenFailure& openFailure() // seamMutex() held
    {
        static base::NoDestructor<BoundedFile::OpenFailure> failure;
        return *failure;
    }

    // The error a test asked an open of `path` to fail with; 0 for none.
    int injectedFailure(const std::filesystem::path& path)
    {
        std::lock_guard lock(seamMutex());
        auto& failure = openFailure();
        return failure ? failure(path) : 0;
    }

} // namespace

BoundedFile::Opened::Opened(Opened&& other) noexcept
    : outcome_(other.outcome_)
    , fd_(std::exchange(other.fd_, -1))
    , stamp_(other.stamp_)
{
}

BoundedFile::Opened& BoundedFile::Opened::operator=(Opened&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        outcome_ = other.outcome_;
        fd_ = std::exchange(other.fd_, -1);
        stamp_ = other.stamp_;
    }
    return *this;
}

BoundedFile::Opened::~Opened()
{
    if (fd_ >= 0)
        ::close(fd_);
}

BoundedFile::Opened BoundedFile::open(const std::filesystem::path& path, Links links)
{
    Opened opened;
    if (int error = injectedFailure(path); error != 0) {
        opened.outcome_ = error == ENOENT ? Outcome::Absent : Outcome::Unreadable;
        return opened;
    }
    // Without blocking, so that a pipe put in the file's place cannot hold the reader; for a
    // regular file the flag changes nothing.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // A link refused by O_NOFOLLOW answers ELOOP: there is something, and it is not a file.
        opened.outcome_ = errno == ENOENT || errno == ENOTDIR ? Outcome::Absent
            : errno == ELOOP                                  ? Outcome::NotRegular
                                                              : Outcome::Unreadable;
        return opened;
    }
    opened.fd_ = fd;
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        opened.outcome_ = Outcome::Unreadable;
    } else {
        opened.stamp_ = { std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
            std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
        opened.outcome_ = S_ISREG(info.st_mode) ? Outcome::Read : Outcome::NotRegular;
    }
    if (opened.outcome_ != Outcome::Read) {
        ::close(fd);
        opened.fd_ = -1;
    }
    return opened;
}

BoundedFile::Result BoundedFile::read(const std::filesystem::path& path, std::size_t maxBytes, Links links)
{
    auto file = open(path, links);
    Result result { file.outcome(), {}, file.stamp() };
    if (file.outcome() != Outcome::Read)
        return result;
    if (std::uint64_t(file.stamp().size) > maxBytes)
        return { Outcome::TooLarge, {}, file.stamp() };

    result.contents.reserve(std::size_t(file.stamp().size));
    char buffer[16 * 1024];
    while (true) {
        ssize_t count = ::read(file.descriptor(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return { Outcome::Unreadable, {}, file.stamp() };
        if (count == 0)
            return result;
        if (std::size_t(count) > maxBytes - result.contents.size())
            return { Outcome::TooLarge, {}, file.stamp() };
        result.contents.append(buffer, std::size_t(count));
    }
}

std::string BoundedFile::describe(Outcome outcome, std::size_t maxBytes)
{
    switch (outcome) {
    case Outcome::Read:
        return "was read";
    case Outcome::Absent:
        return "is not there";
    case Outcome::NotRegular:
        return "is not a regular file";
    case Outcome::TooLarge:
        return "is larger than " + std::to_string(maxBytes) + " bytes";
    case Outcome::Unreadable:
        break;
    }
    return "cannot be read";
}

void BoundedFile::setOpenFailureForTesting(OpenFailure failure)
{
    std::lock_guard lock(seamMutex());
    openFailure() = std::move(failure);
}

} // namespace base
