#include <string>

#include <gtest/gtest.h>

#include "reports/ReportPeriod.h"
#include "store/VXDateTimeUtils.h"

namespace {

base::Date at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return VXDateTimeUtils().dateWithYear(year, month, day, hour, minute, 0);
}

std::string text(base::Date date)
{
    return VXDateTimeUtils().logStringFromDate(date);
}

// Now is Thursday 15 January 2026 12:00.
TEST(ReportPeriod, ADateAfterTodayBecomesTheStartOfToday)
{
    struct Case {
        const char* name;
        base::Date date;
        const char* shown;
    };
    const Case cases[] = {
        { "yesterday stays", at(2026, 1, 14, 23, 59), "2026-01-14 23:59:00.000" },
        { "earlier today stays", at(2026, 1, 15, 8), "2026-01-15 08:00:00.000" },
        { "later today stays, though it is after now", at(2026, 1, 15, 18), "2026-01-15 18:00:00.000" },
        { "tomorrow's first instant", at(2026, 1, 16), "2026-01-15 00:00:00.000" },
        { "a year ahead", at(2027, 1, 15, 12), "2026-01-15 00:00:00.000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(ReportPeriod::capAtToday(c.date)), c.shown) << c.name;
}

} // namespace
