#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

std::vector<std::string> logLines()
{
    std::ifstream file(base::Paths::logs() / std::string(base::Log::fileName()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(Log, LinesAreStampedWithTheClockAndAppendedToTheLogFile)
{
    base::Log::setEchoesToStandardError(false);
    base::log("first");
    base::Clock::advance(61.25);
    base::Log::line("second line");
    base::Log::setEchoesToStandardError(true);

    auto lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2026-01-15 12:00:00.000 first");
    EXPECT_EQ(lines[1], "2026-01-15 12:01:01.250 second line");
}

TEST(Log, TracesReachTheFileOnlyWhileTracingIsOn)
{
    base::Log::setEchoesToStandardError(false);
    base::Log::setTracing(false);
    base::trace("Account cards shown");
    base::log("The account order could not be saved");
    base::Log::setTracing(true);
    base::trace("Lock lifted");
    base::Log::setEchoesToStandardError(true);

    auto lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2026-01-15 12:00:00.000 The account order could not be saved");
    EXPECT_EQ(lines[1], "2026-01-15 12:00:00.000 Lock lifted");
}

// A pasted note of bytes that are not UTF-8, with a NUL and a line break, went into the file as it
// came: the log became a binary file to grep and the note a line of its own. Each line stays one
// line of valid text, with escapes for what cannot be shown.
TEST(Log, WhatALineCannotShowIsEscaped)
{
    base::Log::setEchoesToStandardError(false);
    base::log(std::string("Note: caf\xE9\0 first\nsecond\x1B[2J \xE2\x82", 31));
    base::log("next");
    base::Log::setEchoesToStandardError(true);

    auto lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2026-01-15 12:00:00.000 Note: caf\\xE9\\u{0} first\\nsecond\\u{1B}[2J \\xE2\\x82");
    EXPECT_EQ(lines[1], "2026-01-15 12:00:00.000 next");
}

TEST(Log, LinesFromManyThreadsNeverInterleave)
{
    base::Log::setEchoesToStandardError(false);
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i)
                base::log("thread " + std::to_string(t) + " line " + std::to_string(i) + std::string(50, 'x'));
        });
    }
    for (auto& thread : threads)
        thread.join();
    base::Log::setEchoesToStandardError(true);

    auto lines = logLines();
    ASSERT_EQ(lines.size(), std::size_t(kThreads * kLinesEach));
    std::set<std::string> seen;
    for (const auto& line : lines) {
        auto text = line.substr(std::string("2026-01-15 12:00:00.000 ").size());
        EXPECT_TRUE(text.starts_with("thread ") && text.ends_with(std::string(50, 'x'))) << line;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), lines.size());
}

// Used to go wrong: on a full disk a line was written in part, and the next line went on after it,
// on the same line. A line that cannot be written whole leaves nothing of itself, here when the
// process may not make the file any larger (as a full disk stops a write), whatever the room left.
TEST(Log, ALineIsWrittenWholeOrNotAtAll)
{
    base::Log::setEchoesToStandardError(false);
    base::log("before the disk filled up");
    const auto path = base::Paths::logs() / std::string(base::Log::fileName());
    const auto size = std::filesystem::file_size(path);
    struct rlimit original { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    for (std::size_t room : { 0, 1, 30, 200 }) {
        struct rlimit limited = original;
        limited.rlim_cur = static_cast<rlim_t>(size + room);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        base::log("a line longer than the room left " + std::string(300, 'x'));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);
        EXPECT_EQ(std::filesystem::file_size(path), size) << room << " bytes left";
    }
    signal(SIGXFSZ, previousHandler);
    base::log("after there was room again");
    base::Log::setEchoesToStandardError(true);

    auto lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2026-01-15 12:00:00.000 before the disk filled up");
    EXPECT_EQ(lines[1], "2026-01-15 12:00:00.000 after there was room again");
}

// A trace is written for every input: a line looked at the logs folder (a stat, and a chmod when
// its mode had changed) before each write. The folder is made once for a home folder; a line that
// finds it gone makes it again, and a line for another home folder goes there.
TEST(Log, TheLogsFolderIsMadeOncePerHomeAndAgainWhenItIsGone)
{
    base::Log::setEchoesToStandardError(false);
    base::log("first");
    const auto folder = base::Paths::logs();
    struct stat info { };
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // Left as it is by the next line: nothing looked at it.
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    base::log("second");
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);

    std::filesystem::remove_all(folder);
    base::log("after the folder went");
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "2026-01-15 12:00:00.000 after the folder went");

    const auto home = base::Paths::home();
    const auto other = home / "elsewhere";
    base::testing::setHome(other);
    base::log("in another home");
    lines = logLines();
    base::testing::setHome(home);
    base::Log::setEchoesToStandardError(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "2026-01-15 12:00:00.000 in another home");
    EXPECT_TRUE(std::filesystem::is_directory(other / "Logs"));
}

} // namespace
