#include <cstdlib>
#include <limits>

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

    unsetenv("TALLIBO_HOME");
    setenv("XDG_DATA_HOME", (testHome / "xdg").c_str(), 1);
    EXPECT_EQ(base::Paths::home(), testHome / "xdg" / "tallibo");

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (testHome / "user").c_str(), 1);
    EXPECT_EQ(base::Paths::home(), testHome / "user" / ".local" / "share" / "tallibo");
    setenv("TALLIBO_HOME", testHome.c_str(), 1);
}

} // namespace
