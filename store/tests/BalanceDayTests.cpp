#include <functional>

#include <sqlite3.h>

#include "platform/base/testing/TestEnvironment.h"

#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::modelWithPoison;
using storetest::StoreTest;

class BalanceDays : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        account = makeAccount("Cash", 1);
    }

    std::shared_ptr<data::Object> addRow(const char* entity, const char* amount, base::Date date)
    {
        bool income = std::string_view(entity) == "Income";
        auto row = income
            ? IncomeControl().addNewIncomeWithAmount(dec(amount), "Salary", date, "None", "", nullptr, account)
            : ExpenseControl().addNewExpenseWithAmount(dec(amount), "Food", date, "None", "", nullptr, account);
        EXPECT_TRUE(context->save().isOk());
        return row;
    }

    void removeRow(const std::shared_ptr<data::Object>& row)
    {
        if (row->entityName() == "Income")
            IncomeControl().deleteIncome(row);
        else
            ExpenseControl().deleteExpense(row);
        EXPECT_TRUE(context->save().isOk());
    }

    // The cached totals as the screens read them (through the account list), beside the sums of
    // the rows dated before the current start of tomorrow.
    std::string balances()
    {
        auto accounts = AccountManager().getAccountList();
        EXPECT_EQ(accounts.size(), 1u);
        return "income " + account->decimal("totalIncome").toString() + " of "
            + IncomeControl().getIncomeTotalForAccount(account).toString() + ", expense "
            + account->decimal("totalExpense").toString() + " of "
            + ExpenseControl().getExpenseTotalForAccount(account).toString();
    }

    enum class Close { Cleanly, No };

    // A new context on the same file, as at the next start: after the store was closed as on quit,
    // or with it still open, as after a crash (the file is then checked on open). A store that
    // another program wrote to is checked on open whichever way it was closed.
    void reopen(Close close, bool writtenElsewhere = false)
    {
        StoreContext::set(nullptr);
        auto store = context->store();
        account.reset();
        if (close == Close::Cleanly) {
            context->performAndWait([&] { ASSERT_TRUE(store->close().isOk()); });
        }
        context.reset();
        base::Status error;
        auto reopened = data::Store::open(store->path(), modelWithPoison(), error);
        store.reset();
        ASSERT_TRUE(reopened) << error.message();
        EXPECT_EQ(reopened->wasCheckedOnOpen(), close == Close::No || writtenElsewhere);
        context = data::Context::make(reopened);
        StoreContext::set(context);
        account = AccountManager().getAccountList().front();
    }

    std::shared_ptr<AccountRecord> account;
};

// Around midnight the cached totals used to drift: an insert before midnight and a deletion after
// it judged "before tomorrow" by different days (+10 dated 00:10 added at 23:59, deleted at 00:20,
// left the income at -5), and rows booked ahead stayed uncounted after they fell due.
TEST_F(BalanceDays, TotalsStayTheSumOfTheRowsDueAcrossMidnight)
{
    std::map<std::string, std::shared_ptr<data::Object>> rows;
    struct Step {
        base::Date now;
        std::function<void()> action;
        const char* expected;
    };
    const Step steps[] = {
        { at(2026, 1, 14, 23, 59),
            [&] {
                rows["A"] = addRow("Income", "10", at(2026, 1, 15, 0, 10));
                rows["B"] = addRow("Income", "5", at(2026, 1, 14, 23, 59, 30));
                rows["C"] = addRow("Expense", "3", at(2026, 1, 16, 9)); // booked ahead
            },
            "income 5 of 5, expense 0 of 0" },
        // Deleted before anything read the totals after midnight.
        { at(2026, 1, 15, 0, 20), [&] { removeRow(rows["A"]); }, "income 5 of 5, expense 0 of 0" },
        { at(2026, 1, 15, 0, 30), [&] { rows["D"] = addRow("Income", "7", at(2026, 1, 15, 0, 25)); },
            "income 12 of 12, expense 0 of 0" },
        { at(2026, 1, 16, 0, 0, 1), [] {}, "income 12 of 12, expense 3 of 3" },
        { at(2026, 1, 16, 8), [&] { removeRow(rows["C"]); }, "income 12 of 12, expense 0 of 0" },
        { at(2026, 1, 16, 23, 59, 59), [&] { rows["E"] = addRow("Expense", "4", at(2026, 1, 17, 0, 0)); },
            "income 12 of 12, expense 0 of 0" },
        { at(2026, 1, 17, 0, 0), [&] { removeRow(rows["E"]); }, "income 12 of 12, expense 0 of 0" },
        // The clock put back a day: what is no longer due leaves the totals.
        { at(2026, 1, 14, 10), [] {}, "income 5 of 5, expense 0 of 0" },
        { at(2026, 1, 15, 10), [&] { addRow("Income", "1", at(2026, 1, 15, 20)); }, "income 13 of 13, expense 0 of 0" },
    };
    for (const auto& step : steps) {
        base::Clock::set(step.now);
        step.action();
        EXPECT_EQ(balances(), step.expected) << "at " << VXDateTimeUtils().logStringFromDate(step.now);
    }
}

// The same deletion through the screens' store API, with nothing reading the totals between the
// inserts and the deletion: the deletion judged the row by the new day and took off 10 that the
// total never held (income -5 against rows of 5). Rows added and deleted in one context are
// judged by the same day, and the totals match the rows once the day is brought in.
TEST_F(BalanceDays, DeletionJustAfterMidnightTakesOffOnlyWhatTheTotalHeld)
{
    base::testing::setTimeZone("Europe/London");
    base::Clock::set(at(2026, 6, 14, 23, 59));
    auto ahead = addRow("Income", "10", at(2026, 6, 15, 0, 10));
    addRow("Income", "5", at(2026, 6, 14, 23, 59, 30));
    EXPECT_EQ(account->decimal("totalIncome").toString(), "5");

    base::Clock::set(at(2026, 6, 15, 0, 20));
    removeRow(ahead);
    EXPECT_EQ(account->decimal("totalIncome").toString(), "5") << "right after the deletion";
    EXPECT_EQ(balances(), "income 5 of 5, expense 0 of 0");

    // Once the totals were read, the next night holds the same way.
    base::Clock::set(at(2026, 6, 15, 23, 59, 50));
    auto later = addRow("Expense", "4", at(2026, 6, 16, 0, 5));
    base::Clock::set(at(2026, 6, 16, 0, 1));
    removeRow(later);
    EXPECT_EQ(balances(), "income 5 of 5, expense 0 of 0");
}

// At start the totals in the file are summed afresh, whatever day they were kept for.
TEST_F(BalanceDays, StartSumsTheTotalsAfresh)
{
    addRow("Income", "20", at(2026, 1, 15, 8));
    addRow("Expense", "6", at(2026, 1, 16, 8));
    account->setValue("totalIncome", dec("999"));
    account->setValue("totalExpense", dec("-1"));
    ASSERT_TRUE(context->save().isOk());
    base::Clock::set(at(2026, 1, 16, 9));
    reopen(Close::No);
    EXPECT_EQ(balances(), "income 20 of 20, expense 6 of 6");
}

// Each start used to sum every row of every account again, a cost that grew with the store. A file
// closed cleanly keeps the day its totals count up to, and the next start carries them from there
// (the totals below were changed behind the store's back, so a full sum would show). A file that
// was not closed cleanly has its totals summed afresh.
TEST_F(BalanceDays, StartCarriesTheTotalsOfACleanlyClosedFileAndSumsAnyOther)
{
    base::Clock::set(at(2026, 1, 15, 9));
    addRow("Income", "20", at(2026, 1, 15, 8));
    addRow("Expense", "6", at(2026, 1, 16, 8)); // falls due the next day
    EXPECT_EQ(balances(), "income 20 of 20, expense 0 of 0");
    account->setValue("totalIncome", dec("999"));
    ASSERT_TRUE(context->save().isOk());

    base::Clock::set(at(2026, 1, 16, 9));
    reopen(Close::Cleanly);
    EXPECT_EQ(balances(), "income 999 of 20, expense 6 of 6") << "after a clean close";

    reopen(Close::No);
    EXPECT_EQ(balances(), "income 20 of 20, expense 6 of 6") << "after a start that did not close";
}

// Used to go wrong: with the app open, another program added 1,000 expenses; the account's total
// never moved (History listed them, the balance stayed 0), the clean close then vouched for the
// total, and the app's own next expense of 7 showed a balance of -7. Rows written elsewhere, in
// one transaction or one at a time, are counted at the next bring-up, and after a close and a
// start the totals are still right.
TEST_F(BalanceDays, RowsAnotherProgramWritesAreCountedAndNeverVouchedForUnsummed)
{
    base::Clock::set(at(2026, 1, 15, 9));
    addRow("Expense", "1", at(2026, 1, 15, 8));
    EXPECT_EQ(balances(), "income 0 of 0, expense 1 of 1");
    struct Other {
        sqlite3* db = nullptr;
        ~Other() { sqlite3_close(db); }
        int run(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    };
    // 1,000 expenses of 11 dated like the first, copies of it but for their amount.
    const std::string copies = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO Expense (amount, category, date, account) "
                               "SELECT '11', category, date, account FROM Expense, n WHERE Expense.amount = '1'";
    struct Case {
        const char* name;
        int transactions; // of 1000 / transactions rows each
        bool readBeforeTheClose; // whether the balances are read between the writes and the close
        const char* expected;
    };
    const Case cases[] = {
        { "in one transaction", 1, true, "income 0 of 0, expense 11001 of 11001" },
        { "one at a time", 1000, true, "income 0 of 0, expense 22001 of 22001" },
        { "just before the close", 1, false, "income 0 of 0, expense 33001 of 33001" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Other other;
            ASSERT_EQ(sqlite3_open(context->store()->path().c_str(), &other.db), SQLITE_OK);
            ASSERT_EQ(other.run("PRAGMA synchronous = OFF"), SQLITE_OK); // commits apart, without a flush each
            auto sql = copies;
            sql.replace(sql.find('?'), 1, std::to_string(1000 / c.transactions));
            for (int i = 0; i < c.transactions; ++i)
                ASSERT_EQ(other.run(sql), SQLITE_OK) << sqlite3_errmsg(other.db);
        }
        if (c.readBeforeTheClose) {
            EXPECT_EQ(balances(), c.expected);
        }
        ASSERT_NO_FATAL_FAILURE(reopen(Close::Cleanly, true));
        EXPECT_EQ(balances(), c.expected) << "after a close and a start";
    }
    addRow("Expense", "7", at(2026, 1, 15, 8));
    EXPECT_EQ(balances(), "income 0 of 0, expense 33008 of 33008");
}

} // namespace
