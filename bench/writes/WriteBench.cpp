// Writes beside plain SQLite on files of the same schema (the store's own tables and indexes),
// each repetition on fresh files so that neither side writes into a file the other grew:
// - a bulk add: 20,000 incomes and expenses in turn through the store's calls (IncomeControl and
//   ExpenseControl), saved every 5,000 rows, against a prepared INSERT committed every 5,000;
// - one expense added as the Add screen adds it (IncomeExpDBInterface::saveExpense: the row, the
//   account's total and the category's counter in one transaction), against a plain INSERT and
//   COMMIT per row, with the same synchronous setting (SQLite's default, as the store keeps it).
// Run with --benchmark_enable_random_interleaving=true and repetitions to interleave the pairs.

#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/base/Paths.h"

#include "bench/BenchFailure.h"
#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/ReminderOffsets.h"
#include "store/StoreContext.h"

namespace {

constexpr int kBulkRows = 20'000;
constexpr int kSaveEvery = 5'000;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr double kDay = 86400;

bench::ScratchHome& home()
{
    static bench::ScratchHome instance { "writes", kNow };
    return instance;
}

// A new file name in the scratch home for each use.
std::filesystem::path freshFile(const char* kind)
{
    static int serial = 0;
    return home().path() / (std::string(kind) + "-" + std::to_string(++serial) + ".sqlite");
}

void removeStoreFiles(const std::filesystem::path& path)
{
    for (const char* suffix : { "", "-wal", "-shm", "-closed" })
        std::filesystem::remove(path.string() + suffix);
}

// A file with the store's schema and one account (key 1), closed, for plain SQLite to write into.
std::filesystem::path freshPlainFile()
{
    auto path = freshFile("plain");
    {
        auto context = bench::openPurseAppStore(path);
        bench::insertAccount(*context, "Cash", "USD");
        if (!context->save().isOk() || !context->store()->close().isOk())
            std::abort();
    }
    return path;
}

// The store's values of one row as plain SQLite binds them.
struct PlainInsert {
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[2] = { nullptr, nullptr };

    explicit PlainInsert(const std::filesystem::path& path)
    {
        db = bench::openPlain(path, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        int kind = 0;
        for (const char* table : { "Income", "Expense" }) {
            statements[kind++] = bench::preparePlain(db,
                std::string("INSERT INTO ") + table
                    + " (amount, category, date, creationDate, comments, notification, unixTimeStamp, "
                      "modifiedTime, recordUUID, isOpeningBalance, account) VALUES (?, ?, ?, ?, '', 'None', ?, ?, ?, "
                      "0, 1)");
        }
    }
    ~PlainInsert()
    {
        for (auto* statement : statements)
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    void insert(int i)
    {
        auto* statement = statements[i % 2];
        const auto amount = base::Decimal(i % 97 + 1).toString();
        sqlite3_bind_text(statement, 1, amount.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, "Food", -1, SQLITE_STATIC);
        sqlite3_bind_double(statement, 3, kNow - double(i % 1000) * kDay);
        sqlite3_bind_double(statement, 4, kNow);
        sqlite3_bind_text(statement, 5, "1768478400", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 6, "1768478400", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 7, "6E1B5A0C-0000-4000-8000-000000000000", -1, SQLITE_STATIC);
        if (sqlite3_step(statement) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(statement);
    }
};

// MARK: Bulk adds

void BulkAdd(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto path = freshFile("store");
        auto context = bench::openPurseAppStore(path);
        StoreContext::set(context);
        auto account = bench::insertAccount(*context, "Cash", "USD");
        if (!context->save().isOk())
            std::abort();
        state.ResumeTiming();
        for (int i = 0; i < kBulkRows; ++i) {
            const base::Date date(kNow - double(i % 1000) * kDay);
            if (i % 2)
                (void)ExpenseControl().addNewExpenseWithAmount(base::Decimal(i % 97 + 1), "Food", date,
                    std::string(ReminderOffsets::kNoReminder), "", nullptr, account);
            else
                (void)IncomeControl().addNewIncomeWithAmount(base::Decimal(i % 97 + 1), "Food", date,
                    std::string(ReminderOffsets::kNoReminder), "", nullptr, account);
            if (i % kSaveEvery == kSaveEvery - 1 && !context->save().isOk())
                std::abort();
        }
        if (!context->save().isOk())
            std::abort();
        state.PauseTiming();
        StoreContext::set(nullptr);
        account.reset();
        context.reset();
        removeStoreFiles(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBulkRows);
}
BENCHMARK(BulkAdd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BulkAddPlainSQLite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto path = freshPlainFile();
        auto plain = std::make_unique<PlainInsert>(path);
        state.ResumeTiming();
        sqlite3_exec(plain->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kBulkRows; ++i) {
            plain->insert(i);
            if (i % kSaveEvery == kSaveEvery - 1)
                sqlite3_exec(plain->db, "COMMIT; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
        sqlite3_exec(plain->db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        plain.reset();
        removeStoreFiles(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBulkRows);
}
BENCHMARK(BulkAddPlainSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

// MARK: One expense as the Add screen adds it

constexpr int kSingleAdds = 200;

void AddOneExpense(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto path = freshFile("store");
        auto context = bench::openPurseAppStore(path);
        StoreContext::set(context);
        auto account = bench::insertAccount(*context, "Cash", "USD");
        // A save checks that its category is there, as the Add screen's does.
        auto category = context->insertNewObject("ExpenseCategory");
        category->setValue("name", std::string("Food"));
        category->setValue("recordUUID", std::string("food-uuid"));
        category->setValue("isDelete", std::int64_t(0));
        if (auto saved = context->save(); !saved)
            bench::abortFor("the account and category could not be saved: " + saved.message());
        state.ResumeTiming();
        for (int i = 0; i < kSingleAdds; ++i) {
            ExpenseData record;
            record.accounts_ = account;
            record.amount_ = base::Decimal(i % 97 + 1);
            record.category_ = "Food";
            record.date_ = base::Date(kNow - double(i % 30) * kDay);
            if (auto saved = IncomeExpDBInterface().saveExpense(record); !saved)
                bench::abortFor("an expense could not be saved: " + saved.message());
        }
        state.PauseTiming();
        StoreContext::set(nullptr);
        account.reset();
        context.reset();
        removeStoreFiles(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSingleAdds);
}
BENCHMARK(AddOneExpense)->Unit(benchmark::kMillisecond)->Iterations(3);

void AddOneExpensePlainSQLite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto path = freshPlainFile();
        auto plain = std::make_unique<PlainInsert>(path);
        state.ResumeTiming();
        for (int i = 0; i < kSingleAdds; ++i) {
            sqlite3_exec(plain->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            plain->insert(2 * i + 1);
            sqlite3_exec(plain->db, "COMMIT", nullptr, nullptr, nullptr);
        }
        state.PauseTiming();
        plain.reset();
        removeStoreFiles(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSingleAdds);
}
BENCHMARK(AddOneExpensePlainSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
