// The object store beside plain SQLite on a generated store of 100,000 expenses over four
// accounts and about three years: one month of an account fetched as objects, the sum of an
// account, and a year of an account summed per category, and the cost of opening the store.
// Each store benchmark includes building
// the request and its predicate; each SQLite one reuses a prepared statement.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/data/Context.h"

#include "bench/BenchFailure.h"
#include "bench/PlainSQLite.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kAccounts = 4;
constexpr double kStart = 1672531200; // 2023-01-01
constexpr double kDay = 86400;
const char* const kCategories[]
    = { "Food", "Rent", "Fuel", "Travel", "Health", "Gifts", "Books", "Phone", "Tax", "Clothes", "Fun", "Other" };

std::shared_ptr<data::Model> benchModel()
{
    auto model = std::make_shared<data::Model>(1);
    model->addEntity("Account").attribute("name", data::AttributeType::Text).toMany("expense", "Expense", "account");
    model->addEntity("Expense")
        .attribute("amount", data::AttributeType::Decimal)
        .attribute("category", data::AttributeType::Text)
        .attribute("date", data::AttributeType::Date)
        .attribute("comments", data::AttributeType::Text)
        .toOne("account", "Account", "expense");
    if (!model->finish())
        std::abort();
    return model;
}

struct Fixture {
    std::filesystem::path path;
    std::shared_ptr<data::Store> store;
    std::shared_ptr<data::Context> context;
    std::vector<data::ObjectPtr> accounts;
    sqlite3* plain = nullptr;

    Fixture()
    {
        path = std::filesystem::temp_directory_path() / ("tallibo-bench-" + std::to_string(getpid()) + ".sqlite");
        base::Status error;
        store = data::Store::open(path, benchModel(), error);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.message().c_str());
            std::abort();
        }
        context = data::Context::make(store);
        std::mt19937 random(42);
        for (int a = 0; a < kAccounts; ++a) {
            accounts.push_back(context->insertNewObject("Account"));
            accounts.back()->setValue("name", "Account " + std::to_string(a));
        }
        for (int i = 0; i < kRows; ++i) {
            auto expense = context->insertNewObject("Expense");
            char amount[32];
            unsigned cents = random() % 100000;
            std::snprintf(amount, sizeof amount, "%u.%02u", cents / 100, cents % 100);
            expense->setValue("amount", *base::Decimal::fromString(amount));
            expense->setValue("category", kCategories[random() % 12]);
            expense->setValue("date", base::Date(kStart + static_cast<double>(random() % (1095 * 86400))));
            expense->setValue("comments", "note " + std::to_string(i));
            expense->setValue("account", accounts[random() % kAccounts]);
        }
        if (!context->save())
            std::abort();
        plain = bench::openPlain(path);
    }

    ~Fixture()
    {
        sqlite3_close(plain);
        context.reset();
        store.reset();
        for (const char* suffix : { "", "-wal", "-shm" })
            std::filesystem::remove(path.string() + suffix);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

const base::Date kMonthStart(kStart + 400 * kDay);
const base::Date kMonthEnd(kStart + 430 * kDay);
const base::Date kYearStart(kStart + 365 * kDay);
const base::Date kYearEnd(kStart + 730 * kDay);

sqlite3_stmt* prepare(const char* sql)
{
    return bench::preparePlain(fixture().plain, sql);
}

// MARK: One month of an account, newest first

void StoreMonthFetch(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        auto request = data::FetchRequest::make("Expense");
        request->setPredicate(data::Predicate::format(
            "date >= %@ and date < %@ and account = %@", { kMonthStart, kMonthEnd, f.accounts[1] }));
        request->setSortDescriptors({ { "date", false } });
        base::Status error;
        auto rows = f.context->executeFetchEx(*request, error);
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(StoreMonthFetch)->Unit(benchmark::kMicrosecond);

struct PlainRow {
    std::int64_t id;
    std::string amount;
    std::string category;
    double date;
    std::string comments;
    std::int64_t account;
};

void SqliteMonthFetch(benchmark::State& state)
{
    auto& f = fixture();
    auto* statement = prepare("SELECT _id, amount, category, date, comments, account FROM Expense "
                              "WHERE date >= ? AND date < ? AND account = ? ORDER BY date DESC");
    for (auto _ : state) {
        sqlite3_bind_double(statement, 1, kMonthStart.timeIntervalSince1970());
        sqlite3_bind_double(statement, 2, kMonthEnd.timeIntervalSince1970());
        sqlite3_bind_int64(statement, 3, f.accounts[1]->id());
        std::vector<PlainRow> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto text = [&](int column) { return bench::columnText(statement, column); };
            rows.push_back({ sqlite3_column_int64(statement, 0), text(1), text(2), sqlite3_column_double(statement, 3),
                text(4), sqlite3_column_int64(statement, 5) });
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = static_cast<double>(rows.size());
    }
    sqlite3_finalize(statement);
}
BENCHMARK(SqliteMonthFetch)->Unit(benchmark::kMicrosecond);

// MARK: The sum of an account

void StoreAccountSum(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        auto request = data::FetchRequest::make("Expense");
        request->setPredicate(data::Predicate::format("account = %@", { f.accounts[2] }));
        request->setPropertiesToFetch({ { "sumExpense", data::Expression::sum("amount") } });
        base::Status error;
        auto rows = f.context->executeDictionaryFetchEx(*request, error);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(StoreAccountSum)->Unit(benchmark::kMicrosecond);

void SqliteAccountSum(benchmark::State& state)
{
    auto& f = fixture();
    auto* statement = prepare("SELECT SUM(amount) FROM Expense WHERE account = ?");
    for (auto _ : state) {
        sqlite3_bind_int64(statement, 1, f.accounts[2]->id());
        sqlite3_step(statement);
        double sum = sqlite3_column_double(statement, 0);
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(statement);
}
BENCHMARK(SqliteAccountSum)->Unit(benchmark::kMicrosecond);

// MARK: A year of an account, summed per category

void StoreGroupBySum(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        auto request = data::FetchRequest::make("Expense");
        request->setPredicate(data::Predicate::format(
            "account = %@ AND date >= %@ AND date < %@", { f.accounts[3], kYearStart, kYearEnd }));
        request->setPropertiesToFetch({ "category", { "total", data::Expression::sum("amount") } });
        request->setPropertiesToGroupBy({ "category" });
        base::Status error;
        auto rows = f.context->executeDictionaryFetchEx(*request, error);
        benchmark::DoNotOptimize(rows.data());
        state.counters["groups"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(StoreGroupBySum)->Unit(benchmark::kMicrosecond);

void SqliteGroupBySum(benchmark::State& state)
{
    auto& f = fixture();
    auto* statement = prepare("SELECT category, SUM(amount) FROM Expense WHERE account = ? AND date >= ? AND date < ? "
                              "GROUP BY category");
    for (auto _ : state) {
        sqlite3_bind_int64(statement, 1, f.accounts[3]->id());
        sqlite3_bind_double(statement, 2, kYearStart.timeIntervalSince1970());
        sqlite3_bind_double(statement, 3, kYearEnd.timeIntervalSince1970());
        std::vector<std::pair<std::string, double>> groups;
        while (sqlite3_step(statement) == SQLITE_ROW)
            groups.emplace_back(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), sqlite3_column_double(statement, 1));
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(groups.data());
        state.counters["groups"] = static_cast<double>(groups.size());
    }
    sqlite3_finalize(statement);
}
BENCHMARK(SqliteGroupBySum)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Opening the generated store: the version check, the quick check of every page and WAL mode.
void StoreOpen(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        base::Status error;
        auto store = data::Store::open(f.path, f.store->model(), error);
        if (!store) {
            bench::skipFor(state, "the store did not open: " + error.message());
            break;
        }
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(StoreOpen)->Unit(benchmark::kMillisecond);

} // namespace
