#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

TEST(Clock, TestsStartAtTheFixedEpochAndAdvance)
{
    EXPECT_EQ(base::Clock::now().timeIntervalSince1970(), base::testing::kTestEpoch);
    base::Clock::advance(90.5);
    EXPECT_EQ(base::Date::now().timeIntervalSince1970(), base::testing::kTestEpoch + 90.5);
}

TEST(Clock, SystemClockMovesAndAdvanceOffsetsIt)
{
    base::Clock::useSystemClock();
    auto before = base::Clock::now();
    base::Clock::advance(3600);
    auto after = base::Clock::now();
    EXPECT_GE(after.timeIntervalSinceDate(before), 3600);
    EXPECT_LT(after.timeIntervalSinceDate(before), 3660);
    base::Clock::useSystemClock();
}

// A failed comparison of dates used to show eight bytes of a double; it shows the dates.
TEST(Clock, DatesPrintAsDatesInFailureMessages)
{
    const struct {
        double seconds;
        const char* printed;
    } cases[] = {
        { base::testing::kTestEpoch, "2026-01-15 12:00:00 UTC" },
        { base::testing::kTestEpoch + 90.25, "2026-01-15 12:01:30.250 UTC" },
        { -0.5, "1969-12-31 23:59:59.500 UTC" },
        { std::numeric_limits<double>::quiet_NaN(), "no date (NaN)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(::testing::PrintToString(base::Date(c.seconds)), c.printed) << c.seconds;
}

TEST(Paths, HomeFollowsTheEnvironmentInOrder)
{
    auto testHome = base::testing::testHome();
    EXPECT_EQ(base::Paths::home(), testHome);
    EXPECT_EQ(base::Paths::documents(), testHome / "Documents");
    EXPECT_TRUE(std::filesystem::is_directory(testHome / "Documents"));

    base::Paths::setEnvironment("TALLIBO_HOME", "");
    base::Paths::setEnvironment("XDG_DATA_HOME", testHome / "xdg");
    EXPECT_EQ(base::Paths::home(), testHome / "xdg" / "tallibo");

    base::Paths::setEnvironment("XDG_DATA_HOME", "");
    base::Paths::setEnvironment("HOME", testHome / "user");
    EXPECT_EQ(base::Paths::home(), testHome / "user" / ".local" / "share" / "tallibo");
    base::testing::setHome(testHome);
}

TEST(Paths, ResourcesAreInShareTalliboOfTheNearestFolderAboveTheProgram)
{
    // Each case has a tree of its own under the test's home: the program and the folders made.
    const struct {
        const char* program;
        std::vector<const char*> folders;
        const char* found;
    } cases[] = {
        // installed: <prefix>/bin beside <prefix>/share
        { "installed/bin/tallibo", { "installed/share/tallibo" }, "installed/share/tallibo" },
        // the build tree's programs, at any depth, share the tree's folder
        { "build/app/tallibo", { "build/share/tallibo" }, "build/share/tallibo" },
        { "deep/accounts/screens/accounts_screens_tests", { "deep/share/tallibo" }, "deep/share/tallibo" },
        // the nearest folder wins over one further up
        { "outer/inner/bin/tallibo", { "outer/share/tallibo", "outer/inner/share/tallibo" },
            "outer/inner/share/tallibo" },
        // a "share" without tallibo in it is passed by
        { "other/sub/bin/tallibo", { "other/sub/share/fonts", "other/share/tallibo" }, "other/share/tallibo" },
        // nothing anywhere: the installed place, which a message about a missing resource then names
        { "lonely/bin/tallibo", {}, "lonely/share/tallibo" },
    };
    const auto root = base::testing::testHome() / "trees";
    for (const auto& c : cases) {
        const auto program = root / c.program;
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "";
        for (const char* folder : c.folders)
            std::filesystem::create_directories(root / folder);
        EXPECT_EQ(base::Paths::resourcesBeside(program), root / c.found) << c.program;
    }
}

// The programs used to find their resources through the checkout's folder, compiled in: an
// installed app lost them with its checkout. A program of the build tree finds the tree's own
// share/tallibo above it, and TALLIBO_RESOURCES still overrides.
TEST(Paths, ThisProgramFindsTheBuildTreesResourcesUnlessTheEnvironmentSaysOtherwise)
{
    base::Paths::setEnvironment("TALLIBO_RESOURCES", "");
    const auto program = base::Paths::program();
    ASSERT_EQ(program.filename(), "base_tests");
    const auto resources = base::Paths::resources();
    EXPECT_EQ(resources, base::Paths::resourcesBeside(program));
    EXPECT_TRUE(std::filesystem::is_regular_file(resources / "theme_colors.json")) << resources;
    EXPECT_NE(resources, base::testing::sourceFolder() / "resources");
    const auto tree = resources.parent_path().parent_path();
    EXPECT_EQ(std::mismatch(tree.begin(), tree.end(), program.begin(), program.end()).first, tree.end())
        << resources << " is not above " << program;

    const auto elsewhere = base::testing::testHome() / "elsewhere";
    base::Paths::setEnvironment("TALLIBO_RESOURCES", elsewhere);
    EXPECT_EQ(base::Paths::resources(), elsewhere);
    base::Paths::setEnvironment("TALLIBO_RESOURCES", "");
}

} // namespace
