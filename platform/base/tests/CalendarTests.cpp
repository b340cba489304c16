#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

using base::Calendar;
using base::CalendarUnit;
using base::Date;
using base::DateComponents;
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

// A month step keeps the day where the month reached has it, else takes that month's last day:
// the month ends, and the leap years by the rules of 4, 100 and 400.
TEST(Calendar, MonthStepsClampTheDayToTheMonthReached)
{
    auto utc = calendarIn("UTC");
    struct Case {
        Date from;
        int months;
        const char* expected;
    };
    const Case cases[] = {
        { utc.date(2026, 1, 31, 9, 15), 1, "2026-02-28 09:15:00 +00:00 Sat" },
        { utc.date(2024, 1, 31), 1, "2024-02-29 00:00:00 +00:00 Thu" },
        { utc.date(2100, 1, 31), 1, "2100-02-28 00:00:00 +00:00 Sun" },
        { utc.date(2000, 1, 31), 1, "2000-02-29 00:00:00 +00:00 Tue" },
        { utc.date(2026, 3, 31), 1, "2026-04-30 00:00:00 +00:00 Thu" },
        { utc.date(2026, 8, 31), 1, "2026-09-30 00:00:00 +00:00 Wed" },
        { utc.date(2026, 12, 31), 2, "2027-02-28 00:00:00 +00:00 Sun" },
        { utc.date(2026, 3, 31), -1, "2026-02-28 00:00:00 +00:00 Sat" },
        { utc.date(2026, 1, 31), -2, "2025-11-30 00:00:00 +00:00 Sun" },
        { utc.date(2026, 10, 31), -13, "2025-09-30 00:00:00 +00:00 Tue" },
        { utc.date(2028, 2, 29), 12, "2029-02-28 00:00:00 +00:00 Wed" },
        { utc.date(2028, 2, 29), 48, "2032-02-29 00:00:00 +00:00 Sun" },
        { utc.date(2026, 2, 28), 1, "2026-03-28 00:00:00 +00:00 Sat" }, // the 28th, not the month's end
    };
    for (const auto& c : cases)
        EXPECT_EQ(wallClock(utc, utc.addingMonths(c.months, c.from)), c.expected) << c.expected;

    // Against the obvious rule over many dates: the year and month by counting, the day clamped
    // to the month's length by the Gregorian leap rule, the time of day as it was.
    auto daysIn = [](int year, int month) {
        static const int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : kDays[month - 1];
    };
    std::mt19937 random(20260131);
    for (int round = 0; round < 2000; ++round) {
        int year = 1900 + static_cast<int>(random() % 300);
        int month = 1 + static_cast<int>(random() % 12);
        int day = 1 + static_cast<int>(random() % static_cast<unsigned>(daysIn(year, month)));
        int hour = static_cast<int>(random() % 24);
        int months = static_cast<int>(random() % 121) - 60;
        auto stepped = utc.components(utc.addingMonths(months, utc.date(year, month, day, hour, 30)));
        int count = year * 12 + (month - 1) + months;
        DateComponents expected { count / 12, count % 12 + 1, std::min(day, daysIn(count / 12, count % 12 + 1)), hour,
            30, 0, stepped.weekday };
        EXPECT_EQ(stepped, expected) << year << "-" << month << "-" << day << " + " << months << " months";
    }
}

// Half months run from the 1st and from the 15th; their starts are at 00:00.
TEST(Calendar, HalfMonthsStartOnTheFirstAndTheFifteenth)
{
    auto utc = calendarIn("UTC");
    struct Case {
        Date from;
        int halves;
        const char* expected;
    };
    const Case cases[] = {
        { utc.date(2026, 5, 1), 1, "2026-05-15 00:00:00 +00:00 Fri" },
        { utc.date(2026, 5, 14, 18, 30), 1, "2026-05-15 00:00:00 +00:00 Fri" },
        { utc.date(2026, 5, 15, 9), 1, "2026-06-01 00:00:00 +00:00 Mon" },
        { utc.date(2026, 5, 31, 23, 59), 1, "2026-06-01 00:00:00 +00:00 Mon" },
        { utc.date(2026, 2, 28, 12), 1, "2026-03-01 00:00:00 +00:00 Sun" },
        { utc.date(2024, 2, 29, 12), 1, "2024-03-01 00:00:00 +00:00 Fri" },
        { utc.date(2026, 12, 15), 1, "2027-01-01 00:00:00 +00:00 Fri" },
        { utc.date(2026, 12, 31, 9), 1, "2027-01-01 00:00:00 +00:00 Fri" },
        { utc.date(2026, 1, 10), 4, "2026-03-01 00:00:00 +00:00 Sun" },
        { utc.date(2026, 1, 10), 24, "2027-01-01 00:00:00 +00:00 Fri" },
        { utc.date(2026, 5, 20, 9), 0, "2026-05-15 00:00:00 +00:00 Fri" },
        { utc.date(2026, 5, 14, 9), 0, "2026-05-01 00:00:00 +00:00 Fri" },
        { utc.date(2026, 1, 10), -1, "2025-12-15 00:00:00 +00:00 Mon" },
        { utc.date(2026, 1, 20), -3, "2025-12-01 00:00:00 +00:00 Mon" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(wallClock(utc, utc.startOfHalfMonth(c.halves, c.from)), c.expected) << c.expected;
}

// Used to go wrong: a day, week, month or year step went through ICU's milliseconds and lost the
// rest of the fraction of a second, while the recurring series kept all of it, so one date
// stepped two ways came out a fraction apart.
TEST(Calendar, WallClockStepsKeepTheFractionOfASecond)
{
    auto utc = calendarIn("UTC");
    auto fraction = [](Date date) {
        double seconds = date.timeIntervalSince1970();
        return seconds - std::floor(seconds);
    };
    const Date dates[] = {
        utc.date(2026, 1, 31, 9, 15).dateByAddingTimeInterval(0.1234567),
        utc.date(2026, 3, 1, 23, 59, 59).dateByAddingTimeInterval(0.9999),
        Date(-86400.25), // before 1970 the fraction counts up from the second below
    };
    for (auto date : dates) {
        for (auto unit : { CalendarUnit::Day, CalendarUnit::Week, CalendarUnit::Month, CalendarUnit::Year }) {
            auto stepped = utc.adding(unit, 1, date);
            EXPECT_EQ(fraction(stepped), fraction(date)) << wallClock(utc, date) << " unit " << int(unit);
            // The whole seconds are those of the whole second stepped.
            auto whole = Date(std::floor(date.timeIntervalSince1970()));
            EXPECT_EQ(stepped.dateByAddingTimeInterval(-fraction(stepped)), utc.adding(unit, 1, whole))
                << wallClock(utc, date) << " unit " << int(unit);
        }
    }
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

// London's clocks go forward on 29 March 2026 at 01:00 (a day of 23 hours) and back on 25 October
// at 02:00 (25 hours); Havana's go forward at midnight on 8 March 2026, so that day starts at 01:00.
// The cases work in the device zone, as the app does.
TEST(Calendar, StartsDaysWhereTheirClockStarts)
{
    struct Case {
        const char* zone;
        DateComponents at;
        double secondsLater; // past the time of `at`: to reach the second of a repeated hour
        const char *day, *nextDay;
    };
    const Case cases[] = {
        { "Europe/London", { 2026, 3, 28, 15, 0, 0 }, 0, "2026-03-28 00:00:00 +00:00 Sat",
            "2026-03-29 00:00:00 +00:00 Sun" },
        { "Europe/London", { 2026, 3, 29, 12, 0, 0 }, 0, "2026-03-29 00:00:00 +00:00 Sun",
            "2026-03-30 00:00:00 +01:00 Mon" },
        // 23:59:59 of the short day is still that day.
        { "Europe/London", { 2026, 3, 29, 23, 59, 59 }, 0, "2026-03-29 00:00:00 +00:00 Sun",
            "2026-03-30 00:00:00 +01:00 Mon" },
        // The second 01:30 of 25 October, in winter time.
        { "Europe/London", { 2026, 10, 25, 1, 30, 0 }, 3600, "2026-10-25 00:00:00 +01:00 Sun",
            "2026-10-26 00:00:00 +00:00 Mon" },
        { "Europe/London", { 2025, 12, 31, 23, 59, 59 }, 0, "2025-12-31 00:00:00 +00:00 Wed",
            "2026-01-01 00:00:00 +00:00 Thu" },
        { "Europe/London", { 2024, 2, 28, 10, 0, 0 }, 0, "2024-02-28 00:00:00 +00:00 Wed",
            "2024-02-29 00:00:00 +00:00 Thu" },
        { "America/Havana", { 2026, 3, 7, 18, 0, 0 }, 0, "2026-03-07 00:00:00 -05:00 Sat",
            "2026-03-08 01:00:00 -04:00 Sun" },
        // The day after a day that started at 01:00 starts at midnight again.
        { "America/Havana", { 2026, 3, 8, 12, 0, 0 }, 0, "2026-03-08 01:00:00 -04:00 Sun",
            "2026-03-09 00:00:00 -04:00 Mon" },
    };
    for (const auto& c : cases) {
        base::testing::setTimeZone(c.zone);
        auto calendar = Calendar::current();
        Date date = calendar.date(c.at).dateByAddingTimeInterval(c.secondsLater);
        std::string name = std::string(c.zone) + " " + wallClock(calendar, date);
        auto start = calendar.startOfDay(date);
        auto next = calendar.startOfNextDay(date);
        EXPECT_EQ(wallClock(calendar, start), c.day) << name;
        EXPECT_EQ(wallClock(calendar, next), c.nextDay) << name;
        // Any moment of the day leads to the same start and the same end.
        EXPECT_EQ(calendar.startOfNextDay(start), next) << name;
        EXPECT_EQ(calendar.startOfNextDay(next.dateByAddingTimeInterval(-0.001)), next) << name;
        EXPECT_EQ(calendar.startOfDay(next.dateByAddingTimeInterval(-0.001)), start) << name;
    }
}

TEST(Calendar, CountsDaysAcrossClockChanges)
{
    struct Case {
        const char* zone;
        DateComponents start, end;
        double endLater; // past the time of `end`: to reach the second of a repeated hour
        int days, calendarDays;
    };
    const Case cases[] = {
        // Clock times count, in both directions; the same in a zone without clock changes.
        { "UTC", { 2026, 1, 10, 10 }, { 2026, 1, 11, 9 }, 0, 0, 1 },
        { "UTC", { 2026, 1, 10, 10 }, { 2026, 1, 11, 10 }, 0, 1, 1 },
        { "UTC", { 2026, 1, 11, 9 }, { 2026, 1, 10, 10 }, 0, 0, -1 },
        { "UTC", { 2026, 1, 12, 10 }, { 2026, 1, 10, 10 }, 0, -2, -2 },
        { "UTC", { 2026, 3, 28 }, { 2026, 3, 30 }, 0, 2, 2 },
        { "Europe/London", { 2026, 1, 10, 10 }, { 2026, 1, 11, 9 }, 0, 0, 1 },
        { "Europe/London", { 2026, 1, 10, 10 }, { 2026, 1, 11, 10 }, 0, 1, 1 },
        { "Europe/London", { 2026, 1, 11, 9 }, { 2026, 1, 10, 10 }, 0, 0, -1 },
        { "Europe/London", { 2026, 1, 12, 10 }, { 2026, 1, 10, 10 }, 0, -2, -2 },
        { "Europe/London", { 2026, 3, 28 }, { 2026, 3, 30 }, 0, 2, 2 },
        // A day of 23 hours and one of 25 are one day each.
        { "Europe/London", { 2026, 3, 28, 12 }, { 2026, 3, 29, 12 }, 0, 1, 1 },
        { "Europe/London", { 2026, 10, 24, 12 }, { 2026, 10, 25, 12 }, 0, 1, 1 },
        // 24 hours and 59 minutes on, but the clock shows a minute short of the start's time.
        { "Europe/London", { 2026, 10, 24, 12 }, { 2026, 10, 25, 11, 59 }, 0, 0, 1 },
        // The end is the first moment after the gap, 02:00 by the clock: past the start's 01:45.
        { "Europe/London", { 2026, 3, 26, 1, 45 }, { 2026, 3, 29, 2, 0 }, 0, 3, 3 },
        { "Europe/London", { 2026, 3, 29, 2, 30 }, { 2026, 3, 28, 2, 30 }, 0, -1, -1 },
        // Back to the first 01:45 of 25 October: the clock has not yet come back to 01:15.
        { "Europe/London", { 2026, 10, 28, 1, 15 }, { 2026, 10, 25, 1, 45 }, 0, -2, -3 },
        // The first and the second 01:30 of 25 October read the same clock time.
        { "Europe/London", { 2026, 10, 25, 1, 30 }, { 2026, 10, 25, 1, 30 }, 3600, 0, 0 },
        { "Europe/London", { 2026, 10, 24, 1, 30 }, { 2026, 10, 25, 1, 30 }, 3600, 1, 1 },
        { "Europe/London", { 2026, 3, 28, 23, 59 }, { 2026, 3, 29, 0, 1 }, 0, 0, 1 },
        { "Europe/London", { 2026, 3, 30, 0, 30 }, { 2026, 3, 28, 23, 30 }, 0, -1, -2 },
        // From the day that starts at 01:00 to the next day's midnight.
        { "America/Havana", { 2026, 3, 8, 1 }, { 2026, 3, 9, 0 }, 0, 0, 1 },
        { "America/Havana", { 2026, 3, 8, 12 }, { 2026, 3, 9, 12 }, 0, 1, 1 },
        // Two minutes over New York's spring change, and back over it.
        { "America/New_York", { 2024, 3, 9, 23, 59 }, { 2024, 3, 10, 0, 1 }, 0, 0, 1 },
        { "America/New_York", { 2024, 3, 12, 8, 0 }, { 2024, 3, 9, 20, 0 }, 0, -2, -3 },
        { "America/Havana", { 2026, 3, 9, 0, 30 }, { 2026, 3, 7, 23, 30 }, 0, -1, -2 },
    };
    for (const auto& c : cases) {
        base::testing::setTimeZone(c.zone);
        auto calendar = Calendar::current();
        Date start = calendar.date(c.start);
        Date end = calendar.date(c.end).dateByAddingTimeInterval(c.endLater);
        std::string name = std::string(c.zone) + " " + wallClock(calendar, start) + " to " + wallClock(calendar, end);
        EXPECT_EQ(calendar.daysBetween(start, end), c.days) << name;
        EXPECT_EQ(calendar.calendarDaysBetween(start, end), c.calendarDays) << name;
    }

    // Fractions of a second count in the comparison of clock times.
    base::testing::setTimeZone("Europe/London");
    auto london = Calendar::current();
    Date morning = london.date(2026, 3, 28, 10).dateByAddingTimeInterval(0.5);
    EXPECT_EQ(london.daysBetween(morning, london.date(2026, 3, 29, 10).dateByAddingTimeInterval(0.25)), 0);
    EXPECT_EQ(london.daysBetween(morning, london.date(2026, 3, 29, 10).dateByAddingTimeInterval(0.5)), 1);
}

// The slow, obvious count: days between the two civil dates, less an incomplete last day by the
// wall clocks the components show.
int wallClockDaysBetween(const Calendar& calendar, Date start, Date end)
{
    auto dayOf = [](const DateComponents& c) {
        std::chrono::year_month_day civil { std::chrono::year(c.year), std::chrono::month(unsigned(c.month)),
            std::chrono::day(unsigned(c.day)) };
        return std::chrono::sys_days(civil).time_since_epoch().count();
    };
    auto clockOf = [](const DateComponents& c, Date date) {
        double seconds = date.timeIntervalSince1970();
        return c.hour * 3600.0 + c.minute * 60.0 + c.second + (seconds - std::floor(seconds));
    };
    auto from = calendar.components(start);
    auto to = calendar.components(end);
    int days = int(dayOf(to) - dayOf(from));
    if (days > 0 && clockOf(to, end) < clockOf(from, start))
        return days - 1;
    if (days < 0 && clockOf(to, end) > clockOf(from, start))
        return days + 1;
    return days;
}

TEST(Calendar, CountsWholeDaysByTheWallClockAroundClockChanges)
{
    base::testing::setTimeZone("Europe/London");
    auto london = Calendar::current();
    // Every quarter of an hour over the five days around each change, against every other.
    for (Date first : { london.date(2026, 3, 27), london.date(2026, 10, 23) }) {
        std::vector<Date> moments;
        for (int quarter = 0; quarter < 5 * 24 * 4; ++quarter)
            moments.push_back(first.dateByAddingTimeInterval(quarter * 900.0));
        int mismatches = 0;
        for (Date start : moments) {
            for (Date end : moments) {
                int expected = wallClockDaysBetween(london, start, end);
                if (london.daysBetween(start, end) != expected && ++mismatches <= 5)
                    ADD_FAILURE() << wallClock(london, start) << " to " << wallClock(london, end) << ": "
                                  << london.daysBetween(start, end) << ", expected " << expected;
            }
        }
        EXPECT_EQ(mismatches, 0) << wallClock(london, first);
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
