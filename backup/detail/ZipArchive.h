#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Status.h"

// The zip side of the backup file, on minizip. Nothing here knows what the members hold.
namespace backup::detail {

struct ZipMember {
    std::string name; // the member's name in the archive
    std::filesystem::path source; // the file to pack; an empty path gives an empty member
};

// Writes a new archive at `path` with the members in the given order, each deflated at the
// default level and dated now in local time. `path` must not exist yet; on failure nothing is
// left there and the status says why. Any thread.
[[nodiscard]] base::Status writeZip(const std::filesystem::path& path, const std::vector<ZipMember>& members);

// Why extractZip refused an archive, for words of its own; the status says it in full.
enum class ZipRefusal {
    None, // not refused
    NotAnArchive, // not a zip archive at all
    Empty, // a zip archive without members
    TooManyMembers, // more than UnzipLimits::maxMembers
    NameLeavesFolder, // a member's name is absolute or climbs out of the folder ("..")
    UnexpectedMember, // a member `accept` refuses, one that occurs twice, a link, folder or special file, or
                      // an encrypted one
    TooLarge, // a member, or the members together, pass their bound
    Damaged, // the directory or a member cannot be read: a damaged archive
    NotWritten, // a member could not be written into the folder (the status's kind says why)
};

struct UnzipLimits {
    std::size_t maxMembers = 8;
    std::uint64_t maxMemberSize = 0; // bytes, after decompression
    std::uint64_t maxTotalSize = 0; // bytes of all members together, after decompression
};

// Extracts the archive's members into `folder`, which must exist and be private to the caller.
// The whole archive is refused (and whatever was written is removed) when it cannot be read,
// holds more than `limits.maxMembers` members, a member whose name `accept` refuses or which
// occurs twice, a link, a folder or another special file (as its external attributes say: a
// Unix mode without file-type bits is a regular file), an encrypted member, or a member that grows past
// `limits.maxMemberSize`, or members that together grow past `limits.maxTotalSize` (both
// counted while the members are read in small chunks, so a bomb stops writing at the bound).
// Members are written as new files of mode 0600 named like the member; an existing file is never
// replaced. A name that is absolute or holds a ".." part is refused before `accept` sees it.
// `written` receives the names of the extracted members in archive order; `refusal`, when given,
// why the archive was refused (None when it was not).
[[nodiscard]] base::Status extractZip(const std::filesystem::path& archive, const std::filesystem::path& folder,
    const std::function<bool(const std::string&)>& accept, const UnzipLimits& limits, std::vector<std::string>& written,
    ZipRefusal* refusal = nullptr);

} // namespace backup::detail
