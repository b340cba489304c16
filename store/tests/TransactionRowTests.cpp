#include "platform/base/Calendar.h"

#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RowStamps.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

TEST(RowStamps, StampsFollowTheClockValue)
{
    struct Case {
        double seconds;
        const char* unixTimeStamp; // floor(seconds × 100000)
        const char* modifiedTime; // rounded to whole seconds
    };
    const Case cases[] = {
        { 1768478400.0, "176847840000000", "1768478400" },
        { 1768478400.999999, "176847840099999", "1768478401" }, // five decimals kept, rounded up
        { 1768478400.6, "176847840060000", "1768478401" }, // rounded, not truncated
        { 1768478400.4, "176847840040000", "1768478400" },
        { 1768478400.123456789, "176847840012345", "1768478400" },
    };
    for (const auto& c : cases) {
        base::Clock::set(base::Date(c.seconds));
        EXPECT_EQ(RowStamps::unixTimeStampNow(), c.unixTimeStamp) << c.seconds;
        EXPECT_EQ(RowStamps::modifiedTimeNow(), c.modifiedTime) << c.seconds;
    }
}

class TransactionRows : public StoreTest { };

TEST_F(TransactionRows, InsertedRowCarriesItsValuesAndStampsFromTheClock)
{
    auto account = makeAccount("Cash");
    base::Clock::set(base::Date(1768478400.6));
    auto row = IncomeControl().addNewIncomeWithAmount(
        dec("12.50"), "Salary", at(2026, 1, 10), "None", "Jan", nullptr, account);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal("amount"), dec("12.5"));
    EXPECT_EQ(row->text("category"), "Salary");
    EXPECT_EQ(row->text("notification"), "None");
    EXPECT_EQ(row->text("unixTimeStamp"), "176847840060000");
    EXPECT_EQ(row->text("modifiedTime"), "1768478401");
    EXPECT_EQ(row->date("creationDate"), base::Date(1768478400.6));
    EXPECT_EQ(row->object("account"), account);

    // Two rows inserted within the same 10 microseconds share the stamp; given stamps pass through.
    base::Clock::advance(0.000004);
    auto second
        = ExpenseControl().addNewExpenseWithAmount(dec("1"), "Food", at(2026, 1, 10), "None", "", nullptr, account);
    EXPECT_EQ(second->text("unixTimeStamp"), "176847840060000");
    auto stamped = ExpenseControl().addNewExpenseWithAmount(
        dec("1"), "Food", at(2026, 1, 10), "None", "", "42", "7", nullptr, account);
    EXPECT_EQ(stamped->text("unixTimeStamp"), "42");
    EXPECT_EQ(stamped->text("modifiedTime"), "7");

    EXPECT_FALSE(
        IncomeControl().addNewIncomeWithAmount(std::nullopt, "Salary", at(2026, 1, 10), "None", "", nullptr, account));
    EXPECT_TRUE(IncomeControl().saveContext(context).isOk());
}

// The cached totals follow one rule: a row counts when it is dated before the start of tomorrow,
// local time. Insert, delete and recompute must agree on every date around now and midnight.
void checkBalanceRule(
    StoreTest& test, const std::shared_ptr<data::Context>& context, std::shared_ptr<data::Object> account)
{
    auto now = base::Clock::now();
    VXDateTimeUtils utils;
    auto tomorrow = base::Calendar::current().startOfNextDay(now);
    struct Case {
        const char* name;
        base::Date date;
        bool counts;
    };
    const Case cases[] = {
        { "one second ago", now.dateByAddingTimeInterval(-1), true },
        { "one second ahead", now.dateByAddingTimeInterval(1), true },
        { "last second of today", tomorrow.dateByAddingTimeInterval(-1), true },
        { "00:00 tomorrow", tomorrow, false },
        { "a week ahead", utils.addDays(7, now), false },
        { "yesterday", utils.addDays(-1, now), true },
    };
    for (const auto& c : cases) {
        auto row = IncomeControl().addNewIncomeWithAmount(dec("10"), "Salary", c.date, "None", "", nullptr, account);
        auto expected = c.counts ? dec("10") : dec("0");
        EXPECT_EQ(account->decimal("totalIncome"), expected) << c.name << " at insert";
        ASSERT_TRUE(IncomeControl().saveContext(context).isOk());
        ASSERT_TRUE(AccountManager().updateAccountBalance().isOk());
        EXPECT_EQ(account->decimal("totalIncome"), expected) << c.name << " after recompute";
        EXPECT_EQ(IncomeControl().getIncomeTotalForAccount(account), expected) << c.name;
        IncomeControl().deleteIncome(row);
        EXPECT_EQ(account->decimal("totalIncome"), dec("0")) << c.name << " after delete";
        ASSERT_TRUE(IncomeControl().saveContext(context).isOk());
    }
    (void)test;
}

TEST_F(TransactionRows, BalanceRuleAroundNowAndMidnightInUTC)
{
    checkBalanceRule(*this, context, makeAccount("Cash"));
}

TEST_F(TransactionRows, BalanceRuleAroundNowAndMidnightInLondon)
{
    base::testing::setTimeZone("Europe/London");
    // The day the clocks go forward: local midnight is 23:00 UTC of the day before the next.
    base::Clock::set(base::Date(1774785600.0)); // 2026-03-29 12:00 UTC, 13:00 BST
    auto account = makeAccount("Cash");
    checkBalanceRule(*this, context, account);

    // 23:30 UTC on the 29th is already the 30th in London, so it does not count there.
    IncomeControl().addNewIncomeWithAmount(dec("5"), "Salary", base::Date(1774827000.0), "None", "", nullptr, account);
    EXPECT_EQ(account->decimal("totalIncome"), dec("0"));
    EXPECT_EQ(IncomeControl().getIncomeTotalForAccount(account), dec("0"));
}

TEST_F(TransactionRows, SumsAreExactDecimals)
{
    auto account = makeAccount("Cash");
    ExpenseControl expenses;
    EXPECT_EQ(expenses.getExpenseTotalForAccount(account).toString(), "0"); // a sum over nothing
    EXPECT_EQ(expenses.getAmountForCategory("Food", account).toString(), "0");
    expenses.addNewExpenseWithAmount(dec("0.1"), "Food", at(2026, 1, 2), "None", "", nullptr, account);
    expenses.addNewExpenseWithAmount(dec("0.2"), "Food", at(2026, 1, 3), "None", "", nullptr, account);
    expenses.addNewExpenseWithAmount(dec("7"), "Rent", at(2026, 1, 4), "None", "", nullptr, account);
    expenses.addNewExpenseWithAmount(dec("100"), "Food", at(2026, 2, 4), "None", "", nullptr, account); // future
    ASSERT_TRUE(expenses.saveContext(context).isOk());

    EXPECT_EQ(expenses.getExpenseTotalForCategory("Food", account, at(2026, 1, 1), at(2026, 1, 3)).toString(), "0.1");
    EXPECT_EQ(expenses.getExpenseTotalForCategory("Food", account, at(2026, 1, 1), at(2026, 2, 1)).toString(), "0.3");
    EXPECT_EQ(expenses.getAmountForCategory("Food", account).toString(), "100.3");
    EXPECT_EQ(expenses.getExpenseTotalForAccount(account).toString(), "7.3");
    EXPECT_EQ(account->decimal("totalExpense").toString(), "7.3");

    auto newest = expenses.getExpenseForCategory("Food", account);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->date("date"), at(2026, 2, 4));
    EXPECT_FALSE(expenses.getExpenseForCategory("Travel", account));
}

TEST_F(TransactionRows, RecentRowsLeaveOutTheFuture)
{
    auto account = makeAccount("Cash");
    IncomeControl incomes;
    for (int day = 1; day <= 3; ++day)
        incomes.addNewIncomeWithAmount(dec("1"), "Salary", at(2026, 1, day), "None", "", nullptr, account);
    for (int day = 16; day <= 20; ++day)
        incomes.addNewIncomeWithAmount(dec("1"), "Salary", at(2026, 1, day), "None", "", nullptr, account);
    auto recent = incomes.getRecentIncomeTransactionsForAccount(account, 10);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0]->date("date"), at(2026, 1, 3));
    EXPECT_EQ(recent[2]->date("date"), at(2026, 1, 1));
    EXPECT_EQ(incomes.getRecentIncomeTransactionsForAccount(account, 2).size(), 2u);
}

TEST_F(TransactionRows, RemindersOfOneOffRows)
{
    auto account = makeAccount("Cash");
    ExpenseControl expenses;
    auto row = expenses.addNewExpenseWithAmount(
        dec("9"), "Lunch", at(2026, 1, 20, 13), "5 minutes before", "Team", nullptr, account);
    ASSERT_EQ(calendar->events().size(), 1u);
    auto event = calendar->events().front();
    EXPECT_EQ(row->text("notification"), event.identifier);
    EXPECT_EQ(event.title, "Lunch");
    EXPECT_EQ(event.notes, "Team- by Tallibo");
    EXPECT_EQ(event.alarmOffset, -300.0);
    EXPECT_EQ(event.startDate, at(2026, 1, 20, 13));
    EXPECT_FALSE(event.recurrence);

    // Reminder "None", or a row of a template, makes no event.
    expenses.addNewExpenseWithAmount(dec("1"), "Lunch", at(2026, 1, 20), "None", "", nullptr, account);
    auto recurring = context->insertNewObject("RecurringTransactions");
    auto generated
        = expenses.addNewExpenseWithAmount(dec("1"), "Lunch", at(2026, 1, 20), "1 day before", "", recurring, account);
    EXPECT_EQ(generated->text("notification"), "None");
    EXPECT_EQ(calendar->events().size(), 1u);

    expenses.deleteExpense(row);
    EXPECT_TRUE(calendar->events().empty());
}

// A reminder used to outlive its row when the save of that row failed.
TEST_F(TransactionRows, FailedSaveRemovesTheReminderOfTheUndoneRow)
{
    auto account = makeAccount("Cash");
    ExpenseControl expenses;
    auto kept
        = expenses.addNewExpenseWithAmount(dec("1"), "Rent", at(2026, 1, 20), "1 day before", "", nullptr, account);
    ASSERT_TRUE(expenses.saveContext(context).isOk());
    auto lost
        = expenses.addNewExpenseWithAmount(dec("2"), "Lunch", at(2026, 1, 21), "1 hour before", "", nullptr, account);
    ASSERT_EQ(calendar->events().size(), 2u);
    poisonNextSave();
    EXPECT_FALSE(expenses.saveContext(context).isOk());
    ASSERT_EQ(calendar->events().size(), 1u);
    EXPECT_EQ(calendar->events()[0].identifier, kept->text("notification"));
    EXPECT_TRUE(lost->isDeleted());
}

TEST_F(TransactionRows, RefusedCalendarAccessStoresNone)
{
    calendar = std::make_shared<services::FakeEventStore>(services::FakeEventStore::Answer::Refuse);
    services::EventStore::setShared(calendar);
    auto account = makeAccount("Cash");
    auto row = IncomeControl().addNewIncomeWithAmount(
        dec("3"), "Salary", at(2026, 1, 5), "1 hour before", "", nullptr, account);
    EXPECT_EQ(row->text("notification"), "None");
    EXPECT_FALSE(VlxEventKit::sharedManager());
    EXPECT_TRUE(calendar->events().empty());
}

} // namespace
