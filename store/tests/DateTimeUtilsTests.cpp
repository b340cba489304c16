#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "store/StorePreferences.h"

namespace {

using storetest::at;

std::string describeBounds(const PeriodBounds& bounds)
{
    VXDateTimeUtils utils;
    return utils.logStringFromDate(bounds.startDate) + " .. " + utils.logStringFromDate(bounds.endDate) + " \""
        + bounds.datestring + "\"";
}

void setFinancialYear(bool aprilToMarch)
{
    base::Defaults::standard().setBool(aprilToMarch, "FinancialYearStatus");
    ASSERT_TRUE(base::Defaults::standard().synchronize());
}

class ReportPeriods : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        base::testing::setTimeZone(GetParam());
        setFinancialYear(false);
    }
};

TEST_P(ReportPeriods, UncappedPeriods)
{
    VXDateTimeUtils utils;
    auto no = ValidateWithCurrentDate::No;
    struct Case {
        const char* name;
        PeriodBounds bounds;
        const char* expected;
    };
    const Case cases[] = {
        { "week of Wed 10 Dec 2025", utils.getWeekStartDateAndEndDateForDate(at(2025, 12, 10, 15), no),
            "2025-12-07 00:00:00.000 .. 2025-12-14 00:00:00.000 \"07-Dec to 13-Dec, 2025\"" },
        // The caption's year is the calendar year of the week's Saturday.
        { "week of 21 Dec 2025", utils.getWeekStartDateAndEndDateForDate(at(2025, 12, 27), no),
            "2025-12-21 00:00:00.000 .. 2025-12-28 00:00:00.000 \"21-Dec to 27-Dec, 2025\"" },
        { "week of 28 Dec 2025", utils.getWeekStartDateAndEndDateForDate(at(2025, 12, 28), no),
            "2025-12-28 00:00:00.000 .. 2026-01-04 00:00:00.000 \"28-Dec to 03-Jan, 2026\"" },
        { "short week of 28 Dec 2025", utils.getShortWeekStartDateEndDateForDate(at(2025, 12, 31), no),
            "2025-12-28 00:00:00.000 .. 2026-01-04 00:00:00.000 \"28 to 03-Jan, 2026\"" },
        { "week of a Saturday", utils.getWeekStartDateAndEndDateForDate(at(2025, 12, 13, 23, 59), no),
            "2025-12-07 00:00:00.000 .. 2025-12-14 00:00:00.000 \"07-Dec to 13-Dec, 2025\"" },
        // In London the clocks go forward on 29 March 2026; the week still runs midnight to midnight.
        { "week over the spring change", utils.getWeekStartDateAndEndDateForDate(at(2026, 3, 31), no),
            "2026-03-29 00:00:00.000 .. 2026-04-05 00:00:00.000 \"29-Mar to 04-Apr, 2026\"" },
        { "month", utils.getMonthStartEndForDate(at(2025, 12, 31, 23), no),
            "2025-12-01 00:00:00.000 .. 2026-01-01 00:00:00.000 \"December - 2025\"" },
        { "calendar year", utils.getYearStartEndForDate(at(2025, 3, 15), no),
            "2025-01-01 00:00:00.000 .. 2026-01-01 00:00:00.000 \"2025\"" },
        { "financial year, preference off", utils.getFinancialYearStartEndForDate(at(2026, 3, 15), no),
            "2026-01-01 00:00:00.000 .. 2027-01-01 00:00:00.000 \"2026\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeBounds(c.bounds), c.expected) << c.name;
}

TEST_P(ReportPeriods, FinancialYearFollowsThePreference)
{
    VXDateTimeUtils utils;
    auto no = ValidateWithCurrentDate::No;
    setFinancialYear(true);
    EXPECT_EQ(describeBounds(utils.getFinancialYearStartEndForDate(at(2026, 3, 15), no)),
        "2025-04-01 00:00:00.000 .. 2026-04-01 00:00:00.000 \"April, 2025 to March, 2026\"");
    EXPECT_EQ(describeBounds(utils.getFinancialYearStartEndForDate(at(2026, 4, 1), no)),
        "2026-04-01 00:00:00.000 .. 2027-04-01 00:00:00.000 \"April, 2026 to March, 2027\"");
    // The calendar year ignores the preference.
    EXPECT_EQ(describeBounds(utils.getYearStartEndForDate(at(2026, 3, 15), no)),
        "2026-01-01 00:00:00.000 .. 2027-01-01 00:00:00.000 \"2026\"");
}

TEST_P(ReportPeriods, CapAtNowWheneverThePeriodEndsLater)
{
    VXDateTimeUtils utils;
    auto yes = ValidateWithCurrentDate::Yes;
    struct Case {
        const char* name;
        base::Date now;
        base::Date date;
        int which; // 0 week, 1 month, 2 year
        bool capped;
    };
    const Case cases[] = {
        { "current week on a Thursday", at(2026, 1, 15, 12), at(2026, 1, 15), 0, true },
        { "current week on its Saturday", at(2026, 1, 17, 12), at(2026, 1, 17), 0, true },
        { "last week", at(2026, 1, 15, 12), at(2026, 1, 8), 0, false },
        { "current month", at(2026, 1, 15, 12), at(2026, 1, 2), 1, true },
        { "previous month on the 1st", at(2026, 2, 1, 9), at(2026, 1, 20), 1, false },
        { "future month", at(2026, 1, 15, 12), at(2026, 3, 2), 1, true },
        { "current year", at(2026, 1, 15, 12), at(2026, 6, 1), 2, true },
        { "last year", at(2026, 1, 15, 12), at(2025, 6, 1), 2, false },
    };
    for (const auto& c : cases) {
        base::Clock::set(c.now);
        PeriodBounds bounds = c.which == 0 ? utils.getWeekStartDateAndEndDateForDate(c.date, yes)
            : c.which == 1                 ? utils.getMonthStartEndForDate(c.date, yes)
                                           : utils.getYearStartEndForDate(c.date, yes);
        auto uncapped = c.which == 0 ? utils.getWeekStartDateAndEndDateForDate(c.date, ValidateWithCurrentDate::No)
            : c.which == 1           ? utils.getMonthStartEndForDate(c.date, ValidateWithCurrentDate::No)
                                     : utils.getYearStartEndForDate(c.date, ValidateWithCurrentDate::No);
        EXPECT_EQ(bounds.endDate, c.capped ? c.now : uncapped.endDate) << c.name;
        EXPECT_EQ(bounds.startDate, uncapped.startDate) << c.name;
    }
    // A future period ends before it starts, so every range over it is empty.
    base::Clock::set(at(2026, 1, 15, 12));
    auto future = utils.getMonthStartEndForDate(at(2026, 3, 2), yes);
    EXPECT_LT(future.endDate, future.startDate);
}

TEST_P(ReportPeriods, CalendarArithmetic)
{
    VXDateTimeUtils utils;
    struct Case {
        const char* name;
        base::Date actual;
        base::Date expected;
    };
    const Case cases[] = {
        { "bi-monthly from the 14th", utils.getBiMonthlyDateForDate(at(2026, 5, 14, 18, 30)), at(2026, 5, 15) },
        { "bi-monthly from the 15th", utils.getBiMonthlyDateForDate(at(2026, 5, 15, 9)), at(2026, 6, 1) },
        { "bi-monthly from the 1st", utils.getBiMonthlyDateForDate(at(2026, 3, 1, 9, 30)), at(2026, 3, 15) },
        { "bi-monthly into a new year", utils.getBiMonthlyDateForDate(at(2025, 12, 31, 18)), at(2026, 1, 1) },
        { "31 Jan + 1 month", utils.addMonths(1, at(2025, 1, 31, 10)), at(2025, 2, 28, 10) },
        { "29 Feb + 1 year", utils.addYears(1, at(2024, 2, 29)), at(2025, 2, 28) },
        { "add days keeps the clock over the spring change", utils.addDays(2, at(2026, 3, 28, 9)), at(2026, 3, 30, 9) },
        { "add days backwards", utils.addDays(-15, at(2026, 1, 10, 8)), at(2025, 12, 26, 8) },
        { "first of month", utils.resetDayForDate(at(2026, 3, 29, 17)), at(2026, 3, 1) },
        { "first of year", utils.resetMonthDayForDate(at(2026, 3, 29, 17)), at(2026, 1, 1) },
        { "time 7:5", utils.addTime("7:5", at(2026, 3, 10, 22, 10, 9)), at(2026, 3, 10, 7, 5) },
        { "time 20:30", utils.addTime("20:30", at(2026, 3, 10, 1)), at(2026, 3, 10, 20, 30) },
        { "time 7", utils.addTime("7", at(2026, 3, 10, 22)), at(2026, 3, 10) },
        { "time 7:5:0", utils.addTime("7:5:0", at(2026, 3, 10, 22)), at(2026, 3, 10) },
        { "time x:15", utils.addTime("x:15", at(2026, 3, 10, 22)), at(2026, 3, 10, 0, 15) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(utils.logStringFromDate(c.actual), utils.logStringFromDate(c.expected)) << c.name;

    EXPECT_EQ(utils.getMaximumDaysInMonth(at(2024, 2, 10)), 29);
    EXPECT_TRUE(utils.isSameDay(at(2026, 1, 10, 0), at(2026, 1, 10, 23, 59, 59)));
    EXPECT_FALSE(utils.isSameDay(at(2026, 1, 10), at(2026, 1, 11)));
}

TEST_P(ReportPeriods, DateTexts)
{
    VXDateTimeUtils utils;
    auto date = at(2026, 1, 5, 14, 7, 9);
    EXPECT_EQ(utils.stringFromDate(date), "05-Jan-2026");
    EXPECT_EQ(utils.stringFromDateWithTime(date), "05-Jan-2026 14:07");
    EXPECT_EQ(utils.timeStringFromDate(date), "2:07 PM");
    EXPECT_EQ(utils.monthStringFromDate(date), "Jan 2026");
    EXPECT_EQ(utils.yearStringFromDate(date), "2026");
    EXPECT_EQ(utils.logStringFromDate(date.dateByAddingTimeInterval(0.25)), "2026-01-05 14:07:09.250");
    EXPECT_EQ(utils.timeIntervalFromDate(base::Date(1768478400.6)), "1768478401");
    EXPECT_EQ(utils.timeIntervalFromDate(std::nullopt), std::nullopt);
    EXPECT_EQ(utils.dateFromTimeInterval("1768478400.5"), base::Date(1768478400.5));
    EXPECT_EQ(utils.mediumStringFromDate(date), "Jan 5, 2026");
    EXPECT_EQ(utils.getDateFromString("Jan 5, 2026"), at(2026, 1, 5));
    EXPECT_FALSE(utils.getDateFromString("05/01/2026"));
}

TEST(DeviceIdentifier, MadeOnceAndKept)
{
    VXDateTimeUtils utils;
    auto guid = utils.getGUID();
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_EQ(guid.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(utils.getGUID(), guid);
    EXPECT_EQ(base::Defaults::standard().stringForKey("kGUID"), guid);
}

INSTANTIATE_TEST_SUITE_P(TimeZones, ReportPeriods, ::testing::Values("UTC", "Europe/London"),
    [](const auto& info) { return std::string(info.param) == "UTC" ? "UTC" : "London"; });

} // namespace
