#include "platform/base/Defaults.h"

#include "HistoryTestSupport.h"
#include "history/AccountControl.h"
#include "history/DashboardAccountSettings.h"
#include "history/HomeViewHelper.h"
#include "recurring/AutoTransactionController.h"
#include "store/ExpenseCategoryControl.h"

namespace {

using historytest::HistoryTest;
using historytest::text;
using storetest::at;

class Dashboard : public HistoryTest { };

std::string listed(const std::vector<HomeViewData>& list)
{
    std::string result;
    for (const auto& item : list) {
        result += result.empty() ? "" : "; ";
        result += item.categoryName_ + " " + item.amount_.toString() + " #" + std::to_string(item.icon_idx_)
            + (item.date_ ? " " + text(*item.date_) : "");
    }
    return result;
}

TEST_F(Dashboard, TopCategoriesAndTopExpensesOfTheMonth)
{
    auto food = context->insertNewObject("ExpenseCategory");
    food->setValue("name", "Food");
    food->setValue("iconIdx", 4);
    ASSERT_TRUE(context->save().isOk());
    auto other = makeAccount("Bank");
    expense("10.50", at(2026, 1, 1, 0), "Food"); // the first instant counts
    expense("4.25", at(2026, 1, 9), "Food");
    expense("50", at(2026, 2, 1, 0), "Food"); // the next month's first instant does not
    expense("70", at(2026, 1, 5), "Food", other); // another account
    income("500", at(2026, 1, 5), "Food"); // incomes never count
    AccountControl control;
    EXPECT_EQ(listed(control.getTopCategoryList(account, at(2026, 1, 15), 1)), "Food 14.75 #4");
    EXPECT_EQ(listed(control.getTopExpenseList(account, at(2026, 1, 15), 1)),
        "Food 10.5 #4 2026-01-01 00:00; Food 4.25 #4 2026-01-09 00:00");
    EXPECT_EQ(listed(control.getTopCategoryList(account, at(2026, 1, 9, 18), 0)), "Food 4.25 #4");
    EXPECT_TRUE(control.getTopCategoryList(account, at(2026, 1, 9), 7).empty());
}

// The panel's two lists are one grouped sum and one read of three columns, and the category icons
// are read once for both (and again only after the store changes): their cost no longer grows with
// the categories spent in (a lookup each) or the rows (an object each). Equal totals keep name
// order; equal amounts come newest first.
TEST_F(Dashboard, ListsReadByTheDatabaseWithTheSameRanking)
{
    const char* const names[] = { "Food", "Rent", "Fuel", "Gifts", "Tea", "Books" };
    for (int i = 0; i < 6; ++i) {
        auto row = context->insertNewObject("ExpenseCategory");
        row->setValue("name", std::string(names[i]));
        row->setValue("iconIdx", std::int64_t(i + 1));
    }
    auto twin = context->insertNewObject("ExpenseCategory"); // a second "Food": the first one's icon counts
    twin->setValue("name", "Food");
    twin->setValue("iconIdx", std::int64_t(40));
    ASSERT_TRUE(context->save().isOk());
    expense("5", at(2026, 1, 3), "Tea");
    expense("2.50", at(2026, 1, 2), "Food");
    expense("2.5", at(2026, 1, 4), "Food");
    expense("5.00", at(2026, 1, 1), "Books"); // ties Tea: first by name among totals, after it as older
    expense("3", at(2026, 1, 5), "Fuel");
    expense("1", at(2026, 1, 6), "Unlisted"); // no category row: icon 0
    expense("30", at(2025, 12, 31, 23, 59), "Rent"); // the month before
    AccountControl control;
    const auto before = context->readCounts();
    const auto categories = control.getTopCategoryList(account, at(2026, 1, 15), 1);
    const auto expenses = control.getTopExpenseList(account, at(2026, 1, 15), 1);
    const auto after = context->readCounts();
    EXPECT_EQ(listed(categories), "Books 5 #6; Food 5 #1; Tea 5 #5; Fuel 3 #3; Unlisted 1 #0");
    EXPECT_EQ(listed(expenses),
        "Tea 5 #5 2026-01-03 00:00; Books 5 #6 2026-01-01 00:00; Fuel 3 #3 2026-01-05 00:00; "
        "Food 2.5 #1 2026-01-04 00:00; Food 2.5 #1 2026-01-02 00:00; Unlisted 1 #0 2026-01-06 00:00");
    EXPECT_EQ(after.fetches - before.fetches, 3u);
    const auto again = context->readCounts();
    EXPECT_EQ(listed(control.getTopCategoryList(account, at(2026, 1, 15), 1)), listed(categories));
    EXPECT_EQ(context->readCounts().fetches - again.fetches, 1u) << "the icons kept while nothing changed";
    EXPECT_EQ(after.objectsMade - before.objectsMade, 0u) << "no expense becomes an object";
}

// Home's top lists used to count rows booked ahead (a daily series showed 21 days of fares while
// the balance and every report showed what was spent so far) and transfers to the user's other
// accounts as spending. Now is Thursday 15 January 2026, 12:00.
TEST_F(Dashboard, TopListsStopAtNowUnlessUpcomingIsShownAndLeaveTransfersOut)
{
    expense("5", at(2026, 1, 15, 8), "Fare");
    expense("5", at(2026, 1, 15, 18), "Fare"); // later today
    expense("5", at(2026, 1, 16, 8), "Fare"); // tomorrow
    expense("12", at(2026, 1, 20), "Rent"); // later this month
    expense("100", at(2026, 1, 10), "Account Transfer"); // moved to another account, not spent
    expense("30", at(2026, 1, 14), "Food");
    struct Case {
        const char* what;
        bool showUpcoming;
        base::Date date;
        int kind;
        const char* categories;
        const char* expenses;
    };
    const Case cases[] = {
        { "today, upcoming hidden", false, at(2026, 1, 15, 12), 0, "Fare 5 #0", "Fare 5 #0 2026-01-15 08:00" },
        { "the month, upcoming hidden", false, at(2026, 1, 15, 12), 1, "Food 30 #0; Fare 5 #0",
            "Food 30 #0 2026-01-14 00:00; Fare 5 #0 2026-01-15 08:00" },
        { "the year, upcoming hidden", false, at(2026, 1, 15, 12), 2, "Food 30 #0; Fare 5 #0",
            "Food 30 #0 2026-01-14 00:00; Fare 5 #0 2026-01-15 08:00" },
        { "a past day is whole", false, at(2026, 1, 14, 9), 0, "Food 30 #0", "Food 30 #0 2026-01-14 00:00" },
        { "a day ahead, upcoming hidden", false, at(2026, 1, 16, 9), 0, "", "" },
        { "today, upcoming shown", true, at(2026, 1, 15, 12), 0, "Fare 10 #0",
            "Fare 5 #0 2026-01-15 18:00; Fare 5 #0 2026-01-15 08:00" },
        { "the month, upcoming shown", true, at(2026, 1, 15, 12), 1, "Food 30 #0; Fare 15 #0; Rent 12 #0",
            "Food 30 #0 2026-01-14 00:00; Rent 12 #0 2026-01-20 00:00; Fare 5 #0 2026-01-16 08:00; "
            "Fare 5 #0 2026-01-15 18:00; Fare 5 #0 2026-01-15 08:00" },
    };
    AccountControl control;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AutoTransactionController::setShowUpcomingTransactions(c.showUpcoming);
        EXPECT_EQ(listed(control.getTopCategoryList(account, c.date, c.kind)), c.categories);
        EXPECT_EQ(listed(control.getTopExpenseList(account, c.date, c.kind)), c.expenses);
    }
}

TEST(DashboardPeriods, RangesOfEachKind)
{
    struct Case {
        const char* name;
        bool aprilToMarch;
        base::Date date;
        int kind;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        { "day", false, at(2026, 2, 15, 13), 0, "2026-02-15 00:00 .. 2026-02-16 00:00 15-Feb-2026" },
        { "month", false, at(2026, 2, 15, 13), 1, "2026-02-01 00:00 .. 2026-03-01 00:00 February - 2026" },
        { "calendar year", false, at(2026, 2, 15, 13), 2, "2026-01-01 00:00 .. 2027-01-01 00:00 2026" },
        { "financial year", true, at(2026, 2, 15, 13), 2,
            "2025-04-01 00:00 .. 2026-04-01 00:00 April, 2025 to March, 2026" },
        { "unknown kind", false, at(2026, 2, 15, 13), 3, std::nullopt },
    };
    for (const auto& c : cases) {
        base::Defaults::standard().setBool(c.aprilToMarch, "FinancialYearStatus");
        auto range = AccountControl().getStartEndDate(c.date, c.kind);
        std::optional<std::string> shown;
        if (range)
            shown = text(range->startDate) + " .. " + text(range->endDate) + " " + range->datestring;
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

TEST(DashboardStepping, StepsCaptionsAndTheNextButton)
{
    // Now is 15 January 2026.
    struct Case {
        base::Date date;
        int kind;
        const char* next;
        std::optional<std::string> caption;
        bool nextEnabled;
    };
    const Case cases[] = {
        { at(2026, 1, 15, 9), 0, "2026-01-16 09:00", "15-Jan-2026", false },
        { at(2026, 1, 14, 9), 0, "2026-01-15 09:00", "14-Jan-2026", true },
        { at(2026, 1, 31, 9), 1, "2026-02-28 09:00", "Jan 2026", false },
        { at(2025, 1, 31, 9), 1, "2025-02-28 09:00", "Jan 2025", true }, // same month, other year
        { at(2026, 12, 1), 2, "2027-12-01 00:00", "2026", false },
        // A year after this one used to leave "next" enabled, though its next year lies further ahead.
        { at(2027, 2, 1), 2, "2028-02-01 00:00", "2027", false },
        { at(2025, 2, 1), 2, "2026-02-01 00:00", "2025", true },
        { at(2026, 5, 5), 6, "2026-05-05 00:00", std::nullopt, true },
    };
    HomeViewHelper helper;
    for (const auto& c : cases) {
        EXPECT_EQ(text(helper.getNextDate(c.date, c.kind)), c.next) << c.kind << " " << text(c.date);
        EXPECT_EQ(helper.getDateString(c.date, c.kind), c.caption) << c.kind;
        EXPECT_EQ(helper.enableButton(c.date, c.kind), c.nextEnabled) << c.kind << " " << text(c.date);
    }
    EXPECT_EQ(text(helper.getPrevDate(at(2026, 3, 31), 1)), "2026-02-28 00:00");
}

// With the year running April to March, the caption and "next" follow the financial year shown; they
// used to follow the calendar year of the date, so February 2026 read "2026" with "next" enabled
// all through 2025's financial year and disabled for January 2026's.
TEST(DashboardStepping, FinancialYearCaptionAndNextFollowThePeriodShown)
{
    base::Defaults::standard().setBool(true, "FinancialYearStatus");
    struct Case {
        base::Date date;
        const char* caption;
        bool nextEnabled;
    };
    const Case cases[] = {
        { at(2026, 2, 15), "April, 2025 to March, 2026", false }, // the year of today
        { at(2025, 12, 1), "April, 2025 to March, 2026", false },
        { at(2025, 2, 15), "April, 2024 to March, 2025", true },
        { at(2025, 3, 31, 23), "April, 2024 to March, 2025", true },
    };
    HomeViewHelper helper;
    for (const auto& c : cases) {
        EXPECT_EQ(helper.getDateString(c.date, 2), c.caption) << text(c.date);
        EXPECT_EQ(helper.enableButton(c.date, 2), c.nextEnabled) << text(c.date);
    }
}

// An account made after the defaults were set (or whose record was lost) used to have no period
// at all; its record is now made on first use, as the defaults would have made it.
TEST_F(Dashboard, MissingAccountSettingIsMadeOnDemand)
{
    DashboardAccountSettings settings;
    settings.addAccount("Cash-id");
    settings.updateAccount({ at(2025, 7, 1), "Cash-id", 2 });
    auto made = settings.ensureAccount("Savings-id");
    EXPECT_EQ(made.accountID_, "Savings-id");
    EXPECT_EQ(made.filterType_, 1);
    EXPECT_EQ(made.date_, base::Clock::now());
    auto stored = DashboardAccountSettings().getAccount("Savings-id");
    ASSERT_TRUE(stored) << "the made record is stored";
    EXPECT_EQ(stored->filterType_, 1);
    // An existing record is returned as it is, and nothing more is stored.
    auto cash = settings.ensureAccount("Cash-id");
    EXPECT_EQ(cash.filterType_, 2);
    EXPECT_EQ(cash.date_, at(2025, 7, 1));
    EXPECT_EQ(settings.ensureAccount("Savings-id").date_, base::Clock::now());
    EXPECT_EQ(settings.getDashboardDateArr()->size(), 2u);
}

TEST_F(Dashboard, PerAccountDateSettings)
{
    auto bank = makeAccount("Bank");
    DashboardAccountSettings settings;
    EXPECT_FALSE(settings.getAccount("Cash-id"));
    settings.setAccountDateDefaults();
    auto cash = settings.getAccount("Cash-id");
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->filterType_, 1);
    EXPECT_EQ(cash->date_, base::Clock::now());

    cash->filterType_ = 2;
    cash->date_ = at(2025, 7, 1);
    settings.updateAccount(*cash);
    settings.addAccount("Savings-id");
    // The defaults are read afresh, as after a restart; existing records stay as they are.
    settings.setAccountDateDefaults();
    auto stored = DashboardAccountSettings().getDashboardDateArr();
    ASSERT_TRUE(stored);
    std::string order;
    for (const auto& record : *stored)
        order += record.accountID_ + ":" + std::to_string(record.filterType_) + " ";
    EXPECT_EQ(order, "Bank-id:1 Cash-id:2 Savings-id:1 ");
    EXPECT_EQ(settings.getAccount("Cash-id")->date_, at(2025, 7, 1));

    settings.removeAccount("Cash-id");
    EXPECT_FALSE(settings.getAccount("Cash-id"));
    EXPECT_EQ(settings.getDashboardDateArr()->size(), 2u);
    settings.updateAccount({ at(2020, 1, 1), "Unknown-id", 0 });
    EXPECT_EQ(settings.getDashboardDateArr()->size(), 2u);
}

} // namespace
