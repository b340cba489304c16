#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Paths.h"

namespace {

// The id of a process that has ended (a child that exits at once, waited for).
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::set<std::string> namesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Used to go wrong: an export killed while it wrote left ".Tallibo.csv.tmp-<pid>-<n>" (megabytes
// of it) for good. The temporaries of writers that no longer run go; what another writer may still
// be writing, and every file that is not such a temporary, stays.
TEST(AtomicFile, LeftoversOfWritersThatNoLongerRunAreRemoved)
{
    const auto folder = base::Paths::documents();
    std::filesystem::create_directories(folder);
    const auto ended = std::to_string(endedProcess());
    const auto ours = std::to_string(::getpid());
    const auto running = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        { ".Tallibo.csv.tmp-" + ended + "-0", true }, // a killed export
        { ".standard.json.tmp-" + ended + "-12", true }, // a killed settings write
        { ".Tallibo.csv.tmp-" + ours + "-3", false }, // this process is writing it
        { ".group.json.tmp-" + running + "-1", false }, // another program still running (the widget)
        { "Tallibo.csv", false }, // the target itself
        { "Tallibo.csv.tmp-" + ended + "-0", false }, // not hidden: not one of ours
        { ".Tallibo.csv.tmp-" + ended + "-", false }, { ".Tallibo.csv.tmp-x" + ended + "-0", false },
        { ".Tallibo.csv.tmp--0", false }, { ".tmp-" + ended + "-0", false }, // no target name
        { ".Tallibo.csv.tmp-99999999999999999999-0", false }, // no process id
    };
    std::set<std::string> kept;
    for (const auto& c : cases) {
        std::ofstream(folder / c.name) << "part of a file";
        if (!c.removed)
            kept.insert(c.name);
    }
    // A folder with such a name is not a temporary of ours.
    const auto folderName = ".Unzipped.tmp-" + ended + "-0";
    std::filesystem::create_directory(folder / folderName);
    kept.insert(folderName);

    auto removed = base::AtomicFile::removeLeftovers(folder);
    EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
        (std::set<std::string> { cases[0].name, cases[1].name }));
    EXPECT_EQ(namesIn(folder), kept);
    EXPECT_TRUE(base::AtomicFile::removeLeftovers(folder / "not there").empty());
}

} // namespace
