#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"
#include "platform/host/Driver.h"
#include "platform/ui/Screen.h"

#include "interface/Appirater.h"
#include "interface/FirebaseConstants.h"

namespace {

class AppiraterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Screen::main().reset();
        Appirater::setNetworkCheck([this] { return network; });
    }
    void TearDown() override
    {
        Appirater::setNetworkCheck({});
        Appirater::setRouteTable("/proc/net/route");
        ui::Screen::main().reset();
    }

    // One launch: counts it and pumps until a due alert shows; answers whether it did.
    bool launch()
    {
        Appirater::sharedInstance().incrementAndRate(true);
        EXPECT_TRUE(driver.pumpUntilIdle());
        return driver.find("If you enjoy using Tallibo, would you mind taking a moment to rate it? It won't take "
                           "more than a minute. Thanks for your support!")
            != nullptr;
    }

    static std::int64_t uses() { return base::Defaults::standard().integerForKey(Appirater::kUseCount); }

    host::Driver driver;
    bool network = true;
};

// The counters over a simulated month of launches: the first day and the second use wait, a
// reminder waits a day, no network waits, a new version restarts the counting, an answer is final.
TEST_F(AppiraterTest, PromptsOnTheTimelineTheRulesGive)
{
    struct Step {
        double hour; // since the first launch
        bool newVersion; // the launch is of a version the counters do not belong to
        bool network;
        bool prompts;
        const char* answer; // tapped when it prompts
        std::int64_t usesAfter;
    };
    const Step steps[] = {
        { 0, false, true, false, nullptr, 1 }, // first use ever
        { 23, false, true, false, nullptr, 2 }, // not yet a day
        { 25, false, true, true, "Remind me later", 3 },
        { 48, false, true, false, nullptr, 4 }, // 23 hours after the reminder
        { 49.5, false, false, false, nullptr, 5 }, // due, but no network
        { 50, false, true, true, "Remind me later", 6 },
        { 60, true, true, false, nullptr, 1 }, // a new version counts again
        { 83, false, true, false, nullptr, 2 }, // its first day is not over
        { 84.5, false, true, true, "No, Thanks", 3 }, { 200, false, true, false, nullptr, 4 }, // declined: never again
        { 300, true, true, false, nullptr, 1 }, { 400, false, true, false, nullptr, 2 }, // ... not even after an update
    };
    const auto start = base::Clock::now();
    auto& defaults = base::Defaults::standard();
    for (const auto& step : steps) {
        SCOPED_TRACE("hour " + std::to_string(step.hour));
        base::Clock::set(start.dateByAddingTimeInterval(step.hour * 3600));
        if (step.newVersion)
            defaults.setObject(base::Value("0.9"), Appirater::kCurrentVersion);
        network = step.network;
        ASSERT_EQ(launch(), step.prompts);
        EXPECT_EQ(uses(), step.usesAfter);
        EXPECT_EQ(defaults.stringForKey(Appirater::kCurrentVersion), base::Bundle::bundleVersion());
        if (step.prompts) {
            auto tapped = driver.tap(step.answer);
            ASSERT_TRUE(tapped) << tapped.message();
            ASSERT_FALSE(driver.find("Remind me later"));
        }
    }
    EXPECT_TRUE(defaults.boolForKey(Appirater::kDeclinedToRate));
    EXPECT_TRUE(defaults.boolForKey(Appirater::kRatedCurrentVersion)); // an answered user stays answered
}

TEST_F(AppiraterTest, RatingEndsThePromptsAndAPostponingUserStartsAgainAfterAnUpdate)
{
    const auto start = base::Clock::now();
    auto& defaults = base::Defaults::standard();
    EXPECT_FALSE(launch());
    base::Clock::set(start.dateByAddingTimeInterval(25 * 3600));
    ASSERT_TRUE(launch());
    ASSERT_TRUE(driver.snapshot("rating-prompt.png"));
    ASSERT_TRUE(driver.tap("Remind me later"));
    EXPECT_DOUBLE_EQ(
        defaults.doubleForKey(Appirater::kReminderRequestDate), base::Clock::now().timeIntervalSince1970());

    // An update for a user who only postponed: counting from the start, reminder forgotten.
    defaults.setObject(base::Value("0.9"), Appirater::kCurrentVersion);
    base::Clock::set(start.dateByAddingTimeInterval(30 * 3600));
    EXPECT_FALSE(launch());
    EXPECT_EQ(uses(), 1);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(Appirater::kFirstUseDate), base::Clock::now().timeIntervalSince1970());
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(Appirater::kReminderRequestDate), 0);
    EXPECT_FALSE(defaults.boolForKey(Appirater::kDeclinedToRate));

    base::Clock::set(start.dateByAddingTimeInterval(55 * 3600));
    ASSERT_TRUE(launch());
    ASSERT_TRUE(driver.tap("Rate Tallibo"));
    EXPECT_TRUE(defaults.boolForKey(Appirater::kRatedCurrentVersion));
    base::Clock::set(start.dateByAddingTimeInterval(500 * 3600));
    EXPECT_FALSE(launch());
}

// The network test reads the routing table: only a default route that is up counts.
TEST_F(AppiraterTest, TheNetworkIsThereWithADefaultRouteThatIsUp)
{
    Appirater::setNetworkCheck({});
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* what;
        std::optional<std::string> table;
        bool connected;
    };
    const Case cases[] = {
        { "a default route", header + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true },
        { "a local network only", header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false },
        { "a default route that is down", header + "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
            false },
        { "no routes", header, false },
        { "garbage", std::string("Iface\nxx yy zz qq\n\n"), false },
        { "no table", std::nullopt, false },
    };
    auto file = base::Paths::home() / "route";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (c.table)
            std::ofstream(file) << *c.table;
        Appirater::setRouteTable(file.string());
        EXPECT_EQ(Appirater::sharedInstance().connectedToNetwork(), c.connected);
    }
}

TEST_F(AppiraterTest, ALaunchCountsOnAThreadOfItsOwn)
{
    // The thread may outlive the test: its network test must not reach into the fixture.
    Appirater::setNetworkCheck([] { return false; });
    Appirater::appLaunched(true);
    for (int n = 0; n < 500 && Appirater::isCounting(); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Appirater::isCounting());
    EXPECT_EQ(uses(), 1);
    EXPECT_TRUE(Appirater::reviewURL().empty()); // nothing configured in the tests' build
}

// The operations nothing in the app calls yet: a significant event counts on its own thread and
// prompts by the same rules; the foreground and no-argument starts count a use.
TEST_F(AppiraterTest, SignificantEventsAndTheOtherStartsCount)
{
    Appirater::setNetworkCheck([] { return false; });
    auto wait = [] {
        for (int n = 0; n < 500 && Appirater::isCounting(); ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    Appirater::userDidSignificantEvent(true);
    wait();
    Appirater::userDidSignificantEvent(false);
    wait();
    auto& defaults = base::Defaults::standard();
    EXPECT_EQ(defaults.integerForKey(Appirater::kSignificantEventCount), 2);
    EXPECT_EQ(uses(), 0) << "an event is not a launch";
    EXPECT_GT(defaults.doubleForKey(Appirater::kFirstUseDate), 0) << "the first event starts the first day";
    Appirater::appLaunched();
    wait();
    Appirater::appEnteredForeground(true);
    wait();
    EXPECT_EQ(uses(), 2);

    // A day later, with a network, an event prompts as a launch would.
    Appirater::setNetworkCheck([] { return true; });
    base::Clock::advance(25 * 3600);
    Appirater::sharedInstance().incrementSignificantEventAndRate(true);
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_NE(driver.find("No, Thanks"), nullptr);
    ASSERT_TRUE(driver.tap("No, Thanks").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(defaults.integerForKey(Appirater::kSignificantEventCount), 3);
}

// A use count at the largest number was written back as the smallest after a start, which read as
// a count that never began. Both counters stop at their largest value, on disk too.
TEST_F(AppiraterTest, TheCountersStopAtTheirLargestValue)
{
    constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
    network = false;
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(base::Bundle::bundleVersion()), Appirater::kCurrentVersion);
    defaults.setInteger(kLargest, Appirater::kUseCount);
    defaults.setInteger(kLargest, Appirater::kSignificantEventCount);
    Appirater::sharedInstance().incrementAndRate(false);
    Appirater::sharedInstance().incrementSignificantEventAndRate(false);
    EXPECT_EQ(uses(), kLargest);
    EXPECT_EQ(defaults.integerForKey(Appirater::kSignificantEventCount), kLargest);
    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(30)));
    base::Defaults disk(base::Paths::preferences() / "standard.json");
    EXPECT_EQ(disk.integerForKey(Appirater::kUseCount), kLargest);
    EXPECT_EQ(disk.integerForKey(Appirater::kSignificantEventCount), kLargest);
}

TEST(FirebaseConstants, ShowRatingsReviewReadsTrueUntilSet)
{
    auto& constants = FirebaseConstants::instance();
    constants.setShowRatingsReview(std::nullopt);
    EXPECT_EQ(constants.showRatingsReview(), "true");
    constants.setShowRatingsReview("");
    EXPECT_EQ(constants.showRatingsReview(), "true");
    constants.setShowRatingsReview("false");
    EXPECT_EQ(constants.showRatingsReview(), "false");
    constants.setShowRatingsReview(std::nullopt);
}

} // namespace
