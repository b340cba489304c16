#include "backup/detail/ZipArchive.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"

namespace backup::detail {

namespace {

    constexpr std::size_t kChunkSize = 64 * 1024;
    constexpr unsigned kMadeByUnix = 3; // the "version made by" host number of Unix

    zip_fileinfo memberInfoNow()
    {
        zip_fileinfo info {};
        std::time_t now = static_cast<std::time_t>(base::Clock::now().timeIntervalSince1970());
        std::tm local {};
        localtime_r(&now, &local);
        info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
        info.external_fa = static_cast<uLong>(S_IFREG | 0600) << 16;
        return info;
    }

    base::Status addMember(zipFile zip, const ZipMember& member)
    {
        zip_fileinfo info = memberInfoNow();
        int result = zipOpenNewFileInZip4_64(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
            Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
            kMadeByUnix << 8, 0, 1);
        if (result != ZIP_OK)
            return base::Status::other("cannot start the member " + member.name);
        base::Status status;
        if (!member.source.empty()) {
            std::ifstream in(member.source, std::ios::binary);
            if (!in)
                status = base::Status::other("cannot read " + member.source.filename().string());
            std::vector<char> buffer(kChunkSize);
            while (status && in) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                auto count = static_cast<unsigned>(in.gcount());
                if (count > 0 && zipWriteInFileInZip(zip, buffer.data(), count) != ZIP_OK)
                    status = base::Status::error(
                        "cannot write the member " + member.name, base::Status::kindOfSystemError(errno));
            }
            if (status && in.bad())
                status = base::Status::other("cannot read " + member.source.filename().string());
        }
        if (zipCloseFileInZip(zip) != ZIP_OK && status)
            status = base::Status::error(
                "cannot finish the member " + member.name, base::Status::kindOfSystemError(errno));
        return status;
    }

    // Closes the archive's current member and the archive itself at scope end.
    struct UnzipHandle {
        unzFile file = nullptr;
        ~UnzipHandle()
        {
            if (file)
                unzClose(file);
        }
    };

    struct FileDescriptor {
        int fd = -1;
        ~FileDescriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };

    bool writeAll(int fd, const char* data, std::size_t size)
    {
        while (size > 0) {
            ssize_t done = ::write(fd, data, size);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return false;
            data += done;
            size -= static_cast<std::size_t>(done);
        }
        return true;
    }

    enum class FileKind { Regular, Link, Folder, Special };

    // What the external attributes say the member is. Tools on Unix put the file mode in the high
    // half; many of them write only the permission bits (a plain 0600), which is a regular file.
    // Every tool may set the MS-DOS folder bit in the low byte.
    FileKind fileKindOf(const unz_file_info64& info)
    {
        constexpr uLong kDosFolder = 0x10;
        if (info.external_fa & kDosFolder)
            return FileKind::Folder;
        if ((info.version >> 8) != kMadeByUnix)
            return FileKind::Regular;
        const unsigned type = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
        if (type == 0 || type == S_IFREG)
            return FileKind::Regular;
        if (type == S_IFLNK)
            return FileKind::Link;
        if (type == S_IFDIR)
            return FileKind::Folder;
        return FileKind::Special;
    }

    const char* describe(FileKind kind)
    {
        switch (kind) {
        case FileKind::Link:
            return "a link";
        case FileKind::Folder:
            return "a folder";
        case FileKind::Special:
            return "a device, pipe or socket";
        case FileKind::Regular:
            break;
        }
        return "a file";
    }

    // Whether a member's name would lead out of the folder it is unpacked into: an absolute
    // name, or one with a ".." part (with either slash, as zip tools of any system write them).
    bool leavesFolder(const std::string& name)
    {
        if (name.starts_with('/') || name.starts_with('\\'))
            return true;
        std::size_t start = 0;
        while (start <= name.size()) {
            auto end = name.find_first_of("/\\", start);
            if (end == std::string::npos)
                end = name.size();
            if (name.compare(start, end - start, "..") == 0)
                return true;
            start = end + 1;
        }
        return false;
    }

    struct MemberRefusal {
        std::string reason; // "" when the member may be extracted
        ZipRefusal kind = ZipRefusal::None;
    };

    // Why the current member may not be extracted.
    MemberRefusal refusalOf(const unz_file_info64& info, const std::string& name,
        const std::function<bool(const std::string&)>& accept, const std::set<std::string>& seen,
        const UnzipLimits& limits)
    {
        const std::string member = "the member \"" + name + "\" ";
        if (leavesFolder(name))
            return { member + "would be written outside the folder", ZipRefusal::NameLeavesFolder };
        if (!accept(name))
            return { member + "is not one of a backup", ZipRefusal::UnexpectedMember };
        if (seen.count(name))
            return { member + "occurs twice", ZipRefusal::UnexpectedMember };
        if (info.flag & 1)
            return { member + "is encrypted", ZipRefusal::UnexpectedMember };
        if (auto kind = fileKindOf(info); kind != FileKind::Regular)
            return { member + "is " + describe(kind), ZipRefusal::UnexpectedMember };
        if (info.uncompressed_size > limits.maxMemberSize)
            return { member + "is too large", ZipRefusal::TooLarge };
        return {};
    }

    // Writes the current member to the new file `target`, stopping with a refusal as soon as it
    // passes `maxSize` bytes, or `maxTotal` bytes together with the `unpacked` bytes of the members
    // before it. `unpacked` grows by what was written; `refusal` says why it stopped, if it did.
    base::Status extractCurrent(unzFile zip, const std::filesystem::path& target, const std::string& name,
        std::uint64_t maxSize, std::uint64_t maxTotal, std::uint64_t& unpacked, ZipRefusal& refusal)
    {
        refusal = ZipRefusal::NotWritten;
        FileDescriptor out { ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) };
        if (out.fd < 0)
            return base::Status::error("cannot create " + target.filename().string() + ": " + std::strerror(errno),
                base::Status::kindOfSystemError(errno));
        refusal = ZipRefusal::Damaged;
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            return base::Status::other("cannot open the member \"" + name + "\"");
        std::vector<char> buffer(kChunkSize);
        std::uint64_t total = 0;
        base::Status status;
        while (true) {
            int count = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (count == 0)
                break;
            if (count < 0) {
                refusal = ZipRefusal::Damaged;
                status = base::Status::other("the member \"" + name + "\" is damaged");
                break;
            }
            total += static_cast<std::uint64_t>(count);
            unpacked += static_cast<std::uint64_t>(count);
            if (total > maxSize) {
                refusal = ZipRefusal::TooLarge;
                status = base::Status::other("the member \"" + name + "\" is too large");
                break;
            }
            if (unpacked > maxTotal) {
                refusal = ZipRefusal::TooLarge;
                status = base::Status::other("its members are too large together");
                break;
            }
            if (!writeAll(out.fd, buffer.data(), static_cast<std::size_t>(count))) {
                refusal = ZipRefusal::NotWritten;
                status = base::Status::error("cannot write " + target.filename().string() + ": " + std::strerror(errno),
                    base::Status::kindOfSystemError(errno));
                break;
            }
        }
        // A bad checksum is reported here, once the member has been read to its end.
        if (unzCloseCurrentFile(zip) != UNZ_OK && status) {
            refusal = ZipRefusal::Damaged;
            status = base::Status::other("the member \"" + name + "\" is damaged");
        }
        if (status && ::fsync(out.fd) != 0) {
            refusal = ZipRefusal::NotWritten;
            status = base::Status::error(
                "cannot flush " + target.filename().string(), base::Status::kindOfSystemError(errno));
        }
        if (status)
            refusal = ZipRefusal::None;
        return status;
    }

    // Whether the file is a zip archive without members: nothing but the end of a central
    // directory that lists none (and its comment), which the unzip library will not open.
    bool isEmptyArchive(const std::filesystem::path& archive)
    {
        constexpr std::size_t kEndRecord = 22; // the record's size without its comment
        constexpr std::size_t kLongestComment = 0xffff;
        auto file = base::BoundedFile::read(archive, kEndRecord + kLongestComment);
        if (file.outcome != base::BoundedFile::Outcome::Read || file.contents.size() < kEndRecord)
            return false;
        const auto& bytes = file.contents;
        const auto at = [&](std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); };
        const std::size_t comment = std::size_t(at(20)) | std::size_t(at(21)) << 8;
        return bytes.compare(0, 4, std::string("PK\x05\x06", 4)) == 0 && at(8) == 0 && at(9) == 0 && at(10) == 0
            && at(11) == 0 && bytes.size() == kEndRecord + comment;
    }

} // namespace

base::Status writeZip(const std::filesystem::path& path, const std::vector<ZipMember>& members)
{
    std::error_code code;
    // minizip opens its file with the umask's mode; the archive holds the whole store, so it is
    // made here first, the user's alone, and minizip only writes into it.
    {
        FileDescriptor made { ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) };
        if (made.fd < 0 && errno == EEXIST)
            return base::Status::other("cannot write the archive " + path.filename().string() + ": the file exists");
        if (made.fd < 0 || !base::Paths::makePrivate(made.fd))
            return base::Status::error(
                "cannot create the archive " + path.filename().string(), base::Status::kindOfSystemError(errno));
    }
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        std::filesystem::remove(path, code);
        return base::Status::other("cannot create the archive " + path.filename().string());
    }
    base::Status status;
    for (const auto& member : members) {
        status = addMember(zip, member);
        if (!status)
            break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK && status)
        status = base::Status::error(
            "cannot finish the archive " + path.filename().string(), base::Status::kindOfSystemError(errno));
    if (!status) {
        std::filesystem::remove(path, code);
        return status.withPrefix("cannot write the archive " + path.filename().string() + ": ");
    }
    return {};
}

base::Status extractZip(const std::filesystem::path& archive, const std::filesystem::path& folder,
    const std::function<bool(const std::string&)>& accept, const UnzipLimits& limits, std::vector<std::string>& written,
    ZipRefusal* refusal)
{
    written.clear();
    if (refusal)
        *refusal = ZipRefusal::None;
    auto fail = [&](const std::string& reason, ZipRefusal why, base::Status::Kind kind = base::Status::Kind::Other) {
        std::error_code code;
        for (const auto& name : written)
            std::filesystem::remove(folder / name, code);
        written.clear();
        if (refusal)
            *refusal = why;
        return base::Status::error("cannot unpack " + archive.filename().string() + ": " + reason, kind);
    };
    UnzipHandle zip { unzOpen64(archive.c_str()) };
    if (!zip.file && isEmptyArchive(archive))
        return fail("it is empty", ZipRefusal::Empty);
    if (!zip.file)
        return fail("it is not a zip archive", ZipRefusal::NotAnArchive);
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(zip.file, &global) != UNZ_OK)
        return fail("its directory cannot be read", ZipRefusal::Damaged);
    if (global.number_entry == 0)
        return fail("it is empty", ZipRefusal::Empty);
    if (global.number_entry > limits.maxMembers)
        return fail("it holds too many members", ZipRefusal::TooManyMembers);
    // An archive whose directory says its members are too large together is refused before
    // anything is written; one that understates their sizes is stopped while it is read.
    std::uint64_t declared = 0;
    for (int result = unzGoToFirstFile(zip.file); result != UNZ_END_OF_LIST_OF_FILE;
         result = unzGoToNextFile(zip.file)) {
        unz_file_info64 info {};
        if (result != UNZ_OK || unzGetCurrentFileInfo64(zip.file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return fail("its directory is damaged", ZipRefusal::Damaged);
        declared += std::min<std::uint64_t>(info.uncompressed_size, limits.maxTotalSize + 1);
        if (declared > limits.maxTotalSize)
            return fail("its members are too large together", ZipRefusal::TooLarge);
    }
    std::set<std::string> seen;
    std::uint64_t unpacked = 0; // bytes written so far, all members together
    for (int result = unzGoToFirstFile(zip.file); result != UNZ_END_OF_LIST_OF_FILE;
         result = unzGoToNextFile(zip.file)) {
        if (result != UNZ_OK)
            return fail("its directory is damaged", ZipRefusal::Damaged);
        unz_file_info64 info {};
        std::array<char, 256> nameBuffer {};
        if (unzGetCurrentFileInfo64(zip.file, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0, nullptr, 0)
            != UNZ_OK)
            return fail("its directory is damaged", ZipRefusal::Damaged);
        if (info.size_filename >= nameBuffer.size())
            return fail("a member's name is too long", ZipRefusal::UnexpectedMember);
        const std::string name(nameBuffer.data(), info.size_filename);
        if (auto member = refusalOf(info, name, accept, seen, limits); !member.reason.empty())
            return fail(member.reason, member.kind);
        seen.insert(name);
        std::error_code code;
        if (std::filesystem::symlink_status(folder / name, code).type() != std::filesystem::file_type::not_found)
            return fail("the file " + name + " is already there", ZipRefusal::NotWritten);
        written.push_back(name);
        ZipRefusal why = ZipRefusal::None;
        if (auto status
            = extractCurrent(zip.file, folder / name, name, limits.maxMemberSize, limits.maxTotalSize, unpacked, why);
            !status)
            return fail(status.message(), why, status.kind());
    }
    return {};
}

} // namespace backup::detail
