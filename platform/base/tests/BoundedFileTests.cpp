#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Paths.h"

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
    case Outcome::TooLarge:
        return "TooLarge";
    case Outcome::Unreadable:
        return "Unreadable";
    }
    return "?";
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
        { "pipe", Outcome::Unreadable, "" },
        { "folder", Outcome::Unreadable, "" },
        { "absent", Outcome::Absent, "" },
    };
    for (const auto& c : cases) {
        auto file = base::BoundedFile::read(home / c.name, 100);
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

} // namespace
