// History on a store of 100,000 rows (50,000 incomes and 50,000 expenses over about three years,
// a few dated in the future): the recent-transactions refresh of one account (two fetches limited
// to ten rows each, the merge and the publication of the snapshot), and "all rows" of the account
// beside the same work on plain SQLite.

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "history/HistoryController.h"
#include "history/RecentTransList.h"
#include "history/RecentTransactionControl.h"
#include "store/StoreContext.h"

namespace {

constexpr int kRows = 100'000;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr double kStart = 1672531200; // 2023-01-01

struct Fixture {
    bench::ScratchHome home { "history", kNow };
    std::shared_ptr<data::Context> context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");
    std::shared_ptr<data::Object> account;

    Fixture()
    {
        StoreContext::set(context);
        account = bench::insertAccount(*context, "Cash");
        auto other = bench::insertAccount(*context, "Bank");
        // About three years and a month: the newest rows lie after now.
        bench::insertTransactions(*context, kRows, kStart, kNow + 30 * 86400.0, account, other);
    }

    ~Fixture()
    {
        StoreContext::set(nullptr);
        account.reset();
        context.reset();
    }
};

// One store for every benchmark of the run.
Fixture& sharedFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_RecentQueueRefresh(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    for (auto _ : state) {
        RecentTransactionControl().refreshRecentQueueForAccount(fixture.account);
        benchmark::DoNotOptimize(RecentTransList::getInstance().get("Cash-id"));
    }
    if (RecentTransList::getInstance().get("Cash-id")->getAll().size() != 10)
        std::abort();
}
BENCHMARK(BM_RecentQueueRefresh)->Unit(benchmark::kMicrosecond);

// The same on plain SQLite, for comparison: the account's ten newest incomes and ten newest
// expenses dated up to now (every column, by the account and date index), merged by date and cut
// to ten.
void BM_RecentQueueRefreshPlainSQLite(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    sqlite3* db = bench::openPlain(fixture.home.path() / "PurseApp.sqlite");
    auto prepare = [&](const std::string& table) {
        return bench::preparePlain(db,
            "SELECT \"_id\", \"amount\", \"category\", \"date\", \"creationDate\", \"comments\", "
            "\"notification\", \"recordUUID\" FROM \""
                + table + "\" WHERE \"account\" = ? AND \"date\" <= ? ORDER BY \"date\" DESC LIMIT 10");
    };
    sqlite3_stmt* kinds[2] = { prepare("Income"), prepare("Expense") };
    struct Row {
        std::int64_t key;
        double date;
        std::string category, uuid;
        base::Decimal amount;
    };
    for (auto _ : state) {
        std::vector<Row> rows;
        for (auto* statement : kinds) {
            sqlite3_bind_int64(statement, 1, fixture.account->id());
            sqlite3_bind_double(statement, 2, kNow);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                rows.push_back({ sqlite3_column_int64(statement, 0), sqlite3_column_double(statement, 3),
                    bench::columnText(statement, 2), bench::columnText(statement, 7),
                    base::Decimal::fromString(bench::columnText(statement, 1)).value_or(base::Decimal()) });
            }
            sqlite3_reset(statement);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.date > b.date; });
        rows.resize(std::min<std::size_t>(rows.size(), 10));
        benchmark::DoNotOptimize(rows);
    }
    for (auto* statement : kinds)
        sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(BM_RecentQueueRefreshPlainSQLite)->Unit(benchmark::kMicrosecond);

// History's "all rows": both kinds of the account's rows as the store gives them, merged newest
// first with the header sums, as the History screen shows them.
void BM_HistoryAllRows(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    std::size_t count = 0;
    for (auto _ : state) {
        HistoryController controller;
        auto rows = controller.mergeAndSort(controller.getAllTransactionForAccount(fixture.account));
        count = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_HistoryAllRows)->Unit(benchmark::kMillisecond);

// The same on plain SQLite, for comparison: every column of the account's rows of each kind,
// newest first, read into a row each, the two lists merged by date, the amounts summed exactly.
void BM_HistoryAllRowsPlainSQLite(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    struct Row {
        std::int64_t key;
        std::string category, comments, notification, unixTimeStamp, modifiedTime, identity;
        base::Decimal amount;
        double date, creationDate;
        std::int64_t account, recurring;
    };
    sqlite3* db = bench::openPlain(fixture.home.path() / "PurseApp.sqlite");
    auto prepare = [&](const std::string& table) {
        return bench::preparePlain(db,
            "SELECT \"_id\", \"amount\", \"category\", \"date\", \"creationDate\", \"comments\", "
            "\"notification\", \"unixTimeStamp\", \"modifiedTime\", \"recordUUID\", \"account\", \"recurring\" FROM \""
                + table + "\" WHERE \"account\" = ? ORDER BY \"date\" DESC, \"_id\"");
    };
    sqlite3_stmt* kinds[2] = { prepare("Income"), prepare("Expense") };
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<Row> lists[2];
        base::Decimal sums[2];
        for (int kind = 0; kind < 2; ++kind) {
            sqlite3_stmt* statement = kinds[kind];
            sqlite3_bind_int64(statement, 1, fixture.account->id());
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Row row { sqlite3_column_int64(statement, 0), bench::columnText(statement, 2),
                    bench::columnText(statement, 5), bench::columnText(statement, 6), bench::columnText(statement, 7),
                    bench::columnText(statement, 8), bench::columnText(statement, 9),
                    base::Decimal::fromString(bench::columnText(statement, 1)).value_or(base::Decimal()),
                    sqlite3_column_double(statement, 3), sqlite3_column_double(statement, 4),
                    sqlite3_column_int64(statement, 10), sqlite3_column_int64(statement, 11) };
                sums[kind] += row.amount;
                lists[kind].push_back(std::move(row));
            }
            sqlite3_reset(statement);
        }
        auto merged = bench::mergeNewestFirst(lists);
        count = merged.size();
        benchmark::DoNotOptimize(merged);
        benchmark::DoNotOptimize(sums);
    }
    for (auto* statement : kinds)
        sqlite3_finalize(statement);
    sqlite3_close(db);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_HistoryAllRowsPlainSQLite)->Unit(benchmark::kMillisecond);

} // namespace
