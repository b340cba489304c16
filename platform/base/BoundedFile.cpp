#include "platform/base/BoundedFile.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

    // Closes the file at scope end.
    struct OpenFile {
        int fd = -1;
        ~OpenFile()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };

} // namespace

BoundedFile::Result BoundedFile::read(const std::filesystem::path& path, std::size_t maxBytes)
{
    // Opened without blocking, so that a pipe put in the file's place cannot hold the reader.
    OpenFile file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    if (file.fd < 0)
        return { errno == ENOENT ? Outcome::Absent : Outcome::Unreadable, {} };
    struct stat info { };
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return { Outcome::Unreadable, {} };
    if (std::uint64_t(info.st_size) > maxBytes)
        return { Outcome::TooLarge, {} };

    Result result { Outcome::Read, {} };
    result.contents.reserve(std::size_t(info.st_size));
    char buffer[16 * 1024];
    while (true) {
        ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return { Outcome::Unreadable, {} };
        if (count == 0)
            return result;
        if (std::size_t(count) > maxBytes - result.contents.size())
            return { Outcome::TooLarge, {} };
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
    case Outcome::TooLarge:
        return "is larger than " + std::to_string(maxBytes) + " bytes";
    case Outcome::Unreadable:
        break;
    }
    return "cannot be read";
}

} // namespace base
