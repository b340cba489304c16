// The screens' own store calls beside plain SQLite doing the same reads on the same file, with
// the same indexes, in the same run: the dashboard's month by category (the panel's call for each
// of four accounts), the dashboard panel of one account (top categories and top expenses), and
// History's month (the listing the screen loads, for each of four accounts). 100,000 incomes and
// expenses over four accounts, sixteen categories and three years; TALLIBO_BENCH_ROWS and
// TALLIBO_BENCH_YEARS set others (the scale figures use 1,000,000 rows over ten years). Run with
// --benchmark_enable_random_interleaving=true and repetitions so that each pair is interleaved.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/Paths.h"

#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "history/AccountControl.h"
#include "history/HistoryController.h"
#include "store/AccountManager.h"
#include "store/ReminderOffsets.h"
#include "store/StoreContext.h"

namespace {

int fromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

const int kRows = fromEnvironment("TALLIBO_BENCH_ROWS", 100'000);
const int kYears = fromEnvironment("TALLIBO_BENCH_YEARS", 3);
constexpr int kAccounts = 4;
constexpr double kDay = 86400;
constexpr double kStart = 1483228800; // 2017-01-01
const double kEnd = kStart + 365.0 * kDay * kYears;
const double kNow = kEnd + kDay;
const char* const kCategories[] = { "Food", "Rent", "Fuel", "Travel", "Health", "Gifts", "Books", "Phone", "Tax",
    "Clothes", "Fun", "Other", "Pets", "Kids", "Home", "Car" };

// The month shown: the one before the last whole month of the rows.
base::Date monthShown()
{
    return base::Date(kEnd - 45 * kDay);
}

struct Fixture {
    bench::ScratchHome home { "screenqueries", kNow };
    std::filesystem::path path = base::Paths::documents() / "PurseApp.sqlite";
    std::shared_ptr<data::Context> context;
    std::vector<std::shared_ptr<data::Object>> accounts;
    PeriodBounds month;
    sqlite3* plain = nullptr;

    Fixture()
    {
        context = bench::openPurseAppStore(path);
        StoreContext::set(context);
        for (int i = 0; i < 16; ++i) {
            auto row = context->insertNewObject("ExpenseCategory");
            row->setValue("name", std::string(kCategories[i]));
            row->setValue("iconIdx", std::int64_t(i));
        }
        for (int a = 0; a < kAccounts; ++a)
            accounts.push_back(bench::insertAccount(*context, "Account " + std::to_string(a), "USD"));
        insertRows();
        if (AccountManager().getAccountList().size() != kAccounts)
            std::abort();
        month = *AccountControl().getStartEndDate(monthShown(), 1);
        plain = bench::openPlain(path);
    }
    ~Fixture() { sqlite3_close(plain); }

    // The rows, written a batch at a time without objects (the quick way to a large store).
    void insertRows()
    {
        std::mt19937 random(42);
        const auto seconds = std::uint32_t(kEnd - kStart);
        for (const char* entity : { "Income", "Expense" }) {
            const int count = entity[0] == 'I' ? kRows / 3 : kRows - kRows / 3;
            data::ValueRows batch;
            batch.columns
                = { "amount", "category", "date", "creationDate", "comments", "notification", "recordUUID", "account" };
            for (int i = 0; i < count; ++i) {
                const auto amount = base::Decimal(std::int64_t(random() % 100000)) / base::Decimal(100);
                const std::string category = kCategories[random() % 16];
                const base::Date date(kStart + double(random() % seconds));
                const auto& account = accounts[random() % kAccounts];
                batch.values.insert(batch.values.end(),
                    { amount, category, date, base::Date(kNow), std::string(i % 7 ? "" : "paid in cash"),
                        std::string(ReminderOffsets::kNoReminder), std::string(entity) + "-" + std::to_string(i),
                        account });
                if (batch.size() == 10'000 || i + 1 == count) {
                    if (!context->insertRows(entity, batch).isOk() || !context->save().isOk())
                        std::abort();
                    batch.values.clear();
                }
            }
        }
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void bindPeriod(sqlite3_stmt* statement, std::int64_t account, const PeriodBounds& period)
{
    sqlite3_bind_int64(statement, 1, account);
    sqlite3_bind_double(statement, 2, period.startDate.timeIntervalSince1970());
    sqlite3_bind_double(statement, 3, period.endDate.timeIntervalSince1970());
}

// The category icons as the plain side reads them with each panel.
std::map<std::string, std::int64_t> plainIcons(sqlite3_stmt* statement)
{
    std::map<std::string, std::int64_t> icons;
    while (sqlite3_step(statement) == SQLITE_ROW)
        icons.try_emplace(bench::columnText(statement, 0), sqlite3_column_int64(statement, 1));
    sqlite3_reset(statement);
    return icons;
}

// MARK: The dashboard's month by category, the panel's call for each of the four accounts

void DashboardMonthByCategory(benchmark::State& state)
{
    auto& f = fixture();
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<HomeViewData> merged;
        for (const auto& account : f.accounts) {
            auto list = AccountControl().getTopCategoryList(account, monthShown(), 1);
            merged.insert(merged.end(), list.begin(), list.end());
        }
        count = merged.size();
        benchmark::DoNotOptimize(merged.data());
    }
    state.counters["groups"] = double(count);
}
BENCHMARK(DashboardMonthByCategory)->Unit(benchmark::kMicrosecond);

void DashboardMonthByCategoryPlainSQLite(benchmark::State& state)
{
    auto& f = fixture();
    auto* groups = bench::preparePlain(f.plain,
        "SELECT category, SUM(amount) FROM Expense WHERE account = ? AND date >= ? AND date < ? GROUP BY category");
    auto* icons = bench::preparePlain(f.plain, "SELECT name, iconIdx FROM ExpenseCategory ORDER BY _id");
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<std::pair<double, std::string>> merged;
        for (const auto& account : f.accounts) {
            const auto iconOf = plainIcons(icons);
            bindPeriod(groups, account->id(), f.month);
            std::vector<std::pair<double, std::string>> list;
            while (sqlite3_step(groups) == SQLITE_ROW)
                list.emplace_back(sqlite3_column_double(groups, 1), bench::columnText(groups, 0));
            sqlite3_reset(groups);
            std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            benchmark::DoNotOptimize(iconOf.size());
            merged.insert(merged.end(), list.begin(), list.end());
        }
        count = merged.size();
        benchmark::DoNotOptimize(merged.data());
    }
    sqlite3_finalize(groups);
    sqlite3_finalize(icons);
    state.counters["groups"] = double(count);
}
BENCHMARK(DashboardMonthByCategoryPlainSQLite)->Unit(benchmark::kMicrosecond);

// MARK: The dashboard panel of one account: its top categories and its top expenses

void DashboardPanel(benchmark::State& state)
{
    auto& f = fixture();
    std::size_t count = 0;
    for (auto _ : state) {
        AccountControl control;
        auto categories = control.getTopCategoryList(f.accounts[1], monthShown(), 1);
        auto expenses = control.getTopExpenseList(f.accounts[1], monthShown(), 1);
        count = categories.size() + expenses.size();
        benchmark::DoNotOptimize(categories.data());
        benchmark::DoNotOptimize(expenses.data());
    }
    state.counters["entries"] = double(count);
}
BENCHMARK(DashboardPanel)->Unit(benchmark::kMicrosecond);

void DashboardPanelPlainSQLite(benchmark::State& state)
{
    auto& f = fixture();
    auto* groups = bench::preparePlain(f.plain,
        "SELECT category, SUM(amount) FROM Expense WHERE account = ? AND date >= ? AND date < ? GROUP BY category");
    auto* rows = bench::preparePlain(f.plain,
        "SELECT category, amount, date FROM Expense WHERE account = ? AND date >= ? AND date < ? ORDER BY date");
    auto* icons = bench::preparePlain(f.plain, "SELECT name, iconIdx FROM ExpenseCategory ORDER BY _id");
    struct Entry {
        std::string category;
        base::Decimal amount;
        double date;
    };
    std::size_t count = 0;
    for (auto _ : state) {
        const auto iconOf = plainIcons(icons);
        bindPeriod(groups, f.accounts[1]->id(), f.month);
        std::vector<std::pair<double, std::string>> categories;
        while (sqlite3_step(groups) == SQLITE_ROW)
            categories.emplace_back(sqlite3_column_double(groups, 1), bench::columnText(groups, 0));
        sqlite3_reset(groups);
        std::stable_sort(
            categories.begin(), categories.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const auto iconsAgain = plainIcons(icons);
        bindPeriod(rows, f.accounts[1]->id(), f.month);
        std::vector<Entry> expenses;
        while (sqlite3_step(rows) == SQLITE_ROW)
            expenses.push_back({ bench::columnText(rows, 0),
                base::Decimal::fromString(bench::columnText(rows, 1)).value_or(base::Decimal()),
                sqlite3_column_double(rows, 2) });
        sqlite3_reset(rows);
        std::stable_sort(
            expenses.begin(), expenses.end(), [](const auto& a, const auto& b) { return a.amount > b.amount; });
        count = categories.size() + expenses.size();
        benchmark::DoNotOptimize(iconOf.size() + iconsAgain.size());
        benchmark::DoNotOptimize(categories.data());
        benchmark::DoNotOptimize(expenses.data());
    }
    sqlite3_finalize(groups);
    sqlite3_finalize(rows);
    sqlite3_finalize(icons);
    state.counters["entries"] = double(count);
}
BENCHMARK(DashboardPanelPlainSQLite)->Unit(benchmark::kMicrosecond);

// MARK: History's month, the listing the screen loads, for each of the four accounts

void HistoryMonth(benchmark::State& state)
{
    auto& f = fixture();
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (const auto& account : f.accounts) {
            auto listing = HistoryController::getHistoryListing(account, monthShown(), 2);
            count += listing.rows.size();
            benchmark::DoNotOptimize(listing.rows.data());
        }
    }
    state.counters["rows"] = double(count);
}
BENCHMARK(HistoryMonth)->Unit(benchmark::kMicrosecond);

// The same columns of each kind by the account and date index, newest first, copied into a row
// each, the amounts summed exactly, the two kinds merged newest first.
void HistoryMonthPlainSQLite(benchmark::State& state)
{
    auto& f = fixture();
    auto prepare = [&](const std::string& table) {
        return bench::preparePlain(f.plain,
            "SELECT _id, recordUUID, amount, category, date, comments FROM " + table
                + " WHERE account = ? AND date >= ? AND date < ? ORDER BY date DESC");
    };
    sqlite3_stmt* kinds[2] = { prepare("Income"), prepare("Expense") };
    struct Row {
        std::int64_t key;
        std::string identity, category, comments;
        base::Decimal amount;
        double date;
    };
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (const auto& account : f.accounts) {
            std::vector<Row> lists[2];
            base::Decimal sums[2];
            for (int kind = 0; kind < 2; ++kind) {
                auto* statement = kinds[kind];
                bindPeriod(statement, account->id(), f.month);
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    Row row { sqlite3_column_int64(statement, 0), bench::columnText(statement, 1),
                        bench::columnText(statement, 3), bench::columnText(statement, 5),
                        base::Decimal::fromString(bench::columnText(statement, 2)).value_or(base::Decimal()),
                        sqlite3_column_double(statement, 4) };
                    sums[kind] += row.amount;
                    lists[kind].push_back(std::move(row));
                }
                sqlite3_reset(statement);
            }
            auto merged = bench::mergeNewestFirst(lists);
            count += merged.size();
            benchmark::DoNotOptimize(merged.data());
            benchmark::DoNotOptimize(sums);
        }
    }
    for (auto* statement : kinds)
        sqlite3_finalize(statement);
    state.counters["rows"] = double(count);
}
BENCHMARK(HistoryMonthPlainSQLite)->Unit(benchmark::kMicrosecond);

} // namespace
