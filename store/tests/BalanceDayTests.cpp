#include <filesystem>
#include <functional>

#include <sqlite3.h>

#include "platform/base/testing/TestEnvironment.h"

#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/detail/BalanceDay.h"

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
// one transaction or one at a time, are counted at the next bring-up (the app's sync pass runs one
// every two seconds), and after a close and a start the totals are still right.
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
            ASSERT_TRUE(AccountManager().bringAccountBalancesUpToDate().isOk());
            EXPECT_EQ(balances(), c.expected);
        }
        ASSERT_NO_FATAL_FAILURE(reopen(Close::Cleanly, true));
        EXPECT_EQ(balances(), c.expected) << "after a close and a start";
    }
    addRow("Expense", "7", at(2026, 1, 15, 8));
    EXPECT_EQ(balances(), "income 0 of 0, expense 33008 of 33008");
}

// Another program on the store's file, for the folds below.
class OtherWriter {
public:
    explicit OtherWriter(const std::filesystem::path& path)
    {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 10000);
    }
    ~OtherWriter() { sqlite3_close(db_); }
    void run(const std::string& sql)
    {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

// Used to go wrong: each commit of another program had every account summed afresh, every row of
// the store read again (55 % of the app's time with a program committing without pause, on the
// window's thread). What another program changed is folded in by what it changed: rows it
// appended are added to their accounts, only the accounts whose older rows it changed or removed
// are summed again, and the totals stay the sums of the rows whatever mix of its writes and the
// app's own came between two folds.
TEST_F(BalanceDays, AnotherProgramsCommitsAreFoldedInByWhatTheyChanged)
{
    base::Clock::set(at(2026, 1, 15, 9));
    auto bank = makeAccount("Bank");
    const std::string cash = std::to_string(account->id()), bankKey = std::to_string(bank->id());
    for (int i = 1; i <= 40; ++i) {
        addRow("Expense", "2", at(2026, 1, 1 + i % 14, 9));
        ExpenseControl().addNewExpenseWithAmount(
            dec("3"), "Fees", at(2026, 1, 1 + i % 14, 10), "None", "", nullptr, bank);
    }
    IncomeControl().addNewIncomeWithAmount(dec("500"), "Salary", at(2026, 1, 2, 9), "None", "", nullptr, bank);
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(AccountManager().bringAccountBalancesUpToDate().isOk());
    OtherWriter other(context->store()->path());
    // The first fold after the totals were summed sums every account once, and takes the digests of
    // the rows.
    other.run("INSERT INTO Expense (amount, category, date, account) VALUES ('1', 'Outside', 0, " + cash + ")");
    ASSERT_TRUE(AccountManager().bringAccountBalancesUpToDate().isOk());
    ASSERT_TRUE(store::detail::BalanceDay::lastFold(*context));
    EXPECT_EQ(store::detail::BalanceDay::lastFold(*context)->summedAccounts.size(), 2u);

    const auto names = [&](const std::vector<std::int64_t>& keys) {
        std::string text;
        for (auto key : keys)
            text += std::string(text.empty() ? "" : ", ")
                + (key == account->id()     ? "Cash"
                        : key == bank->id() ? "Bank"
                                            : "?");
        return text;
    };
    // "Cash income 0 of 0, expense 82 of 82; Bank ...": each account's cached totals beside the
    // sums of its rows.
    const auto totals = [&] {
        std::string text;
        for (const auto& [name, row] :
            { std::pair<const char*, std::shared_ptr<data::Object>> { "Cash", account }, { "Bank", bank } })
            text += std::string(text.empty() ? "" : "; ") + name + " income " + row->decimal("totalIncome").toString()
                + " of " + IncomeControl().getIncomeTotalForAccount(row).toString() + ", expense "
                + row->decimal("totalExpense").toString() + " of "
                + ExpenseControl().getExpenseTotalForAccount(row).toString();
        return text;
    };
    std::shared_ptr<data::Object> ownRow;
    const auto tomorrow = std::to_string(at(2026, 1, 16, 12).timeIntervalSince1970());
    const auto yesterday = std::to_string(at(2026, 1, 14, 12).timeIntervalSince1970());
    struct Step {
        const char* name;
        std::function<void()> write;
        std::size_t appendedRows; // of both kinds, read above the marks
        const char* summed; // accounts summed afresh
        const char* totals;
    };
    const Step steps[] = {
        { "three expenses appended to Cash, one of them dated tomorrow",
            [&] {
                for (const auto& date : { yesterday, yesterday, tomorrow })
                    other.run("INSERT INTO Expense (amount, category, date, account) VALUES ('5', 'Outside', " + date
                        + ", " + cash + ")");
            },
            3, "", "Cash income 0 of 0, expense 91 of 91; Bank income 500 of 500, expense 120 of 120" },
        { "an income appended to Bank in the same commit as an expense of Cash",
            [&] {
                other.run("BEGIN; INSERT INTO Income (amount, category, date, account) VALUES ('70', 'Outside', "
                    + yesterday + ", " + bankKey
                    + "); INSERT INTO Expense (amount, category, date, account) VALUES ('4', 'Outside', " + yesterday
                    + ", " + cash + "); COMMIT");
            },
            2, "", "Cash income 0 of 0, expense 95 of 95; Bank income 570 of 570, expense 120 of 120" },
        { "one of Bank's older expenses deleted",
            [&] {
                other.run(
                    "DELETE FROM Expense WHERE _id = (SELECT MIN(_id) FROM Expense WHERE account = " + bankKey + ")");
            },
            0, "Bank", "Cash income 0 of 0, expense 95 of 95; Bank income 570 of 570, expense 117 of 117" },
        { "the amount of one of Cash's older expenses changed",
            [&] {
                other.run("UPDATE Expense SET amount = '12' WHERE _id = (SELECT MIN(_id) FROM Expense WHERE account = "
                    + cash + ")");
            },
            0, "Cash", "Cash income 0 of 0, expense 105 of 105; Bank income 570 of 570, expense 117 of 117" },
        { "an older expense moved from Cash to Bank",
            [&] {
                other.run("UPDATE Expense SET account = " + bankKey
                    + " WHERE _id = (SELECT MAX(_id) FROM Expense WHERE account = " + cash + " AND category = 'Food')");
            },
            0, "Cash, Bank", "Cash income 0 of 0, expense 103 of 103; Bank income 570 of 570, expense 119 of 119" },
        { "the app's own expense between two appended by the other program",
            [&] {
                other.run("INSERT INTO Expense (amount, category, date, account) VALUES ('6', 'Outside', " + yesterday
                    + ", " + cash + ")");
                ownRow = addRow("Expense", "7", at(2026, 1, 14, 13));
                other.run("INSERT INTO Expense (amount, category, date, account) VALUES ('8', 'Outside', " + yesterday
                    + ", " + cash + ")");
            },
            3, "", "Cash income 0 of 0, expense 124 of 124; Bank income 570 of 570, expense 119 of 119" },
        { "an expense of the other program's deleted by the app before it was folded in",
            [&] {
                other.run("INSERT INTO Expense (amount, category, date, account) VALUES ('9', 'Gone', " + yesterday
                    + ", " + cash + ")");
                auto gone = ExpenseControl().getExpenseFromContext(
                    context, data::Predicate::format("category == 'Gone'"), {});
                ASSERT_EQ(gone.size(), 1u);
                removeRow(gone.front());
            },
            0, "", "Cash income 0 of 0, expense 124 of 124; Bank income 570 of 570, expense 119 of 119" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        ASSERT_TRUE(AccountManager().bringAccountBalancesUpToDate().isOk());
        auto fold = store::detail::BalanceDay::lastFold(*context);
        ASSERT_TRUE(fold);
        EXPECT_EQ(fold->appendedRows, step.appendedRows);
        EXPECT_EQ(names(fold->summedAccounts), step.summed) << "the accounts summed afresh";
        EXPECT_EQ(totals(), step.totals);
    }
}

// A store file another program renames over the open one holds totals of its own, which nothing
// here has summed: what was known of the old file's totals (the day they count up to, the rows
// they counted) says nothing of it. The next bring-up (the app's sync pass) takes the new file up
// and sums its totals afresh.
TEST_F(BalanceDays, AFileRenamedOverTheStoreHasItsTotalsSummedAfresh)
{
    base::Clock::set(at(2026, 1, 15, 9));
    addRow("Expense", "1", at(2026, 1, 15, 8));
    ASSERT_TRUE(AccountManager().bringAccountBalancesUpToDate().isOk());
    EXPECT_EQ(balances(), "income 0 of 0, expense 1 of 1");

    // The same rows with another amount, and the totals left as they were.
    const auto other = base::testing::testHome() / "other.sqlite";
    ASSERT_TRUE(context->store()->copySnapshot(other, data::Overwrite::No).isOk());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE Expense SET amount = '40'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::filesystem::rename(other, context->store()->path());

    ASSERT_TRUE(AccountManager().bringAccountBalancesUpToDate().isOk());
    EXPECT_EQ(context->store()->fileGeneration(), 1u);
    EXPECT_EQ(balances(), "income 0 of 0, expense 40 of 40");
}

} // namespace
