#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

using base::Calendar;
using base::CalendarUnit;
using base::Date;
using base::TimeZone;

Calendar calendarIn(const char* zone)
{
    auto timeZone = TimeZone::fromIdentifier(zone);
    EXPECT_TRUE(timeZone) << zone;
    return Calendar(timeZone.value_or(TimeZone::utc()));
}

// "2026-03-08 03:30:00 -04:00 Sun": the wall clock in the calendar's zone, its offset and weekday.
std::string wallClock(const Calendar& calendar, Date date)
{
    static const char* const kWeekdays[] = { "?", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    auto c = calendar.components(date);
    int offset = calendar.timeZone().secondsFromGMT(date) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02d:%02d %s", c.year, c.month, c.day, c.hour,
        c.minute, c.second, offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60,
        kWeekdays[c.weekday >= 1 && c.weekday <= 7 ? c.weekday : 0]);
    return text;
}

TEST(Calendar, ReadsComponentsInItsTimeZone)
{
    Date epoch(base::testing::kTestEpoch); // 2026-01-15 12:00 UTC, a Thursday
    EXPECT_EQ(wallClock(calendarIn("UTC"), epoch), "2026-01-15 12:00:00 +00:00 Thu");
    EXPECT_EQ(wallClock(calendarIn("America/New_York"), epoch), "2026-01-15 07:00:00 -05:00 Thu");
    EXPECT_EQ(wallClock(calendarIn("Asia/Kolkata"), epoch), "2026-01-15 17:30:00 +05:30 Thu");
    EXPECT_EQ(wallClock(calendarIn("Pacific/Kiritimati"), epoch), "2026-01-16 02:00:00 +14:00 Fri");

    auto utc = calendarIn("UTC");
    EXPECT_EQ(utc.weekday(utc.date(2026, 1, 18)), 1); // Sunday
    EXPECT_EQ(utc.weekday(utc.date(2026, 1, 17)), 7); // Saturday
    EXPECT_EQ(utc.date(2026, 1, 15, 12).timeIntervalSince1970(), base::testing::kTestEpoch);
    EXPECT_EQ(utc.firstWeekday(), 1);
}

TEST(Calendar, BuildsDatesFromFieldsThatCarryOver)
{
    auto utc = calendarIn("UTC");
    struct Case {
        base::DateComponents fields;
        const char* expected;
    };
    const Case cases[] = {
        { { 2025, 13, 1 }, "2026-01-01 00:00:00 +00:00 Thu" },
        { { 2026, 3, 0 }, "2026-02-28 00:00:00 +00:00 Sat" },
        { { 2024, 2, 30 }, "2024-03-01 00:00:00 +00:00 Fri" },
        { { 2026, 1, 15, 25, 0, 0 }, "2026-01-16 01:00:00 +00:00 Fri" },
        { { 2026, 1, 15, 7, 5, 0 }, "2026-01-15 07:05:00 +00:00 Thu" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(wallClock(utc, utc.date(c.fields)), c.expected) << c.expected;
}

TEST(Calendar, AddsMonthsAndYearsClampingTheDay)
{
    auto utc = calendarIn("UTC");
    struct Case {
        Date from;
        CalendarUnit unit;
        int amount;
        const char* expected;
    };
    const Case cases[] = {
        { utc.date(2025, 1, 31, 9, 15), CalendarUnit::Month, 1, "2025-02-28 09:15:00 +00:00 Fri" },
        { utc.date(2024, 1, 31), CalendarUnit::Month, 1, "2024-02-29 00:00:00 +00:00 Thu" },
        { utc.date(2025, 3, 31), CalendarUnit::Month, -1, "2025-02-28 00:00:00 +00:00 Fri" },
        { utc.date(2025, 10, 31), CalendarUnit::Month, 4, "2026-02-28 00:00:00 +00:00 Sat" },
        { utc.date(2024, 2, 29), CalendarUnit::Year, 1, "2025-02-28 00:00:00 +00:00 Fri" },
        { utc.date(2024, 2, 29), CalendarUnit::Year, 4, "2028-02-29 00:00:00 +00:00 Tue" },
        { utc.date(2025, 12, 31, 18), CalendarUnit::Day, 1, "2026-01-01 18:00:00 +00:00 Thu" },
        { utc.date(2026, 3, 1), CalendarUnit::Day, -1, "2026-02-28 00:00:00 +00:00 Sat" },
        { utc.date(2025, 12, 29), CalendarUnit::Week, 1, "2026-01-05 00:00:00 +00:00 Mon" },
        { utc.date(2026, 1, 15, 23, 30), CalendarUnit::Hour, 2, "2026-01-16 01:30:00 +00:00 Fri" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(wallClock(utc, utc.adding(c.unit, c.amount, c.from)), c.expected) << c.expected;

    EXPECT_EQ(utc.addingMonths(1, utc.date(2025, 1, 31)), utc.date(2025, 2, 28));
    EXPECT_EQ(utc.addingYears(-1, utc.date(2024, 2, 29)), utc.date(2023, 2, 28));
    EXPECT_EQ(utc.addingDays(-365, utc.date(2026, 1, 1)), utc.date(2025, 1, 1));
}

TEST(Calendar, KeepsTheWallClockAcrossDaylightSavingChanges)
{
    // New York springs forward on 8 March 2026 at 02:00 and falls back on 1 November at 02:00;
    // London on 29 March at 01:00 and 25 October at 02:00.
    auto newYork = calendarIn("America/New_York");
    auto london = calendarIn("Europe/London");
    struct Case {
        const Calendar& calendar;
        Date date;
        const char* expected;
    };
    Date before = newYork.date(2026, 3, 7, 2, 30);
    const Case cases[] = {
        // 02:30 does not exist on 8 March: the gap moves it to 03:30 daylight time.
        { newYork, newYork.date(2026, 3, 8, 2, 30), "2026-03-08 03:30:00 -04:00 Sun" },
        { newYork, newYork.addingDays(1, before), "2026-03-08 03:30:00 -04:00 Sun" },
        // Later days are counted from the start and do not inherit the shift.
        { newYork, newYork.addingDays(2, before), "2026-03-09 02:30:00 -04:00 Mon" },
        { newYork, newYork.addingDays(3, before), "2026-03-10 02:30:00 -04:00 Tue" },
        { newYork, newYork.addingMonths(1, before), "2026-04-07 02:30:00 -04:00 Tue" },
        { newYork, newYork.addingDays(1, newYork.date(2026, 3, 7, 12)), "2026-03-08 12:00:00 -04:00 Sun" },
        { newYork, newYork.startOfDay(newYork.date(2026, 3, 8, 12)), "2026-03-08 00:00:00 -05:00 Sun" },
        { newYork, newYork.addingDays(1, newYork.date(2026, 10, 31, 12)), "2026-11-01 12:00:00 -05:00 Sun" },
        // 01:30 happens twice on 1 November: the first one.
        { newYork, newYork.date(2026, 11, 1, 1, 30), "2026-11-01 01:30:00 -04:00 Sun" },
        { newYork, newYork.addingDays(-1, newYork.date(2026, 11, 2, 1, 30)), "2026-11-01 01:30:00 -04:00 Sun" },
        { london, london.date(2026, 3, 29, 1, 30), "2026-03-29 02:30:00 +01:00 Sun" },
        { london, london.addingDays(1, london.date(2026, 3, 28, 1, 30)), "2026-03-29 02:30:00 +01:00 Sun" },
        { london, london.addingDays(2, london.date(2026, 3, 28, 1, 30)), "2026-03-30 01:30:00 +01:00 Mon" },
        { london, london.addingDays(1, london.date(2026, 10, 24, 9)), "2026-10-25 09:00:00 +00:00 Sun" },
        { london, london.date(2026, 10, 25, 1, 30), "2026-10-25 01:30:00 +01:00 Sun" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(wallClock(c.calendar, c.date), c.expected) << c.expected;

    // The short and the long day really are 23 and 25 hours long, yet one calendar day each.
    Date noonBeforeSpring = newYork.date(2026, 3, 7, 12);
    Date noonAfterSpring = newYork.addingDays(1, noonBeforeSpring);
    EXPECT_EQ(noonAfterSpring.timeIntervalSinceDate(noonBeforeSpring), 23 * 3600);
    EXPECT_EQ(newYork.daysBetween(noonBeforeSpring, noonAfterSpring), 1);
    Date noonBeforeFall = london.date(2026, 10, 24, 12);
    EXPECT_EQ(london.addingDays(1, noonBeforeFall).timeIntervalSinceDate(noonBeforeFall), 25 * 3600);
}

TEST(Calendar, FindsTheStartOfDayWeekMonthAndYear)
{
    auto utc = calendarIn("UTC");
    struct Case {
        Date date;
        const char *day, *week, *month, *year;
    };
    const Case cases[] = {
        { utc.date(2025, 12, 10, 15, 45, 10), "2025-12-10 00:00:00 +00:00 Wed", "2025-12-07 00:00:00 +00:00 Sun",
            "2025-12-01 00:00:00 +00:00 Mon", "2025-01-01 00:00:00 +00:00 Wed" },
        // A Sunday starts its own week; a Saturday belongs to the Sunday before.
        { utc.date(2025, 12, 7, 0, 0, 1), "2025-12-07 00:00:00 +00:00 Sun", "2025-12-07 00:00:00 +00:00 Sun",
            "2025-12-01 00:00:00 +00:00 Mon", "2025-01-01 00:00:00 +00:00 Wed" },
        { utc.date(2025, 12, 13, 23, 59, 59), "2025-12-13 00:00:00 +00:00 Sat", "2025-12-07 00:00:00 +00:00 Sun",
            "2025-12-01 00:00:00 +00:00 Mon", "2025-01-01 00:00:00 +00:00 Wed" },
        // A week that starts in the previous year.
        { utc.date(2026, 1, 2, 8), "2026-01-02 00:00:00 +00:00 Fri", "2025-12-28 00:00:00 +00:00 Sun",
            "2026-01-01 00:00:00 +00:00 Thu", "2026-01-01 00:00:00 +00:00 Thu" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wallClock(utc, utc.startOfDay(c.date)), c.day);
        EXPECT_EQ(wallClock(utc, utc.startOfWeek(c.date)), c.week) << c.day;
        EXPECT_EQ(wallClock(utc, utc.startOfMonth(c.date)), c.month) << c.day;
        EXPECT_EQ(wallClock(utc, utc.startOfYear(c.date)), c.year) << c.day;
    }

    // In a zone with daylight saving, a week across the change still starts at local midnight.
    auto london = calendarIn("Europe/London");
    EXPECT_EQ(wallClock(london, london.startOfWeek(london.date(2026, 4, 1, 10))), "2026-03-29 00:00:00 +00:00 Sun");
    EXPECT_EQ(wallClock(london, london.startOfMonth(london.date(2026, 4, 1, 0, 30))), "2026-04-01 00:00:00 +01:00 Wed");
}

TEST(Calendar, CountsDaysInMonthsAndBetweenDates)
{
    auto utc = calendarIn("UTC");
    const std::pair<Date, int> months[] = {
        { utc.date(2024, 2, 10), 29 },
        { utc.date(2025, 2, 10), 28 },
        { utc.date(2100, 2, 1), 28 },
        { utc.date(2000, 2, 1), 29 },
        { utc.date(2026, 4, 30), 30 },
        { utc.date(2026, 12, 31, 23), 31 },
    };
    for (const auto& [date, days] : months)
        EXPECT_EQ(utc.daysInMonth(date), days) << wallClock(utc, date);

    struct Case {
        Date start, end;
        int days;
    };
    const Case between[] = {
        { utc.date(2026, 1, 15, 10), utc.date(2026, 1, 16, 9), 0 }, // not a whole day yet
        { utc.date(2026, 1, 15, 10), utc.date(2026, 1, 16, 10), 1 },
        { utc.date(2026, 1, 16, 10), utc.date(2026, 1, 15, 9), -1 },
        { utc.date(2026, 1, 16, 9), utc.date(2026, 1, 15, 10), 0 },
        { utc.date(2024, 1, 1), utc.date(2025, 1, 1), 366 },
        { utc.date(2026, 3, 1), utc.date(2026, 2, 1), -28 },
    };
    for (const auto& c : between) {
        EXPECT_EQ(utc.daysBetween(c.start, c.end), c.days)
            << wallClock(utc, c.start) << " to " << wallClock(utc, c.end);
    }
}

TEST(Calendar, ComparesDaysInItsOwnZone)
{
    Date lateEvening = calendarIn("UTC").date(2026, 1, 15, 23, 30);
    Date afterMidnight = calendarIn("UTC").date(2026, 1, 16, 0, 30);
    EXPECT_FALSE(calendarIn("UTC").isSameDay(lateEvening, afterMidnight));
    EXPECT_TRUE(calendarIn("America/New_York").isSameDay(lateEvening, afterMidnight));
    EXPECT_TRUE(calendarIn("UTC").isSameDay(afterMidnight, afterMidnight.dateByAddingTimeInterval(23 * 3600)));
}

TEST(Calendar, NumbersWeeksFromTheWeekThatHoldsTheFirstOfJanuary)
{
    auto utc = calendarIn("UTC");
    struct Case {
        Date date;
        int week, year;
    };
    const Case cases[] = {
        { utc.date(2025, 12, 20), 51, 2025 }, { utc.date(2025, 12, 27), 52, 2025 }, // Saturday
        { utc.date(2025, 12, 28), 1, 2026 }, // Sunday of the week that holds 1 January 2026
        { utc.date(2026, 1, 3), 1, 2026 }, { utc.date(2026, 1, 4), 2, 2026 }, { utc.date(2024, 12, 29), 1, 2025 },
        { utc.date(2023, 1, 1), 1, 2023 }, // a Sunday
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utc.weekOfYear(c.date), c.week) << wallClock(utc, c.date);
        EXPECT_EQ(utc.yearForWeekOfYear(c.date), c.year) << wallClock(utc, c.date);
    }
}

TEST(Calendar, FollowsTheDeviceTimeZone)
{
    // Every test starts in UTC, for ICU as well as for TZ.
    EXPECT_EQ(TimeZone::device().identifier(), "UTC");
    EXPECT_EQ(Calendar::current().hour(Date(base::testing::kTestEpoch)), 12);

    base::testing::setTimeZone("Europe/London");
    EXPECT_EQ(Calendar::current().timeZone().identifier(), "Europe/London");
    Date july = Calendar::current().date(2026, 7, 1, 12);
    EXPECT_EQ(july.timeIntervalSince1970(), calendarIn("UTC").date(2026, 7, 1, 11).timeIntervalSince1970());

    EXPECT_TRUE(Calendar::setDeviceTimeZone("Asia/Tokyo"));
    EXPECT_EQ(Calendar().hour(Date(base::testing::kTestEpoch)), 21);
    EXPECT_FALSE(Calendar::setDeviceTimeZone("Mars/Olympus_Mons"));
    EXPECT_EQ(TimeZone::device().identifier(), "Asia/Tokyo");

    EXPECT_FALSE(TimeZone::fromIdentifier("Mars/Olympus_Mons"));
    EXPECT_FALSE(TimeZone::fromIdentifier(""));
    auto london = TimeZone::fromIdentifier("Europe/London");
    ASSERT_TRUE(london);
    EXPECT_EQ(london->secondsFromGMT(july), 3600);
    EXPECT_TRUE(london->isDaylightSavingTime(july));
    EXPECT_EQ(london->secondsFromGMT(Date(base::testing::kTestEpoch)), 0);
    EXPECT_FALSE(london->isDaylightSavingTime(Date(base::testing::kTestEpoch)));
}

TEST(Calendar, OneCalendarServesManyThreads)
{
    auto newYork = calendarIn("America/New_York");
    auto london = calendarIn("Europe/London");
    Date start = newYork.date(2026, 1, 1, 12);
    // London's hour at New York's noon, worked out before the threads start; interleaving two
    // zones on one thread must not mix them up.
    std::vector<int> londonHours;
    for (int day = 0; day < 303; ++day)
        londonHours.push_back(london.hour(newYork.addingDays(day, start)));
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int day = 0; day < 300; ++day) {
                Date date = newYork.addingDays(day + t, start);
                int londonHour = london.hour(date);
                auto components = newYork.components(date);
                if (components.hour != 12 || newYork.daysBetween(start, date) != day + t
                    || londonHour != londonHours[std::size_t(day + t)])
                    ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    EXPECT_EQ(londonHours[0], 17);
    EXPECT_EQ(londonHours[70], 16) << "New York has moved its clocks, London not yet";
}

} // namespace
