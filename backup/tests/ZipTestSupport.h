#pragma once

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace backuptest {

struct ZipEntry {
    std::string name;
    std::string content;
    unsigned mode = S_IFREG | 0644; // S_IFLNK makes a link whose target is `content`
    unsigned madeBy = 3; // the host of "version made by": 3 is Unix, 0 MS-DOS
    unsigned dosAttributes = 0; // the low byte of the external attributes
};

// Writes a zip archive as any zip tool could, hostile names and links included.
inline void makeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip) << path;
    for (const auto& entry : entries) {
        zip_fileinfo info {};
        info.external_fa = static_cast<uLong>(entry.mode) << 16 | entry.dosAttributes;
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                      Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                      entry.madeBy << 8, 0, 0),
            ZIP_OK);
        if (!entry.content.empty()) {
            ASSERT_EQ(
                zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Members named `names`, each of `size` zero bytes, written in chunks: each deflates to about a
// thousandth.
inline void makeZeroBombs(const std::filesystem::path& path, const std::vector<std::string>& names, std::size_t size)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    const std::string chunk(1 << 20, '\0');
    for (const auto& name : names) {
        zip_fileinfo info {};
        ASSERT_EQ(
            zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1), ZIP_OK);
        for (std::size_t written = 0; written < size; written += chunk.size())
            ASSERT_EQ(zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(chunk.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// One member of `size` zero bytes.
inline void makeZeroBomb(const std::filesystem::path& path, const std::string& name, std::size_t size)
{
    makeZeroBombs(path, { name }, size);
}

// The members of an archive in order, as "name:size" texts.
inline std::vector<std::string> listZip(const std::filesystem::path& path)
{
    std::vector<std::string> members;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return members;
    for (int result = unzGoToFirstFile(zip); result == UNZ_OK; result = unzGoToNextFile(zip)) {
        unz_file_info64 info {};
        char name[256] = {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        members.push_back(std::string(name) + ":" + std::to_string(info.uncompressed_size));
    }
    unzClose(zip);
    return members;
}

// The bytes of one member, or "" when it is missing.
inline std::string readMember(const std::filesystem::path& path, const std::string& member)
{
    std::string bytes;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return bytes;
    if (unzLocateFile(zip, member.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int count;
        while ((count = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(count));
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return bytes;
}

} // namespace backuptest
