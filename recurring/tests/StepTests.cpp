#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"

#include "RecurringTestSupport.h"
#include "recurring/NotificationCalculator.h"
#include "recurring/RepeatTypeCalculator.h"
#include "store/RepeatType.h"
#include "store/VXDateTimeUtils.h"

namespace {

using recurringtest::at;
using recurringtest::text;

// "Quarterly" used to come before "Bi-Monthly", out of the order of the steps around it.
TEST(RepeatType, ListsTheNineTypesInDisplayOrder)
{
    std::vector<std::string> expected { "None", "Daily", "Weekly", "Bi-Weekly", "Fortnightly", "Monthly", "Bi-Monthly",
        "Quarterly", "Yearly" };
    EXPECT_EQ(RepeatType::allTexts(), expected);
}

TEST(RepeatTypeCalculator, StepsOfEachType)
{
    struct Case {
        base::Date from;
        const char* type;
        const char* expected;
    };
    const Case cases[] = {
        { at(2026, 3, 1, 9), "Daily", "2026-03-02 09:00" },
        { at(2026, 3, 1, 9), "Weekly", "2026-03-08 09:00" },
        { at(2026, 3, 1, 9), "Bi-Weekly", "2026-03-16 09:00" }, // 15 days, not 14
        { at(2026, 3, 1, 9), "Fortnightly", "2026-03-15 09:00" },
        { at(2026, 1, 31, 9), "Monthly", "2026-02-28 09:00" },
        { at(2026, 11, 30, 9), "Quarterly", "2027-02-28 09:00" },
        { at(2026, 5, 14, 18, 30), "Bi-Monthly", "2026-05-15 00:00" },
        { at(2026, 5, 15, 9), "Bi-Monthly", "2026-06-01 00:00" },
        { at(2026, 12, 31, 9), "Bi-Monthly", "2027-01-01 00:00" },
        { at(2028, 2, 29, 9), "Yearly", "2029-02-28 09:00" },
    };
    for (const auto& c : cases) {
        auto next = RepeatTypeCalculator::getLastRecurringDate(c.from, c.type);
        ASSERT_TRUE(next) << c.type;
        EXPECT_EQ(text(*next), c.expected) << c.type << " from " << text(c.from);
        EXPECT_EQ(RepeatTypeCalculator::getNextPossibleRecurringDateFor(c.from, c.type), *next) << c.type;
    }
}

TEST(RepeatTypeCalculator, MonthlyChainFromTheThirtyFirstStaysClamped)
{
    // One step from a date keeps that date's day where the month has it: stepping on from the
    // clamped 28 February gives the 28th. A series does not step this way; it counts each
    // occurrence from its start (RecurringSeries, see SeriesTests).
    std::vector<std::string> chain;
    auto date = at(2026, 1, 31, 10);
    for (int i = 0; i < 3; ++i) {
        date = RepeatTypeCalculator::getLastRecurringDate(date, "Monthly").value();
        chain.push_back(text(date));
    }
    EXPECT_EQ(chain, (std::vector<std::string> { "2026-02-28 10:00", "2026-03-28 10:00", "2026-04-28 10:00" }));
}

TEST(RepeatTypeCalculator, NoneAndUnknownTypesEndTheSeries)
{
    for (const char* type : { "None", "", "daily", "Every day", "Bi-monthly" }) {
        EXPECT_FALSE(RepeatTypeCalculator::getLastRecurringDate(at(2026, 3, 1, 9), type)) << type;
        EXPECT_EQ(RepeatTypeCalculator::getNextPossibleRecurringDateFor(at(2026, 3, 1, 9), type), at(2026, 3, 1, 9))
            << type;
    }
}

TEST(RepeatTypeCalculator, StepsKeepTheWallClockTimeAcrossDaylightSaving)
{
    base::testing::setTimeZone("Europe/London");
    // Clocks go forward on 29 March 2026 and back on 25 October 2026.
    struct Case {
        base::Date from;
        const char* type;
        const char* expected;
    };
    const Case cases[] = {
        { at(2026, 3, 28, 9), "Daily", "2026-03-29 09:00" },
        { at(2026, 3, 25, 9), "Weekly", "2026-04-01 09:00" },
        { at(2026, 10, 24, 9), "Daily", "2026-10-25 09:00" },
        { at(2026, 3, 14, 18), "Bi-Monthly", "2026-03-15 00:00" },
        { at(2026, 3, 15, 18), "Fortnightly", "2026-03-29 18:00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(RepeatTypeCalculator::getLastRecurringDate(c.from, c.type).value()), c.expected) << c.type;
    auto spring = RepeatTypeCalculator::getLastRecurringDate(at(2026, 3, 28, 9), "Daily").value();
    EXPECT_EQ(spring.timeIntervalSinceDate(at(2026, 3, 28, 9)), 23 * 3600.0);
}

TEST(NotificationCalculator, TextsToOffsets)
{
    struct Case {
        const char* text;
        double seconds;
    };
    const Case cases[] = {
        { "5 minutes before", -300 },
        { "1 hour before", -3600 },
        { "  1 day before", -86400 },
        { "1 day before", -86400 },
        { "1 week before", -604800 },
        { "1 Day before", 0 },
        { "None", 0 },
        { "3A1F-EVENT-ID", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotificationCalculator::getDurationForNotification(c.text), c.seconds) << c.text;
}

TEST(NotificationCalculator, OffsetsToTextsAndBack)
{
    struct Case {
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        { -300, "   5 minutes before" },
        { -900, " 15 minutes before" },
        { -3600, "  1 hour before" },
        { -14400, "  4 hours before" },
        { -172800, "  2 days before" },
        { -604800, "  1 week before" },
        { -14 * 86400.0, "  2 weeks before" },
        { -60, "  1 minute before" },
        { 0, "   0 minutes before" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotificationCalculator::getNotificationStringForDuration(c.seconds), c.expected) << c.seconds;
    for (double offset :
        { -300.0, -600.0, -900.0, -1800.0, -3600.0, -7200.0, -14400.0, -86400.0, -172800.0, -604800.0 }) {
        auto shown = NotificationCalculator::getNotificationStringForDuration(offset);
        EXPECT_EQ(NotificationCalculator::getDurationForNotification(shown), offset) << shown;
    }
}

} // namespace
