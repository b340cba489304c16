#include "platform/services/detail/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

namespace services::detail {

namespace {

    std::atomic<bool> gRenameFails = false;

    std::string systemError(const std::string& what, const std::filesystem::path& path)
    {
        return what + " " + path.string() + ": " + std::strerror(errno);
    }

    bool writeAll(int fd, std::string_view contents)
    {
        while (!contents.empty()) {
            auto written = ::write(fd, contents.data(), contents.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            contents.remove_prefix(static_cast<size_t>(written));
        }
        return true;
    }

} // namespace

base::Status writeFileAtomically(const std::filesystem::path& path, std::string_view contents, unsigned mode)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::string temporary = path.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return base::Status::error(systemError("Could not create a temporary file for", path));
    ::fchmod(fd, static_cast<mode_t>(mode));
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        auto status = base::Status::error(systemError("Could not write", path));
        ::unlink(temporary.c_str());
        return status;
    }
    if (gRenameFails || ::rename(temporary.c_str(), path.c_str()) != 0) {
        if (gRenameFails)
            errno = EIO;
        auto status = base::Status::error(systemError("Could not replace", path));
        ::unlink(temporary.c_str());
        return status;
    }
    return base::Status::ok();
}

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return contents.str();
}

void setRenameFailsForTesting(bool fails)
{
    gRenameFails = fails;
}

std::string makeUuid()
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    char text[37];
    uuid_unparse_lower(uuid, text);
    return text;
}

} // namespace services::detail
