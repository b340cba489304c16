// The app's store (its model and indexes) beside plain SQLite doing the same work on the same
// file, with the same indexes, in the same run: 100,000 incomes and expenses (TALLIBO_BENCH_ROWS
// sets another number) over four accounts, sixteen categories and three years. The store's side
// goes through the app's own calls where it has them (HistoryControl, ExpenseControl); plain
// SQLite reuses prepared statements.

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/Calendar.h"
#include "platform/base/Paths.h"

#include "bench/BenchFailure.h"
#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/HistoryControl.h"
#include "store/ReminderOffsets.h"
#include "store/StoreContext.h"

namespace {

// 100,000 rows, or as many as TALLIBO_BENCH_ROWS says (some goals are set at 200,000).
const int kRows = [] {
    const char* rows = std::getenv("TALLIBO_BENCH_ROWS");
    const int count = rows ? std::atoi(rows) : 0;
    return count > 0 ? count : 100'000;
}();
constexpr int kAccounts = 4;
constexpr double kStart = 1672531200; // 2023-01-01
constexpr double kDay = 86400;
constexpr double kNow = kStart + 1095 * kDay;
const char* const kCategories[] = { "Food", "Rent", "Fuel", "Travel", "Health", "Gifts", "Books", "Phone", "Tax",
    "Clothes", "Fun", "Other", "Pets", "Kids", "Home", "Car" };

const base::Date kMonthStart(kStart + 790 * kDay);
const base::Date kMonthEnd(kStart + 820 * kDay);
const base::Date kEmptyStart(kStart + 1500 * kDay); // a month no row falls in
const base::Date kEmptyEnd(kStart + 1530 * kDay);

struct Fixture {
    bench::ScratchHome home { "store", kNow };
    std::filesystem::path path = base::Paths::documents() / "PurseApp.sqlite";
    std::shared_ptr<data::Context> context;
    std::vector<std::shared_ptr<data::Object>> accounts;
    sqlite3* plain = nullptr;

    Fixture()
    {
        context = bench::openPurseAppStore(path);
        StoreContext::set(context);
        for (int a = 0; a < kAccounts; ++a) {
            auto account = context->insertNewObject("Account");
            account->setValue("name", "Account " + std::to_string(a));
            account->setValue("currencyCode", "USD");
            accounts.push_back(account);
        }
        std::mt19937 random(42);
        for (int i = 0; i < kRows; ++i) {
            auto row = context->insertNewObject(i % 3 == 0 ? "Income" : "Expense");
            row->setValue("amount", base::Decimal(std::int64_t(random() % 100000)) / base::Decimal(100));
            row->setValue("category", kCategories[random() % 16]);
            row->setValue("date", base::Date(kStart + double(random() % (1095 * 86400))));
            row->setValue("account", accounts[random() % kAccounts]);
            if (i % 10000 == 9999 && !context->save())
                std::abort();
        }
        if (!context->save())
            std::abort();
        // At start the app lists the accounts, which brings their cached totals to today: inserts
        // then count each row against that remembered day, as they do here.
        if (AccountManager().getAccountList().size() != kAccounts)
            std::abort();
        plain = bench::openPlain(path);
    }
    ~Fixture() { sqlite3_close(plain); }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// MARK: A month of an account's expenses, summed by category (the dashboard)

void StoreMonthByCategory(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        auto request = data::FetchRequest::make("Expense");
        request->setPredicate(data::Predicate::format(
            "account = %@ AND date >= %@ AND date < %@", { f.accounts[1], kMonthStart, kMonthEnd }));
        request->setPropertiesToFetch({ "category", { "total", data::Expression::sum("amount") } });
        request->setPropertiesToGroupBy({ "category" });
        base::Status error;
        auto rows = f.context->executeDictionaryFetchEx(*request, error);
        benchmark::DoNotOptimize(rows.data());
        state.counters["groups"] = double(rows.size());
    }
}
BENCHMARK(StoreMonthByCategory)->Unit(benchmark::kMicrosecond);

void SqliteMonthByCategory(benchmark::State& state)
{
    auto& f = fixture();
    auto* statement = bench::preparePlain(f.plain,
        "SELECT category, SUM(amount) FROM Expense WHERE account = ? AND date >= ? AND date < ? GROUP BY category");
    for (auto _ : state) {
        sqlite3_bind_int64(statement, 1, f.accounts[1]->id());
        sqlite3_bind_double(statement, 2, kMonthStart.timeIntervalSince1970());
        sqlite3_bind_double(statement, 3, kMonthEnd.timeIntervalSince1970());
        std::vector<std::pair<std::string, double>> groups;
        while (sqlite3_step(statement) == SQLITE_ROW)
            groups.emplace_back(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), sqlite3_column_double(statement, 1));
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(groups.data());
        state.counters["groups"] = double(groups.size());
    }
    sqlite3_finalize(statement);
}
BENCHMARK(SqliteMonthByCategory)->Unit(benchmark::kMicrosecond);

// MARK: History: a month of an account's rows as objects, newest first; and a month with none

void storeHistory(benchmark::State& state, base::Date start, base::Date end)
{
    auto& f = fixture();
    for (auto _ : state) {
        auto rows = HistoryControl().getHistoryForDateRangewithStartDate(start, end, f.accounts[2]);
        benchmark::DoNotOptimize(rows.expense.data());
        state.counters["rows"] = double(rows.income.size() + rows.expense.size());
    }
}

// Every column of a row, as an object of the store holds it.
struct PlainRow {
    std::int64_t id;
    std::string amount;
    std::string category;
    double date;
    double creationDate;
    std::string comments;
    std::string notification;
    std::string unixTimeStamp;
    std::string modifiedTime;
    std::string recordUUID;
    std::int64_t account;
    std::int64_t recurring;
};

void sqliteHistory(benchmark::State& state, base::Date start, base::Date end)
{
    auto& f = fixture();
    sqlite3_stmt* statements[] = {
        bench::preparePlain(f.plain,
            "SELECT _id, amount, category, date, creationDate, comments, notification, unixTimeStamp, modifiedTime, "
            "recordUUID, account, recurring FROM Income WHERE account = ? AND date >= ? AND date < ? "
            "ORDER BY date DESC"),
        bench::preparePlain(f.plain,
            "SELECT _id, amount, category, date, creationDate, comments, notification, unixTimeStamp, modifiedTime, "
            "recordUUID, account, recurring FROM Expense WHERE account = ? AND date >= ? AND date < ? "
            "ORDER BY date DESC"),
    };
    for (auto _ : state) {
        std::vector<PlainRow> rows;
        for (auto* statement : statements) {
            sqlite3_bind_int64(statement, 1, f.accounts[2]->id());
            sqlite3_bind_double(statement, 2, start.timeIntervalSince1970());
            sqlite3_bind_double(statement, 3, end.timeIntervalSince1970());
            while (sqlite3_step(statement) == SQLITE_ROW) {
                auto text = [&](int column) { return bench::columnText(statement, column); };
                rows.push_back({ sqlite3_column_int64(statement, 0), text(1), text(2),
                    sqlite3_column_double(statement, 3), sqlite3_column_double(statement, 4), text(5), text(6), text(7),
                    text(8), text(9), sqlite3_column_int64(statement, 10), sqlite3_column_int64(statement, 11) });
            }
            sqlite3_reset(statement);
        }
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = double(rows.size());
    }
    for (auto* statement : statements)
        sqlite3_finalize(statement);
}

void StoreHistoryMonth(benchmark::State& state)
{
    storeHistory(state, kMonthStart, kMonthEnd);
}
BENCHMARK(StoreHistoryMonth)->Unit(benchmark::kMicrosecond);
void SqliteHistoryMonth(benchmark::State& state)
{
    sqliteHistory(state, kMonthStart, kMonthEnd);
}
BENCHMARK(SqliteHistoryMonth)->Unit(benchmark::kMicrosecond);
void StoreHistoryEmptyMonth(benchmark::State& state)
{
    storeHistory(state, kEmptyStart, kEmptyEnd);
}
BENCHMARK(StoreHistoryEmptyMonth)->Unit(benchmark::kMicrosecond);
void SqliteHistoryEmptyMonth(benchmark::State& state)
{
    sqliteHistory(state, kEmptyStart, kEmptyEnd);
}
BENCHMARK(SqliteHistoryEmptyMonth)->Unit(benchmark::kMicrosecond);

// MARK: Inserting a row, saved every 1,000 rows

void StoreInsertExpense(benchmark::State& state)
{
    auto& f = fixture();
    ExpenseControl control;
    std::int64_t i = 0;
    for (auto _ : state) {
        auto row = control.addNewExpenseWithAmount(base::Decimal(i % 97 + 1), "Food",
            base::Date(kStart + double(i % 1000) * kDay), std::string(ReminderOffsets::kNoReminder), "", nullptr,
            f.accounts[3]);
        benchmark::DoNotOptimize(row.get());
        if (++i % 1000 == 0 && !f.context->save())
            std::abort();
    }
    if (!f.context->save())
        std::abort();
}
BENCHMARK(StoreInsertExpense)->Unit(benchmark::kMicrosecond);

void StoreInsertWholeRow(benchmark::State& state)
{
    auto& f = fixture();
    std::int64_t i = 0;
    for (auto _ : state) {
        base::Status error;
        auto row = f.context->insertNewObject("Expense",
            { { "amount", base::Decimal(i % 97 + 1) }, { "category", "Food" },
                { "date", base::Date(kStart + double(i % 1000) * kDay) }, { "creationDate", base::Date(kNow) },
                { "comments", "" }, { "notification", std::string(ReminderOffsets::kNoReminder) },
                { "unixTimeStamp", "1768478400" }, { "modifiedTime", "1768478400" },
                { "recordUUID", "6E1B5A0C-0000-4000-8000-000000000000" }, { "account", f.accounts[3] } },
            error);
        benchmark::DoNotOptimize(row.get());
        if (++i % 1000 == 0 && !f.context->save())
            std::abort();
    }
    if (!f.context->save())
        std::abort();
}
BENCHMARK(StoreInsertWholeRow)->Unit(benchmark::kMicrosecond);

void SqliteInsert(benchmark::State& state)
{
    auto& f = fixture();
    auto copy = f.home.path() / "plain-insert.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(copy.c_str(), &db);
    sqlite3_exec(db,
        "PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS Expense (_id INTEGER PRIMARY KEY, amount TEXT, "
        "category TEXT, date REAL, creationDate REAL, comments TEXT, notification TEXT, unixTimeStamp TEXT, "
        "modifiedTime TEXT, recordUUID TEXT, account INTEGER, recurring INTEGER); CREATE INDEX IF NOT EXISTS "
        "e_account ON Expense (account); CREATE INDEX IF NOT EXISTS e_recurring ON Expense (recurring); CREATE "
        "INDEX IF NOT EXISTS e_account_date ON Expense (account, date); BEGIN IMMEDIATE",
        nullptr, nullptr, nullptr);
    auto* statement = bench::preparePlain(db,
        "INSERT INTO Expense (amount, category, date, creationDate, comments, notification, unixTimeStamp, "
        "modifiedTime, recordUUID, account, recurring) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)");
    std::int64_t i = 0;
    for (auto _ : state) {
        std::string amount = base::Decimal(i % 97 + 1).toString();
        sqlite3_bind_text(statement, 1, amount.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, "Food", -1, SQLITE_STATIC);
        sqlite3_bind_double(statement, 3, kStart + double(i % 1000) * kDay);
        sqlite3_bind_double(statement, 4, kNow);
        sqlite3_bind_text(statement, 5, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 6, "None", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 7, "1768478400", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 8, "1768478400", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 9, "6E1B5A0C-0000-4000-8000-000000000000", -1, SQLITE_STATIC);
        sqlite3_bind_int64(statement, 10, 4);
        if (sqlite3_step(statement) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(statement);
        if (++i % 1000 == 0)
            sqlite3_exec(db, "COMMIT; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(SqliteInsert)->Unit(benchmark::kMicrosecond);

// MARK: Calendar arithmetic as the store does it for every date

void CalendarCurrentComponents(benchmark::State& state)
{
    double t = kStart;
    for (auto _ : state) {
        auto components = base::Calendar::current().components(base::Date(t));
        benchmark::DoNotOptimize(components);
        t += 3600;
    }
}
BENCHMARK(CalendarCurrentComponents)->Unit(benchmark::kMicrosecond);

// MARK: Opening the store of 100,000 rows: after a clean close, and after a crash

void storeOpen(benchmark::State& state, bool afterCrash)
{
    auto& f = fixture();
    auto copy = f.home.path() / "open.sqlite";
    {
        auto store = f.context->store();
        if (!store->checkpoint())
            std::abort();
        std::filesystem::copy_file(f.path, copy, std::filesystem::copy_options::overwrite_existing);
        base::Status error;
        auto opened = data::Store::open(copy, store->model(), error);
        if (!opened || !opened->close())
            std::abort();
    }
    for (auto _ : state) {
        if (afterCrash)
            std::filesystem::remove(copy.string() + "-closed"); // what a killed process leaves
        base::Status error;
        auto store = data::Store::open(copy, f.context->store()->model(), error);
        if (!store) {
            bench::skipFor(state, copy.string() + " did not open: " + error.message());
            break;
        }
        if (store->wasCheckedOnOpen() != afterCrash) {
            bench::skipFor(state, std::string("the open ") + (afterCrash ? "skipped" : "ran") + " the damage check");
            break;
        }
        state.PauseTiming();
        if (!store->close())
            bench::abortFor(copy.string() + " did not close");
        state.ResumeTiming();
    }
}

void StoreOpenAfterCleanClose(benchmark::State& state)
{
    storeOpen(state, false);
}
BENCHMARK(StoreOpenAfterCleanClose)->Unit(benchmark::kMillisecond);
void StoreOpenAfterCrash(benchmark::State& state)
{
    storeOpen(state, true);
}
BENCHMARK(StoreOpenAfterCrash)->Unit(benchmark::kMillisecond);

} // namespace
