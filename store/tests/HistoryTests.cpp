#include <functional>

#include "StoreTestSupport.h"
#include "store/ExpenseControl.h"
#include "store/HistoryControl.h"
#include "store/IncomeControl.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class History : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        showUpcoming(false);
        base::Defaults::standard().setBool(false, "FinancialYearStatus");
        account = makeAccount("Cash");
        // Now is Thursday 15 January 2026, 12:00.
        const base::Date dates[] = {
            at(2025, 3, 31, 10), // previous financial year
            at(2025, 4, 2, 10), // this financial year, last calendar year
            at(2025, 12, 10, 0), // exactly midnight
            at(2025, 12, 10, 14, 30), at(2026, 1, 11, 9), // this week's Sunday
            at(2026, 1, 15, 8), // today, before now
            at(2026, 1, 15, 18), // later today
            at(2026, 1, 16, 7), // tomorrow
            at(2026, 1, 28, 7), // later this month
        };
        for (auto date : dates) {
            IncomeControl().addNewIncomeWithAmount(dec("1"), "Salary", date, "None", "", nullptr, account);
            ExpenseControl().addNewExpenseWithAmount(dec("2"), "Food", date, "None", "", nullptr, account);
        }
        ASSERT_TRUE(context->save().isOk());
    }

    void showUpcoming(bool show)
    {
        base::Defaults::standard().setObject(base::Value(show ? "Yes" : "No"), "kShowUpcomingTransactions");
    }

    std::string dates(const std::vector<std::shared_ptr<data::Object>>& rows)
    {
        std::string text;
        for (const auto& row : rows)
            text += VXDateTimeUtils().stringFromDateWithTime(row->date("date")) + "; ";
        return text;
    }

    std::shared_ptr<data::Object> account;
};

TEST_F(History, PeriodsEndAtNowUnlessUpcomingAreShown)
{
    HistoryControl history;
    struct Case {
        const char* name;
        bool upcoming;
        std::function<HistoryResult()> query;
        const char* rows;
        const char* datestring;
    };
    auto now = base::Clock::now();
    const Case cases[] = {
        { "month", false, [&] { return history.getHistoryForMonth(now, account); },
            "15-Jan-2026 08:00; 11-Jan-2026 09:00; ", "January - 2026" },
        { "month, upcoming", true, [&] { return history.getHistoryForMonth(now, account); },
            "28-Jan-2026 07:00; 16-Jan-2026 07:00; 15-Jan-2026 18:00; 15-Jan-2026 08:00; 11-Jan-2026 09:00; ",
            "January - 2026" },
        { "week", false, [&] { return history.getHistoryForWeek(now, account); },
            "15-Jan-2026 08:00; 11-Jan-2026 09:00; ", "11-Jan to 17-Jan, 2026" },
        { "day", false, [&] { return history.getHistoryForDay(now, account); }, "15-Jan-2026 08:00; ", "Jan 15, 2026" },
        { "day, upcoming", true, [&] { return history.getHistoryForDay(now, account); },
            "15-Jan-2026 18:00; 15-Jan-2026 08:00; ", "Jan 15, 2026" },
        { "past day", false, [&] { return history.getHistoryForDay(at(2025, 12, 10, 16), account); },
            "10-Dec-2025 14:30; 10-Dec-2025 00:00; ", "Dec 10, 2025" },
        { "calendar year", false, [&] { return history.getHistoryForYear(at(2025, 2, 1), account); },
            "10-Dec-2025 14:30; 10-Dec-2025 00:00; 02-Apr-2025 10:00; 31-Mar-2025 10:00; ", "2025" },
        { "range from mid-day", false,
            [&] {
                return history.getHistoryForDateRangewithStartDate(
                    at(2025, 12, 10, 14, 30), at(2026, 1, 11, 9), account);
            },
            "10-Dec-2025 14:30; 10-Dec-2025 00:00; ", nullptr },
        { "till a date", false, [&] { return history.getHistoryTillDate(at(2025, 12, 10, 20), account); },
            "10-Dec-2025 00:00; 02-Apr-2025 10:00; 31-Mar-2025 10:00; ", nullptr },
    };
    for (const auto& c : cases) {
        showUpcoming(c.upcoming);
        auto result = c.query();
        EXPECT_EQ(dates(result.income), c.rows) << c.name;
        EXPECT_EQ(dates(result.expense), c.rows) << c.name;
        EXPECT_EQ(result.datestring.value_or("(none)"), c.datestring ? c.datestring : "(none)") << c.name;
    }
    EXPECT_EQ(history.getAllHistoryForAccount(account).income.size(), 9u);
}

TEST_F(History, SingleKindQueries)
{
    HistoryControl history;
    base::Defaults::standard().setBool(true, "FinancialYearStatus");
    auto year = history.getIncomeHistoryForYear(base::Clock::now(), account);
    EXPECT_TRUE(year.expense.empty());
    EXPECT_EQ(dates(year.income),
        "15-Jan-2026 08:00; 11-Jan-2026 09:00; 10-Dec-2025 14:30; 10-Dec-2025 00:00; 02-Apr-2025 10:00; ");
    EXPECT_EQ(year.datestring, "April, 2025 to March, 2026");
    // The combined year query keeps the calendar year whatever the preference.
    EXPECT_EQ(history.getHistoryForYear(base::Clock::now(), account).datestring, "2026");

    auto day = history.getExpenseHistoryForDay(at(2026, 1, 15, 15), account);
    EXPECT_TRUE(day.income.empty());
    // The whole day, midnight to midnight: not the next morning.
    EXPECT_EQ(dates(day.expense), "15-Jan-2026 18:00; 15-Jan-2026 08:00; ");
}

TEST_F(History, CategoryQueries)
{
    HistoryControl history;
    EXPECT_EQ(dates(history.getExpenseByCategoryForDay(at(2026, 1, 15, 15), "Food", account)),
        "15-Jan-2026 18:00; 15-Jan-2026 08:00; ");
    EXPECT_TRUE(history.getIncomeByCategoryForDay(at(2026, 1, 15, 15), "Food", account).empty());
    EXPECT_EQ(dates(history.getIncomeByCategoryForMonth(base::Clock::now(), "Salary", account)),
        "15-Jan-2026 08:00; 11-Jan-2026 09:00; ");
    EXPECT_TRUE(history.getIncomeByCategoryForMonth(at(2026, 3, 1), "Salary", account).empty()); // a future month
    EXPECT_EQ(dates(history.getExpenseByCategoryForWeek(base::Clock::now(), "Food", account)),
        "15-Jan-2026 08:00; 11-Jan-2026 09:00; ");
    EXPECT_EQ(
        dates(history.getExpenseByCategoryForDateRange(at(2025, 12, 10), at(2025, 12, 10, 14, 30), "Food", account)),
        "10-Dec-2025 00:00; ");
}

} // namespace
