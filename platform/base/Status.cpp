#include "platform/base/Status.h"

#include <cerrno>

namespace base {

Status::Kind Status::kindOfSystemError(int number)
{
    // A write past the process's file size limit (EFBIG) finds no room as a full disk does.
    return number == ENOSPC || number == EDQUOT || number == EFBIG ? Kind::DiskFull : Kind::Other;
}

} // namespace base
