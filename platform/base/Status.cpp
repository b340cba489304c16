#include "platform/base/Status.h"

#include <cerrno>
#include <cstring>

namespace base {

Status::Kind Status::kindOfSystemError(int number)
{
    switch (number) {
    // A write past the process's file size limit (EFBIG) finds no room as a full disk does.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Kind::DiskFull;
    case ENOENT:
    case ENOTDIR:
        return Kind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return Kind::Refused;
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ECONNREFUSED:
    case ECONNRESET:
    case ETIMEDOUT:
        return Kind::Unavailable;
    default:
        return Kind::Other;
    }
}

Status Status::systemError(const std::string& what, int number)
{
    return error(what + ": " + std::strerror(number), kindOfSystemError(number));
}

Status Status::systemError(const std::string& what, const std::error_code& code)
{
    // Error codes of std::filesystem carry errno values in the generic or the system category.
    return error(what + ": " + code.message(), kindOfSystemError(code.value()));
}

Status Status::withPrefix(std::string_view prefix) const
{
    if (isOk())
        return *this;
    return error(std::string(prefix) + message_, kind_);
}

Status Status::withSuffix(std::string_view suffix) const
{
    if (isOk())
        return *this;
    return error(message_ + std::string(suffix), kind_);
}

Status Status::withMessage(std::string message) const
{
    if (isOk())
        return *this;
    return error(std::move(message), kind_);
}

} // namespace base
