#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/base/Defaults.h"
#include "platform/base/Locale.h"

#include "HistoryTestSupport.h"
#include "accounts/AmountFormatter.h"
#include "history/HistoryController.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringTransactionsControl.h"
#include "store/RepeatType.h"

namespace {

using historytest::HistoryTest;
using historytest::text;
using storetest::at;
using storetest::dec;

class History : public HistoryTest { };

std::string header(const HistoryHeaderData& data)
{
    return data.historyDate_ + " | " + data.totalIncomeAmount_ + " " + data.totalIncomeCount_ + " | "
        + data.totalExpenseAmount_ + " " + data.totalExpenseCount_;
}

// Now is Thursday 15 January 2026 12:00.
TEST_F(History, PeriodsWithTheirTotals)
{
    income("1000", at(2026, 1, 2, 9));
    expense("12.50", at(2026, 1, 1, 0)); // first instant of the month and year
    expense("4.25", at(2025, 12, 31, 23, 59)); // the old year, and the week over New Year
    expense("7", at(2025, 12, 28, 0)); // the Sunday that starts that week
    expense("3", at(2025, 12, 27, 23)); // the Saturday before it
    expense("99", at(2026, 1, 15, 18)); // later today: after now
    struct Case {
        const char* name;
        base::Date date;
        int kind;
        std::string expectedHeader;
        std::string expectedRows;
    };
    const Case cases[] = {
        { "month", at(2026, 1, 20), 2, "January - 2026 | $1,000.00 1 item | $12.50 1 item",
            "Income Salary 1000 2026-01-02 09:00; Expense Food 12.5 2026-01-01 00:00" },
        { "week over New Year", at(2025, 12, 31, 15), 1, "28-Dec to 03-Jan, 2026 | $1,000.00 1 item | $23.75 3 items",
            "Income Salary 1000 2026-01-02 09:00; Expense Food 12.5 2026-01-01 00:00; "
            "Expense Food 4.25 2025-12-31 23:59; Expense Food 7 2025-12-28 00:00" },
        { "year", at(2025, 6, 1), 3, "2025 | $0.00 0 items | $14.25 3 items",
            "Expense Food 4.25 2025-12-31 23:59; Expense Food 7 2025-12-28 00:00; Expense Food 3 2025-12-27 23:00" },
        { "day", at(2026, 1, 2, 20), 0, "Jan 2, 2026 | $1,000.00 1 item | $0.00 0 items",
            "Income Salary 1000 2026-01-02 09:00" },
        { "all", at(2020, 1, 1), 4, "All | $1,000.00 1 item | $125.75 5 items", "" },
    };
    for (const auto& c : cases) {
        HistoryController controller;
        auto rows = controller.getTransactionList(account, c.date, c.kind);
        EXPECT_EQ(header(controller.getHistoryHeaderData()), c.expectedHeader) << c.name;
        if (c.kind != 4)
            EXPECT_EQ(describe(rows), c.expectedRows) << c.name;
        else
            EXPECT_EQ(rows.size(), 6u) << c.name;
    }
}

TEST_F(History, UpcomingTransactionsReachPastNow)
{
    expense("99", at(2026, 1, 15, 18));
    HistoryController controller;
    EXPECT_TRUE(controller.getTransactionList(account, at(2026, 1, 15), 2).empty());
    AutoTransactionController::setShowUpcomingTransactions(true);
    EXPECT_EQ(controller.getTransactionList(account, at(2026, 1, 15), 2).size(), 1u);
}

TEST_F(History, EqualDatesListIncomesFirstInStoreOrder)
{
    expense("1", at(2026, 1, 10, 9), "Food");
    income("2", at(2026, 1, 10, 9), "Salary");
    expense("3", at(2026, 1, 10, 9), "Rent");
    income("4", at(2026, 1, 10, 9), "Bonus");
    expense("5", at(2026, 1, 11, 9), "Late");
    HistoryController controller;
    EXPECT_EQ(describe(controller.getTransactionList(account, at(2026, 1, 10), 2)),
        "Expense Late 5 2026-01-11 09:00; Income Salary 2 2026-01-10 09:00; Income Bonus 4 2026-01-10 09:00; "
        "Expense Food 1 2026-01-10 09:00; Expense Rent 3 2026-01-10 09:00");
}

// The store gives each kind newest first and the two are merged in one pass; lists in another
// order are sorted, ties still listing incomes first and each kind in its own order.
TEST_F(History, AnyListsComeOutNewestFirstWithTheirSums)
{
    auto early = income("1", at(2026, 1, 1, 9), "Early");
    auto late = income("2", at(2026, 1, 3, 9), "Late");
    auto tie = income("4", at(2026, 1, 2, 9), "Tie");
    auto middle = expense("3", at(2026, 1, 2, 9), "Middle");
    auto last = expense("5", at(2026, 1, 4, 9), "Last");
    const std::string expected = "Expense Last 5 2026-01-04 09:00; Income Late 2 2026-01-03 09:00; "
                                 "Income Tie 4 2026-01-02 09:00; Expense Middle 3 2026-01-02 09:00; "
                                 "Income Early 1 2026-01-01 09:00";
    const HistoryResult orders[] = {
        { { late, tie, early }, { last, middle }, "newest first" },
        { { early, late, tie }, { middle, last }, "as booked" },
        { { early, tie, late }, { last, middle }, "incomes oldest first" },
    };
    for (const auto& result : orders) {
        HistoryController controller;
        EXPECT_EQ(describe(controller.mergeAndSort(result)), expected) << *result.datestring;
        EXPECT_EQ(header(controller.getHistoryHeaderData()), *result.datestring + " | 7 3 items | 8 2 items");
    }
}

TEST_F(History, EmptyPeriodAndAnotherCurrency)
{
    account->setValue("currencyCode", "EUR");
    ASSERT_TRUE(context->save().isOk());
    HistoryController controller;
    EXPECT_TRUE(controller.getTransactionList(account, at(2025, 3, 3), 2).empty());
    const auto& data = controller.getHistoryHeaderData();
    EXPECT_EQ(data.totalIncomeCount_, "0 items");
    EXPECT_EQ(data.totalExpenseCount_, "0 items");
    // Euros are shown in the currency list's locale for them.
    EXPECT_EQ(data.totalIncomeAmount_, "0,00\u00a0€");
    EXPECT_EQ(data.totalExpenseAmount_, data.totalIncomeAmount_);
}

// The header's sums follow the app's one amount rule: the ten currencies whose locales write
// other digits are shown in the device's locale, and a code the currency table lacks in the root
// locale, as everywhere else in the app.
TEST_F(History, HeaderAmountsFollowTheAppsAmountRule)
{
    base::Locale::setCurrent(base::Locale("de_DE"));
    income("1234.5", at(2026, 1, 2, 9));
    for (const char* code : { "BHD", "EGP", "JOD", "KWD", "NPR", "OMR", "QAR", "SAR", "LKR", "AED", "USD", "QQQ" }) {
        account->setValue("currencyCode", std::string(code));
        ASSERT_TRUE(context->save().isOk());
        HistoryController controller;
        (void)controller.getTransactionList(account, at(2026, 1, 20), 2);
        const auto shown = controller.getHistoryHeaderData().totalIncomeAmount_;
        EXPECT_EQ(shown,
            AmountFormatter().getNumberFormatter(account)->stringFromNumber(
                base::Decimal::fromString("1234.5").value()))
            << code;
        // Western digits only: no Arabic-Indic (U+0660...), extended (U+06F0...) or Devanagari
        // (U+0966...) ones.
        for (const char* foreign : { "\u0661", "\u06F1", "\u0967" })
            EXPECT_EQ(shown.find(foreign), std::string::npos) << code << ": " << shown;
        EXPECT_NE(shown.find("234"), std::string::npos) << code << ": " << shown;
    }
}

TEST(HistoryStepping, OnePeriodAtATimeKeepingTheTime)
{
    struct Case {
        base::Date date;
        int kind;
        const char* next;
        const char* previous;
    };
    const Case cases[] = {
        { at(2026, 1, 31, 10, 30), 2, "2026-02-28 10:30", "2025-12-31 10:30" }, // month from the 31st
        { at(2026, 1, 1, 8), 0, "2026-01-02 08:00", "2025-12-31 08:00" },
        { at(2025, 12, 30, 22), 1, "2026-01-06 22:00", "2025-12-23 22:00" }, // same weekday and time
        { at(2024, 2, 29, 7), 3, "2025-02-28 07:00", "2023-02-28 07:00" },
        { at(2026, 5, 5, 5), 4, "2026-05-05 05:00", "2026-05-05 05:00" }, // all: unchanged
        { at(2026, 5, 5, 5), 9, "2026-05-05 05:00", "2026-05-05 05:00" },
    };
    HistoryController controller;
    for (const auto& c : cases) {
        EXPECT_EQ(text(controller.getNextDate(c.date, c.kind)), c.next) << c.kind << " " << text(c.date);
        EXPECT_EQ(text(controller.getPrevDate(c.date, c.kind)), c.previous) << c.kind << " " << text(c.date);
    }
}

TEST(HistoryNextButton, EnabledOnlyWhileTheNextPeriodHasStarted)
{
    struct Case {
        base::Date date;
        int kind;
        std::optional<bool> hidden; // upcoming transactions hidden
    };
    const Case cases[] = {
        { at(2026, 1, 15, 9), 0, false }, { at(2026, 1, 14, 23), 0, true },
        { at(2026, 1, 12), 1, false }, // this week (Sunday 11th to Saturday 17th)
        { at(2026, 1, 10), 1, true }, // last week
        { at(2026, 1, 1), 2, false }, { at(2025, 12, 31), 2, true }, { at(2026, 6, 1), 3, false },
        { at(2025, 6, 1), 3, true }, { at(2026, 1, 1), 4, std::nullopt }, // the button stays as it is
    };
    HistoryController controller;
    for (const auto& c : cases)
        EXPECT_EQ(controller.enableButton(c.date, c.kind), c.hidden) << c.kind << " " << text(c.date);
    AutoTransactionController::setShowUpcomingTransactions(true);
    for (const auto& c : cases)
        EXPECT_EQ(controller.enableButton(c.date, c.kind), c.hidden ? std::optional<bool>(true) : std::nullopt)
            << c.kind;
}

TEST_F(History, DayRuleBooksRecurringItemsPastTheYearEnd)
{
    // The template was booked up to a year end that has since moved on.
    auto recurring = RecurringTransactionsControl().addNewRecurringTransWithTransType("Expense", dec("5"), "Bus",
        at(2026, 1, 10, 8), RepeatType::Daily, std::nullopt, "None", "", false, at(2026, 1, 10, 8), account);
    ASSERT_TRUE(context->save().isOk());
    HistoryController controller;
    controller.updateHistoryForDate(at(2026, 1, 14));
    EXPECT_TRUE(recurring->objects("expense").empty());
    controller.updateHistoryForDate(at(2026, 1, 16));
    EXPECT_FALSE(recurring->objects("expense").empty());
}

// Starts a background deletion with `start`, handing it the callback that says it is done, and
// waits for that callback (up to 20 s). Answers whether it came in time.
// `result`, when given, receives what the callback was told.
[[nodiscard]] bool finishes(
    const std::function<void(HistoryController::DeleteDone)>& start, base::Status* result = nullptr)
{
    struct Completion {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        base::Status status;
    };
    // Shared with the callback, which may still come after a wait that gave up.
    auto completion = std::make_shared<Completion>();
    start([completion](const base::Status& status) {
        std::lock_guard lock(completion->mutex);
        completion->finished = true;
        completion->status = status;
        completion->done.notify_one();
    });
    std::unique_lock lock(completion->mutex);
    if (!completion->done.wait_for(lock, std::chrono::seconds(20), [&] { return completion->finished; }))
        return false;
    if (result)
        *result = completion->status;
    return true;
}

TEST_F(History, BackgroundDeletionKeepsBalancesTrue)
{
    auto row = expense("8", at(2026, 1, 15, 18)); // later today: counted in the balance
    expense("2", at(2026, 1, 3));
    ASSERT_EQ(account->decimal("totalExpense"), dec("10"));
    ASSERT_TRUE(
        finishes([&](HistoryController::DeleteDone done) { HistoryController().deleteExpense(row, std::move(done)); }));
    EXPECT_EQ(account->decimal("totalExpense"), dec("2"));
    EXPECT_EQ(countOf("Expense"), 1u);
    EXPECT_FALSE(context->hasChanges());
}

// Used to go wrong: the background deletion called back the same whether its save had worked or
// not, so the screen took the row away though the store had rolled its deletion back. The callback
// now hears the save's failure, with its reason, and the row and the balance are as they were.
TEST_F(History, AFailedBackgroundDeletionSaysSoAndKeepsTheRow)
{
    auto row = expense("8", at(2026, 1, 3));
    expense("2", at(2026, 1, 4));
    const struct {
        const char* name;
        std::function<void(HistoryController::DeleteDone)> start;
    } deletions[] = {
        { "deleteExpense", [&](HistoryController::DeleteDone done) { HistoryController().deleteExpense(row, done); } },
        { "deleteRow",
            [&](HistoryController::DeleteDone done) {
                HistoryController().deleteRow(HistoryRow::fromObject(row), done);
            } },
    };
    for (const auto& deletion : deletions) {
        SCOPED_TRACE(deletion.name);
        poisonNextSave();
        base::Status status;
        ASSERT_TRUE(finishes(deletion.start, &status));
        EXPECT_FALSE(status.isOk());
        EXPECT_NE(status.message().find("Poison.mustBeSet"), std::string::npos) << status.message();
        EXPECT_FALSE(row->isDeleted());
        EXPECT_EQ(countOf("Expense"), 2u);
        EXPECT_EQ(account->decimal("totalExpense"), dec("10"));
        EXPECT_FALSE(context->hasChanges());
    }
    // With the store healthy again the same deletion goes through and says so.
    base::Status status = base::Status::other("not called");
    ASSERT_TRUE(
        finishes([&](HistoryController::DeleteDone done) { HistoryController().deleteExpense(row, done); }, &status));
    EXPECT_TRUE(status.isOk()) << status.message();
    EXPECT_EQ(countOf("Expense"), 1u);
}

// Waits (up to 20 s) for a background deletion to finish.
void deleteAndWait(const HistoryRow& row)
{
    ASSERT_TRUE(
        finishes([&](HistoryController::DeleteDone done) { HistoryController().deleteRow(row, std::move(done)); }));
}

// What a listing shows, row by row: kind, category, amount, date and comments.
std::string shown(const std::vector<HistoryRow>& rows)
{
    std::string result;
    for (const auto& row : rows) {
        result += result.empty() ? "" : "; ";
        result += std::string(row.isIncome() ? "Income " : "Expense ") + row.category() + " " + row.amount().toString()
            + " " + text(row.date()) + (row.comments().empty() ? "" : " (" + row.comments() + ")");
    }
    return result;
}

// The screen's listing reads each kind as one table of the columns a row shows; the object lists
// of getTransactionList are the reference it must agree with, period by period, ties included.
TEST_F(History, ListingsAgreeWithTheObjectListsAndMakeNoObjects)
{
    auto other = makeAccount("Bank");
    expense("1", at(2026, 1, 10, 9), "Food");
    income("2", at(2026, 1, 10, 9), "Salary");
    expense("3", at(2026, 1, 10, 9), "Rent"); // three of one date: incomes first, each kind in store order
    income("4", at(2026, 1, 10, 9), "Bonus");
    expense("0.10", at(2026, 1, 1, 0), "Tea"); // the month's first instant
    expense("7.25", at(2025, 12, 31, 23, 59), "Gift"); // the old year; the week over New Year
    income("99", at(2026, 1, 15, 18), "Later"); // after now: only with upcoming rows shown
    expense("50", at(2026, 1, 10, 9), "Food", other); // another account's row never shows
    auto commented = ExpenseControl().addNewExpenseWithAmount(
        dec("6"), "Fuel", at(2026, 1, 12, 8), "None", "full tank", nullptr, account);
    ASSERT_TRUE(context->save().isOk());
    commented.reset();
    struct Case {
        const char* name;
        base::Date date;
        int kind;
    };
    const Case cases[] = {
        { "day", at(2026, 1, 10, 20), 0 },
        { "week over New Year", at(2025, 12, 31, 15), 1 },
        { "month", at(2026, 1, 20), 2 },
        { "year", at(2026, 6, 1), 3 },
        { "all", at(2020, 1, 1), 4 },
        { "unknown kind", at(2026, 1, 10), 9 },
    };
    for (bool upcoming : { false, true }) {
        AutoTransactionController::setShowUpcomingTransactions(upcoming);
        for (const auto& c : cases) {
            // The listing first: the reference's objects, once made, would be found alive.
            const auto before = context->readCounts();
            const auto listing = HistoryController::getHistoryListing(account, c.date, c.kind);
            const auto after = context->readCounts();
            HistoryController reference;
            const auto expected = historyRowsFrom(reference.getTransactionList(account, c.date, c.kind));
            EXPECT_EQ(shown(listing.rows), shown(expected)) << c.name << " upcoming " << upcoming;
            EXPECT_EQ(header(listing.header), header(reference.getHistoryHeaderData()))
                << c.name << " upcoming " << upcoming;
            EXPECT_EQ(after.objectsMade - before.objectsMade, 0u) << c.name;
            EXPECT_LE(after.fetches - before.fetches, 2u) << c.name;
        }
    }
}

// A row read as values finds its object only while it is the same row: once deleted and saved its
// key may go to a newer row, which is not the row the list showed.
TEST_F(History, ARowReadAsValuesFindsOnlyItsOwnRow)
{
    expense("8", at(2026, 1, 14, 9), "Old");
    auto newest = expense("5", at(2026, 1, 15, 9), "Newest");
    const auto listing = HistoryController::getHistoryListing(account, at(2026, 1, 15), 2);
    ASSERT_EQ(listing.rows.size(), 2u);
    const auto shownNewest = listing.rows[0];
    ASSERT_EQ(shownNewest.object(), newest);
    EXPECT_TRUE(shownNewest.isSameRow(HistoryRow::fromObject(newest)));
    EXPECT_FALSE(shownNewest.isSameRow(listing.rows[1]));
    EXPECT_FALSE(shownNewest.isGone());

    const auto newestKey = newest->id();
    ExpenseControl().deleteExpense(newest);
    EXPECT_TRUE(shownNewest.isGone()) << "deleted, not saved yet";
    ASSERT_TRUE(context->save().isOk());
    newest.reset();
    EXPECT_TRUE(shownNewest.isGone()) << "deleted and saved";
    auto successor = expense("9", at(2026, 1, 15, 10), "Successor");
    ASSERT_EQ(successor->id(), newestKey) << "the largest key, freed, is given again";
    EXPECT_TRUE(shownNewest.isGone()) << "its key now names another row";
    EXPECT_EQ(shownNewest.object(), nullptr);
    const auto again = HistoryController::getHistoryListing(account, at(2026, 1, 15), 2);
    ASSERT_EQ(again.rows.size(), 2u);
    EXPECT_FALSE(again.rows[0].isSameRow(shownNewest));
    EXPECT_EQ(again.rows[0].object(), successor);
}

// A second request to delete a row that is already gone used to take its amount from the
// account's total once more.
TEST_F(History, DeletingByIdentityTwiceTakesTheAmountOnce)
{
    expense("8", at(2026, 1, 15, 9));
    income("5", at(2026, 1, 14, 9));
    expense("2", at(2026, 1, 3));
    auto listing = HistoryController::getHistoryListing(account, at(2026, 1, 15), 2);
    ASSERT_EQ(listing.rows.size(), 3u);
    const auto first = listing.rows[0]; // the expense of 8, captured as the request was made
    const auto incomeRow = listing.rows[1];
    ASSERT_TRUE(incomeRow.isIncome());
    deleteAndWait(first);
    EXPECT_TRUE(first.isGone());
    deleteAndWait(first);
    deleteAndWait(incomeRow);
    EXPECT_EQ(account->decimal("totalExpense"), dec("2"));
    EXPECT_EQ(account->decimal("totalIncome"), dec("0"));
    EXPECT_EQ(countOf("Expense"), 1u);
    EXPECT_EQ(countOf("Income"), 0u);
    // The copies keep what they showed, and a later read no longer lists the deleted rows.
    EXPECT_EQ(first.amount(), dec("8"));
    auto after = HistoryController::getHistoryListing(account, at(2026, 1, 15), 2);
    ASSERT_EQ(after.rows.size(), 1u);
    EXPECT_EQ(after.rows[0].amount(), dec("2"));
    EXPECT_FALSE(after.rows[0].isSameRow(first));
}

// Listings of different periods, read at the same time on several threads, each carry the header of
// their own rows (one controller's header used to be shared by whichever load finished last).
TEST_F(History, ConcurrentListingsKeepTheirOwnHeaders)
{
    expense("8", at(2026, 1, 15, 9));
    expense("3", at(2026, 1, 10, 9));
    expense("2", at(2025, 12, 3));
    struct Case {
        int kind;
        std::size_t rows;
        std::string header;
    };
    const std::vector<Case> cases = {
        { 0, 1, "Jan 15, 2026 | $0.00 0 items | $8.00 1 item" },
        { 2, 2, "January - 2026 | $0.00 0 items | $11.00 2 items" },
        { 4, 3, "All | $0.00 0 items | $13.00 3 items" },
    };
    std::vector<HistoryListing> results(cases.size() * 4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] {
            results[i]
                = HistoryController::getHistoryListing(account, at(2026, 1, 15, 10), cases[i % cases.size()].kind);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto& c = cases[i % cases.size()];
        EXPECT_EQ(results[i].rows.size(), c.rows) << c.kind;
        EXPECT_EQ(header(results[i].header), c.header) << c.kind;
    }
}

} // namespace
