#include <string>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"

#include "ReportTestSupport.h"
#include "reports/ReportControl.h"

namespace {

using reporttest::at;
using reporttest::dec;
using reporttest::ReportTest;

class ReportQueries : public ReportTest {
protected:
    static std::string rows(const std::vector<TopReportMonthRecord>& records)
    {
        std::string text;
        for (const auto& record : records)
            text += (text.empty() ? "" : "; ") + record.month_ + " " + record.value_.toString() + " @"
                + historytest::text(record.date_);
        return text;
    }
};

TEST_F(ReportQueries, MonthRowsOfACategory)
{
    expense("30", at(2025, 5, 3, 10), "Food");
    expense("12", at(2025, 5, 20, 10), "Food");
    expense("9", at(2025, 5, 21, 10), "Travel"); // another category
    expense("15", at(2025, 7, 1, 0), "Food");
    expense("-15", at(2025, 7, 2, 0), "Food"); // July sums to zero: no row
    expense("-4", at(2025, 8, 2, 0), "Food"); // a negative month is a row
    expense("8", at(2026, 1, 15, 9), "Food");
    expense("100", at(2026, 1, 15, 13), "Food"); // after now
    income("70", at(2025, 11, 1, 9), "Food");
    struct Case {
        const char* what;
        bool income;
        base::Date date;
        int flag;
        const char* expected;
    };
    const Case cases[] = {
        { "calendar year to now", false, at(2026, 1, 10), 3, "January, 2026 8 @2026-01-01 00:00" },
        { "a past calendar year", false, at(2025, 3, 1), 3,
            "May, 2025 42 @2025-05-01 00:00; August, 2025 -4 @2025-08-01 00:00" },
        { "a month", false, at(2025, 5, 10), 2, "May, 2025 42 @2025-05-01 00:00" },
        { "a day from the date's own time", false, at(2025, 5, 20, 9), 0, "May, 2025 12 @2025-05-20 09:00" },
        { "a day that misses the row", false, at(2025, 5, 20, 11), 0, "" },
        // Today's day stops at now, as the month does: the 100 booked for 13:00 is not counted.
        { "today's day stops at now", false, at(2026, 1, 15, 8), 0, "January, 2026 8 @2026-01-15 08:00" },
        { "incomes of the category", true, at(2025, 6, 1), 3, "November, 2025 70 @2025-11-01 00:00" },
        { "a category without rows", true, at(2026, 1, 1), 2, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = c.income ? ReportControl().getIncomeReportsForCategory("Food", account, c.date, c.flag)
                               : ReportControl().getExpenseReportsForCategory("Food", account, c.date, c.flag);
        EXPECT_EQ(rows(result), c.expected);
    }
}

TEST_F(ReportQueries, MonthRowsOfAFinancialYear)
{
    base::Defaults::standard().setBool(true, "FinancialYearStatus");
    base::Clock::set(at(2024, 2, 10, 12));
    expense("5", at(2023, 5, 9), "Food");
    expense("6", at(2024, 1, 9), "Food");
    expense("7", at(2023, 3, 31), "Food"); // the year before
    EXPECT_EQ(rows(ReportControl().getExpenseReportsForCategory("Food", account, at(2024, 2, 10))),
        "May, 2023 5 @2023-05-01 00:00; January, 2024 6 @2024-01-01 00:00");
    EXPECT_EQ(rows(ReportControl().getExpenseReportsForCategory("Food", account)),
        "May, 2023 5 @2023-05-01 00:00; January, 2024 6 @2024-01-01 00:00");
}

TEST_F(ReportQueries, TimelineTotals)
{
    auto other = makeAccount("Bank");
    income("100", at(2026, 1, 1, 9), "Salary");
    expense("30", at(2026, 1, 4, 23, 59), "Food");
    expense("20", at(2026, 1, 5, 0), "Food"); // at the start day's midnight: in the period
    income("50", at(2026, 1, 8, 12), "Gift");
    expense("5", at(2026, 1, 12), "Food"); // the end is exclusive
    expense("999", at(2026, 1, 6), "Food", other);
    struct Case {
        const char* what;
        base::Date start;
        base::Date end;
        const char* income;
        const char* expense;
        const char* previous;
        const char* balance;
    };
    const Case cases[] = {
        { "a week", at(2026, 1, 5, 15), at(2026, 1, 12), "50", "20", "70", "30" },
        { "expense over income", at(2026, 1, 1), at(2026, 1, 5), "100", "30", "0", "70" },
        { "nothing at all", at(2025, 1, 1), at(2025, 2, 1), "0", "0", "0", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto totals = ReportControl().calculateTimelineReportsForAccount(account, c.start, c.end);
        EXPECT_EQ(totals.income, dec(c.income));
        EXPECT_EQ(totals.expense, dec(c.expense));
        EXPECT_EQ(totals.previousBalance, dec(c.previous));
        EXPECT_EQ(totals.balance, dec(c.balance));
    }
}

} // namespace
