#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/HostileFiles.h"

namespace {

using Outcome = base::BoundedFile::Outcome;

void write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const char* nameOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Read:
        return "Read";
    case Outcome::Absent:
        return "Absent";
    case Outcome::NotRegular:
        return "NotRegular";
    case Outcome::TooLarge:
        return "TooLarge";
    case Outcome::Unreadable:
        return "Unreadable";
    }
    return "?";
}

// Reads here take microseconds; one still running after this long is stuck.
constexpr std::chrono::seconds kReadDeadline { 20 };

// BoundedFile::read of `path`, watched, so that a read that would hang fails the test at once and
// says which: one that waits in the open of a pipe for a writer (the pipe is then opened from here,
// which lets it end), or one that has not returned by kReadDeadline (the program then ends).
base::BoundedFile::Result watchedRead(const std::filesystem::path& path, std::size_t maxBytes)
{
    const std::string reader = "BoundedFile::read(\"" + path.string() + "\")";
    base::testing::StartWatch watch(reader, path.parent_path(), 64 * 1024 * 1024);
    auto reading = std::async(std::launch::async, [&] { return base::BoundedFile::read(path, maxBytes); });
    if (reading.wait_for(kReadDeadline) != std::future_status::ready) {
        std::fprintf(stderr, "%s has not returned after %lld s\n", reader.c_str(),
            static_cast<long long>(kReadDeadline.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    EXPECT_FALSE(watch.stop()) << reader << " waited in the open of a pipe for a writer, which would never come";
    return reading.get();
}

// A file is taken whole up to its bound and refused past it; what is not a plain file (a pipe
// that would block, a folder) is refused unread, and a missing file says so.
TEST(BoundedFile, ReadsWholeFilesWithinTheBoundOnly)
{
    const auto home = base::Paths::home();
    write(home / "empty", "");
    write(home / "at-bound", std::string(100, 'a'));
    write(home / "past-bound", std::string(101, 'b'));
    write(home / "large", std::string(1 << 20, 'c'));
    ASSERT_EQ(::mkfifo((home / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(home / "folder");
    std::filesystem::create_symlink("/dev/zero", home / "zeros");
    std::filesystem::create_symlink(home / "nowhere", home / "dangling");
    std::filesystem::create_symlink(home / "at-bound", home / "link");

    struct Case {
        const char* name;
        Outcome outcome;
        std::string contents;
    };
    const Case cases[] = {
        { "empty", Outcome::Read, "" },
        { "at-bound", Outcome::Read, std::string(100, 'a') },
        { "past-bound", Outcome::TooLarge, "" },
        { "large", Outcome::TooLarge, "" },
        { "pipe", Outcome::NotRegular, "" },
        { "folder", Outcome::NotRegular, "" },
        { "zeros", Outcome::NotRegular, "" }, // a link to /dev/zero: endless, and says it is empty
        { "dangling", Outcome::Absent, "" },
        { "link", Outcome::Read, std::string(100, 'a') },
        { "absent", Outcome::Absent, "" },
    };
    for (const auto& c : cases) {
        auto file = watchedRead(home / c.name, 100);
        EXPECT_STREQ(nameOf(file.outcome), nameOf(c.outcome)) << c.name;
        EXPECT_EQ(file.contents, c.contents) << c.name;
    }
    EXPECT_EQ(base::BoundedFile::describe(Outcome::TooLarge, 100), "is larger than 100 bytes");
}

// A file that grows between the size check and the read (a writer appending, or /proc files,
// which say they are empty) is still stopped at the bound.
TEST(BoundedFile, FilesThatSayTheyAreEmptyAreStillBound)
{
    auto small = base::BoundedFile::read("/proc/self/status", 1 << 20);
    ASSERT_EQ(nameOf(small.outcome), std::string("Read"));
    EXPECT_NE(small.contents.find("VmRSS"), std::string::npos);
    auto bound = base::BoundedFile::read("/proc/self/status", 16);
    EXPECT_STREQ(nameOf(bound.outcome), "TooLarge");
    EXPECT_TRUE(bound.contents.empty());
}

// Where a file read is handed on, a link in its place is refused, whatever it points to; the
// streaming open checks the same way and gives the descriptor of the file it checked.
TEST(BoundedFile, LinksAreRefusedWhereAskedAndCopiesGetTheCheckedFile)
{
    const auto home = base::Paths::home();
    write(home / "secret", "the user's own");
    std::filesystem::create_symlink(home / "secret", home / "export.csv");
    std::filesystem::create_symlink("/dev/zero", home / "zeros");

    using Links = base::BoundedFile::Links;
    EXPECT_STREQ(nameOf(base::BoundedFile::read(home / "export.csv", 100, Links::Refuse).outcome), "NotRegular");
    EXPECT_STREQ(nameOf(base::BoundedFile::read(home / "zeros", 100, Links::Refuse).outcome), "NotRegular");
    EXPECT_EQ(base::BoundedFile::read(home / "secret", 100, Links::Refuse).contents, "the user's own");

    auto opened = base::BoundedFile::open(home / "secret");
    ASSERT_STREQ(nameOf(opened.outcome()), "Read");
    char buffer[32] {};
    ASSERT_EQ(::read(opened.descriptor(), buffer, sizeof buffer), 14);
    EXPECT_EQ(std::string(buffer), "the user's own");
    EXPECT_EQ(opened.stamp().size, 14);
    auto zeros = base::BoundedFile::open(home / "zeros");
    EXPECT_STREQ(nameOf(zeros.outcome()), "NotRegular");
    EXPECT_EQ(zeros.descriptor(), -1);
}

// Tests run as root, for whom a mode of 000 stops no read: the seam makes the system refuse the
// open instead, and such a file reads as Unreadable, never as Absent. Without root the mode alone
// does it, and the same holds.
TEST(BoundedFile, AFileTheSystemWillNotOpenIsUnreadableNotAbsent)
{
    const auto home = base::Paths::home();
    write(home / "locked", "{}");
    ::chmod((home / "locked").c_str(), 0);
    base::BoundedFile::setOpenFailureForTesting(
        [&](const std::filesystem::path& path) { return path == home / "locked" ? EACCES : 0; });
    auto locked = base::BoundedFile::read(home / "locked", 100);
    auto other = base::BoundedFile::read(home / "absent", 100);
    base::BoundedFile::setOpenFailureForTesting({});
    EXPECT_STREQ(nameOf(locked.outcome), "Unreadable");
    EXPECT_STREQ(nameOf(other.outcome), "Absent");
    EXPECT_EQ(base::BoundedFile::describe(Outcome::Unreadable, 100), "cannot be read");
}

// The test's unreadable file is refused by its inode. Once the program under test removes or
// replaces it, a file system hands that inode to the next file made (ext4 does at once); the file
// written in its place, or any other, reads as usual. Without this, a settings file written after
// the store replaced its unreadable record read as unreadable, and a start said that settings
// were reset.
TEST(BoundedFile, OnlyTheFileMadeUnreadableIsRefusedEvenOnceItIsRemoved)
{
    const auto folder = base::Paths::home() / "inode-reuse";
    std::filesystem::create_directories(folder);
    base::testing::HostileFile hostile(folder / "record", base::testing::HostileKind::Unreadable, "1 2\n");
    EXPECT_STREQ(nameOf(base::BoundedFile::read(folder / "record", 100).outcome), "Unreadable");
    std::filesystem::remove(folder / "record");
    for (int i = 0; i < 8; ++i) {
        const auto made = folder / ("after-" + std::to_string(i));
        write(made, "{}");
        auto read = base::BoundedFile::read(made, 100);
        EXPECT_STREQ(nameOf(read.outcome), "Read") << made;
    }
}

} // namespace
