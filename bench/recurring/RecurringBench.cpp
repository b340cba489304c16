// The recurring pass over 200 daily templates, each a year behind: the first pass books
// 73,000 occurrences (365 per template, a run of them per save); a later pass finds nothing
// due. While the catch-up runs on a background thread, the main thread keeps asking for the
// context and the longest wait is reported ("ui_wait_max_ms"), which is what a screen would
// feel during a long catch-up. Beside it, plain SQLite writes the same rows into the same
// tables (with their indexes) through one prepared INSERT, the template's date moved once per
// commit of 512 rows, as the catch-up commits.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/base/UUID.h"

#include "bench/BenchStore.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringSeries.h"
#include "recurring/RecurringTransactionsControl.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"
#include "store/StoreContext.h"

namespace {

constexpr int kTemplates = 200;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC; the year's end is 2027-01-01
constexpr double kYearStart = 1767225600; // 2026-01-01 00:00 UTC

struct Fixture {
    bench::ScratchHome home { "recurring", kNow };
    std::shared_ptr<data::Context> context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");

    Fixture()
    {
        StoreContext::set(context);
        auto account = bench::insertDefaultAccount(*context, "Cash", "USD");
        RecurringTransactionsControl templates;
        for (int i = 0; i < kTemplates; ++i) {
            auto start = base::Date(kYearStart + 60.0 * i);
            templates.addNewRecurringTransWithTransType(i % 2 ? "Income" : "Expense", base::Decimal(i + 1), "Bills",
                start, RepeatType::Daily, std::nullopt, std::string(ReminderOffsets::kNoReminder), "", false, start,
                account);
        }
        if (!context->save())
            std::abort();
    }

    ~Fixture()
    {
        StoreContext::set(nullptr);
        context.reset();
    }
};

void BM_CatchUpOfAYearOfDailyTemplates(benchmark::State& state)
{
    double worstWaitMs = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>();
        state.ResumeTiming();
        std::atomic<bool> running { true };
        std::thread pass([&] {
            if (AutoTransactionController().updateRecurringTrans() != RecurringPassResult::Done)
                std::abort();
            running = false;
        });
        while (running) {
            auto asked = std::chrono::steady_clock::now();
            fixture->context->performAndWait([] {});
            auto waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
            worstWaitMs = std::max(worstWaitMs, waited);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pass.join();
        state.PauseTiming();
        base::Status error;
        rows = 0;
        for (const char* entity : { "Expense", "Income" })
            rows += fixture->context->countForFetchRequest(data::FetchRequest { entity }, error).value_or(0);
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["rows_booked"] = static_cast<double>(rows);
    state.counters["ui_wait_max_ms"] = worstWaitMs;
}
BENCHMARK(BM_CatchUpOfAYearOfDailyTemplates)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The rows the catch-up books: each template's occurrences after its start up to the year's end.
struct PlainRow {
    const char* entity;
    int templateKey;
    double date;
};

std::vector<PlainRow> rowsToBook(const std::shared_ptr<data::Context>& context)
{
    base::Status error;
    auto templates = context->executeFetchEx(data::FetchRequest { "RecurringTransactions" }, error);
    std::vector<PlainRow> rows;
    for (const auto& recurring : templates) {
        auto series = RecurringSeries::make(recurring->date("startDate"), RepeatType::Daily).value();
        const char* entity = recurring->text("transactionType") == "Income" ? "Income" : "Expense";
        for (int index = 1; series.occurrence(index).timeIntervalSince1970() <= 1798761600; ++index)
            rows.push_back(
                { entity, static_cast<int>(recurring->id()), series.occurrence(index).timeIntervalSince1970() });
    }
    return rows;
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

void BM_PlainSQLiteWritesTheSameRows(benchmark::State& state)
{
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>();
        auto toBook = rowsToBook(fixture->context);
        auto path = fixture->context->store()->path();
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            std::abort();
        state.ResumeTiming();
        sqlite3_stmt* insert[2] = {};
        for (int i = 0; i < 2; ++i) {
            std::string sql = std::string("INSERT INTO \"") + (i ? "Income" : "Expense")
                + "\" (amount, category, date, creationDate, comments, notification, unixTimeStamp, modifiedTime, "
                  "recordUUID, account, recurring) VALUES (?, 'Bills', ?, ?, '', 'None', ?, ?, ?, 1, ?)";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert[i], nullptr) != SQLITE_OK)
                std::abort();
        }
        sqlite3_stmt* advance = nullptr;
        if (sqlite3_prepare_v2(
                db, "UPDATE \"RecurringTransactions\" SET lastReccurDate = ? WHERE _id = ?", -1, &advance, nullptr)
            != SQLITE_OK)
            std::abort();
        std::size_t booked = 0;
        while (booked < toBook.size()) {
            exec(db, "BEGIN IMMEDIATE");
            for (int inRun = 0; inRun < 512 && booked < toBook.size(); ++inRun, ++booked) {
                const auto& row = toBook[booked];
                auto* statement = insert[std::string_view(row.entity) == "Income" ? 1 : 0];
                auto stamp = std::to_string(static_cast<std::int64_t>(row.date * 100000.0));
                auto identity = base::UUID::random().toString();
                sqlite3_bind_text(statement, 1, "1", -1, SQLITE_STATIC);
                sqlite3_bind_double(statement, 2, row.date);
                sqlite3_bind_double(statement, 3, kNow);
                sqlite3_bind_text(statement, 4, stamp.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(statement, 5, stamp.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(statement, 6, identity.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(statement, 7, row.templateKey);
                if (sqlite3_step(statement) != SQLITE_DONE)
                    std::abort();
                sqlite3_reset(statement);
                sqlite3_bind_double(advance, 1, row.date);
                sqlite3_bind_int(advance, 2, row.templateKey);
            }
            if (sqlite3_step(advance) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(advance);
            exec(db, "COMMIT");
        }
        sqlite3_finalize(insert[0]);
        sqlite3_finalize(insert[1]);
        sqlite3_finalize(advance);
        state.PauseTiming();
        sqlite3_close(db);
        rows = static_cast<std::int64_t>(toBook.size());
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["rows_booked"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlainSQLiteWritesTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PassWithNothingDue(benchmark::State& state)
{
    Fixture fixture;
    if (AutoTransactionController().updateRecurringTrans() != RecurringPassResult::Done)
        std::abort();
    for (auto _ : state) {
        auto result = AutoTransactionController().updateRecurringTrans();
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PassWithNothingDue)->Unit(benchmark::kMillisecond);

} // namespace
