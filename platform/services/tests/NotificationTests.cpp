#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/HostileFiles.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/CalendarAlarmNotifier.h"
#include "platform/services/IcsEventStore.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/detail/Files.h"
#include "platform/services/tests/ServicesTestReset.h"

namespace {

using services::CalendarAlarmNotifier;
using services::CalendarEvent;
using services::EventSpan;
using services::IcsEventStore;
using services::LocalNotificationCenter;
using services::NotificationAuthorization;
using services::NotificationContent;
using services::NotificationRequest;
using services::RecurrenceFrequency;
using services::RecurrenceRule;

constexpr double kSecondsPerDay = 86400;

// Collects what the banner hook and the desktop notifier were given.
class Shown : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalNotificationCenter::setBannerHook(
            [this](const NotificationContent& content) { banners += content.title + "; "; });
        LocalNotificationCenter::setDesktopNotifier(
            [this](const NotificationContent& content) { desktop += content.body + "; "; });
    }
    void TearDown() override
    {
        LocalNotificationCenter::setBannerHook({});
        LocalNotificationCenter::setDesktopNotifier({});
    }

    NotificationRequest reminder(int number, double daysAhead)
    {
        return { "AppNotifier" + std::to_string(number), { "View", "Reminder " + std::to_string(number), "default" },
            base::Clock::now().dateByAddingTimeInterval(daysAhead * kSecondsPerDay) };
    }

    std::string pendingText()
    {
        std::string text;
        for (const auto& request : LocalNotificationCenter::current().pendingNotificationRequests())
            text += request.identifier + "@"
                + std::to_string(static_cast<int>(
                    (request.fireDate.timeIntervalSince1970() - base::testing::kTestEpoch) / kSecondsPerDay))
                + " ";
        return text;
    }

    std::string banners;
    std::string desktop;
};

} // namespace

TEST_F(Shown, PendingRequestsAreReplacedRemovedAndKept)
{
    auto& center = LocalNotificationCenter::current();
    center.removeAllPendingNotificationRequests();
    for (int i = 4; i >= 1; --i)
        ASSERT_TRUE(center.add(reminder(i, 4.0 * i)));
    ASSERT_TRUE(center.add(reminder(2, 2))); // same identifier: replaces
    EXPECT_EQ(pendingText(), "AppNotifier2@2 AppNotifier1@4 AppNotifier3@12 AppNotifier4@16 ");
    center.removePendingNotificationRequests({ "AppNotifier1", "AppNotifier9" });
    EXPECT_EQ(pendingText(), "AppNotifier2@2 AppNotifier3@12 AppNotifier4@16 ");

    // Kept on disk: what a later run finds.
    servicestest::landWrites();
    auto stored = services::detail::readFile(LocalNotificationCenter::storeFile(), services::detail::kMaxListFile);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("AppNotifier4"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(LocalNotificationCenter::storeFile()).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "the user's reminders are theirs alone";

    // A spoiled file reads as no pending requests rather than a crash.
    ASSERT_TRUE(
        base::AtomicFile::write(LocalNotificationCenter::storeFile(), "[{\"identifier\":3,\"fireDate\":\"x\"}, 7"));
    EXPECT_EQ(pendingText(), "");
}

// The pending list was parsed whole, whatever its size (36 MB took the app to 803 MB). A list
// past its bound is not read: there are no pending requests, and the next change writes a sound
// list in its place.
TEST_F(Shown, PendingListPastItsBoundIsNotRead)
{
    auto& center = LocalNotificationCenter::current();
    const std::string entry = R"({"identifier": "AppNotifier1", "title": "View", "body": "Rent", "fireDate": )"
        + std::to_string(base::testing::kTestEpoch + kSecondsPerDay) + "}";
    const std::string padding(services::detail::kMaxNotificationsFile, ' ');
    ASSERT_TRUE(base::AtomicFile::write(LocalNotificationCenter::storeFile(), "[" + entry + padding + "]"));
    EXPECT_EQ(pendingText(), "");
    ASSERT_TRUE(base::AtomicFile::write(LocalNotificationCenter::storeFile(), "[" + entry + "]"));
    EXPECT_EQ(pendingText(), "AppNotifier1@1 ") << "the same list within the bound";

    ASSERT_TRUE(base::AtomicFile::write(LocalNotificationCenter::storeFile(), "[" + entry + padding + "]"));
    ASSERT_TRUE(center.add(reminder(2, 2)));
    EXPECT_EQ(pendingText(), "AppNotifier2@2 ");
    servicestest::landWrites();
    EXPECT_LT(std::filesystem::file_size(LocalNotificationCenter::storeFile()), 4096u);
    // The list that was refused is kept beside it, as it was.
    auto aside = LocalNotificationCenter::storeFile();
    aside += ".corrupt-20260115-120000";
    EXPECT_TRUE(
        services::detail::readFile(aside, 2 * services::detail::kMaxNotificationsFile) == "[" + entry + padding + "]")
        << "the refused list is kept as it was";
}

// A list of 16 MiB took the app to 392 MB, parsed whole. The list holds a handful of reminders
// and alarms: past its bound of 1 MiB it is not read at all, and a full list at the bound costs
// a few tens of megabytes at most.
TEST_F(Shown, PendingListsCostLittleMemoryAtAnySize)
{
    const std::string entry = R"({"identifier": "AppNotifier1", "title": "View", "body": "Add your expenses", )"
                              R"("sound": "default", "fireDate": 1.0e10})";
    auto listOf = [&](std::size_t bytes) {
        std::string text = "[" + entry;
        while (text.size() + entry.size() + 2 < bytes)
            text += "," + entry;
        return text + "]";
    };
    struct Case {
        const char* what;
        std::size_t bytes;
        bool read;
    };
    const Case cases[] = {
        { "16 MiB", 16 * 1024 * 1024, false },
        { "at the bound", services::detail::kMaxNotificationsFile, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto list = listOf(c.bytes);
        ASSERT_TRUE(base::AtomicFile::write(LocalNotificationCenter::storeFile(), list));
        base::testing::StartWatch watch(c.what, base::Paths::home(), 64 * 1024 * 1024);
        auto pending = LocalNotificationCenter::current().pendingNotificationRequests();
        EXPECT_FALSE(watch.stop());
        const auto entries = (list.size() - 1) / (entry.size() + 1);
        EXPECT_EQ(pending.size(), c.read ? entries : 0);
        std::printf("a pending list of %s: memory grew by at most %zu MB\n", c.what, watch.largestGrowth() >> 20);
    }
}

TEST_F(Shown, DueRequestsAreShownOnceThroughBothChannels)
{
    auto& center = LocalNotificationCenter::current();
    center.removeAllPendingNotificationRequests();
    ASSERT_TRUE(center.add(reminder(1, 4)));
    ASSERT_TRUE(center.add(reminder(2, 8)));
    EXPECT_TRUE(center.deliverDueNotifications().empty());

    base::Clock::advance(4 * kSecondsPerDay); // exactly the first date
    auto shown = center.deliverDueNotifications();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(banners, "View; ");
    EXPECT_EQ(desktop, "Reminder 1; ");
    EXPECT_TRUE(center.deliverDueNotifications().empty()) << "never twice";
    EXPECT_EQ(pendingText(), "AppNotifier2@8 ");

    // Through the run loop's timer, and only while the user allows notifications.
    center.requestAuthorization([] { return false; }, nullptr);
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::Denied);
    center.startDelivering(60);
    base::Clock::advance(5 * kSecondsPerDay);
    base::Dispatch::main().runPending();
    center.stopDelivering();
    EXPECT_EQ(banners, "View; ") << "refused: dropped unseen";
    EXPECT_EQ(pendingText(), "");
}

TEST_F(Shown, CalendarAlarmsRingWhileTheAppRuns)
{
    IcsEventStore store;
    store.requestAccess(nullptr);
    CalendarEvent rent;
    rent.title = "Rent";
    rent.notes = "flat- by Tallibo";
    rent.startDate = rent.endDate = base::Clock::now().dateByAddingTimeInterval(3 * 3600);
    rent.alarmOffset = -3600; // two hours from now
    rent.recurrence = RecurrenceRule { RecurrenceFrequency::Daily, 1, {}, std::nullopt };
    ASSERT_TRUE(store.saveEvent(rent, EventSpan::ThisEvent));
    CalendarEvent silent = rent;
    silent.identifier.clear();
    silent.title = "No alarm";
    silent.alarmOffset.reset();
    ASSERT_TRUE(store.saveEvent(silent, EventSpan::ThisEvent));

    CalendarAlarmNotifier notifier;
    base::Clock::advance(2 * 3600 - 1);
    EXPECT_TRUE(notifier.deliverDueAlarms().empty());
    base::Clock::advance(1); // the alarm's very second
    EXPECT_EQ(notifier.deliverDueAlarms(), std::vector<std::string> { "Rent" });
    EXPECT_TRUE(notifier.deliverDueAlarms().empty());
    base::Clock::advance(2 * kSecondsPerDay); // two more daily alarms passed while nobody checked
    EXPECT_EQ(notifier.deliverDueAlarms(), (std::vector<std::string> { "Rent", "Rent" }));
    EXPECT_EQ(banners, "Rent; Rent; Rent; ");
    EXPECT_EQ(desktop, "flat- by Tallibo; flat- by Tallibo; flat- by Tallibo; ");
}

TEST_F(Shown, CalendarAlarmsKeepTheirClockTimeWhenTheClocksChange)
{
    base::testing::setTimeZone("Europe/Berlin");
    base::Calendar berlin;
    base::Clock::set(berlin.date(2026, 3, 28, 6));
    IcsEventStore store;
    store.requestAccess(nullptr);
    CalendarEvent gym;
    gym.title = "Gym";
    gym.startDate = gym.endDate = berlin.date(2026, 3, 28, 8);
    gym.alarmOffset = -3600; // 07:00 every day
    gym.recurrence = RecurrenceRule { RecurrenceFrequency::Daily, 1, {}, std::nullopt };
    ASSERT_TRUE(store.saveEvent(gym, EventSpan::ThisEvent));

    CalendarAlarmNotifier notifier;
    // The night of 29 March is an hour short; the alarm still rings at 07:00 on the clock.
    for (auto [day, hour, minute, second, expected] :
        std::vector<std::tuple<int, int, int, int, std::vector<std::string>>> {
            { 28, 7, 0, 0, { "Gym" } },
            { 29, 6, 59, 59, {} },
            { 29, 7, 0, 0, { "Gym" } },
            { 30, 6, 59, 59, {} },
            { 30, 7, 0, 0, { "Gym" } },
        }) {
        base::Clock::set(berlin.date(2026, 3, day, hour, minute, second));
        EXPECT_EQ(notifier.deliverDueAlarms(), expected) << "at " << day << " March " << hour << ":" << minute;
    }
}
