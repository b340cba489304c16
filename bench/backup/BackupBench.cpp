// Backup, restore merge and CSV export on generated stores. A store of n transactions (half
// incomes, half expenses, over four accounts, a repeating template per account) is backed up;
// the archive is merged into another store of n transactions of which half are the same rows, so
// the merge adds nearly n/2 rows (rowsAfterMerge); and all n rows are exported. The merge runs at
// three sizes to show that its time grows in step with the rows.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/base/Decimal.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"

#include "backup/CsvExportWriter.h"
#include "backup/RestoreBackedUpData.h"
#include "backup/detail/ZipArchive.h"
#include "bench/BenchFailure.h"
#include "bench/PlainSQLite.h"
#include "store/AccountManager.h"
#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RowStamps.h"
#include "store/StoreContext.h"

namespace {

constexpr int kAccounts = 4;
constexpr double kStart = 1672531200; // 2023-01-01
constexpr double kDay = 86400;
const char* const kCategories[] = { "Food", "Rent", "Fuel", "Travel", "Health", "Gifts", "Books", "Phone" };

const std::filesystem::path& home()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallibo-backup-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            bench::abortFor("no scratch folder could be made at " + pattern);
        ::setenv("TALLIBO_HOME", pattern.c_str(), 1);
        base::Log::setEchoesToStandardError(false);
        std::atexit([] { std::filesystem::remove_all(home()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::shared_ptr<data::Context> open(const std::filesystem::path& path)
{
    base::Status error;
    auto store = data::Store::open(path, PurseAppModel::model(), error);
    if (!store)
        bench::abortFor(path.string() + ": " + error.message());
    return data::Context::make(store);
}

// The identity of generated row or template `n`: the same in every store generated, as the rows of
// one device and its backup have.
std::string identity(char kind, int n)
{
    char text[48];
    std::snprintf(text, sizeof text, "%c0000000-0000-4000-8000-%012d", kind, n);
    return text;
}

// Writes a store whose rows carry the stamps first .. first + count - 1.
void generate(const std::filesystem::path& path, int first, int count)
{
    auto context = open(path);
    std::vector<data::ObjectPtr> accounts, templates;
    for (int i = 0; i < kAccounts; ++i) {
        auto account = context->insertNewObject("Account");
        account->setValue("name", "Account " + std::to_string(i));
        account->setValue("accountId", "A" + std::to_string(i));
        account->setValue("currencyCode", "USD");
        account->setValue("creationDate", base::Date(kStart));
        account->setValue("modifiedTime", "1672531200");
        auto recurring = context->insertNewObject("RecurringTransactions");
        recurring->setValue("amount", base::Decimal(100));
        recurring->setValue("category", "Rent");
        recurring->setValue("unixTimeStamp", "T" + std::to_string(i));
        recurring->setValue(RowStamps::kIdentityKey, identity('T', i));
        recurring->setValue("account", account);
        accounts.push_back(account);
        templates.push_back(recurring);
    }
    for (int n = first; n < first + count; ++n) {
        auto row = context->insertNewObject(n % 2 ? "Income" : "Expense");
        row->setValue("amount", *base::Decimal::fromString(std::to_string(n % 997) + "." + std::to_string(n % 100)));
        row->setValue("category", kCategories[n % 8]);
        row->setValue("date", base::Date(kStart + (n % 1000) * kDay + n % 7200));
        row->setValue("comments", n % 3 ? "" : "Paid, with \"card\"");
        row->setValue("notification", std::string(ReminderOffsets::kNoReminder));
        row->setValue("unixTimeStamp", std::to_string(1672531200 + n));
        row->setValue(RowStamps::kIdentityKey, identity('R', n));
        row->setValue("account", accounts[static_cast<std::size_t>(n % kAccounts)]);
        if (n % 10 == 0)
            row->setValue("recurring", templates[static_cast<std::size_t>(n % kAccounts)]);
    }
    if (auto status = context->save(); !status)
        bench::abortFor("the generated store " + path.string() + " was not saved: " + status.message());
}

// The backup archive of a store of n rows, and a live store of n rows that shares half of them.
struct Fixture {
    std::filesystem::path archive;
    std::filesystem::path live;
};

const Fixture& fixture(int rows)
{
    static std::map<int, Fixture> fixtures;
    auto& entry = fixtures[rows];
    if (!entry.archive.empty())
        return entry;
    const auto folder = home() / ("n" + std::to_string(rows));
    std::filesystem::create_directories(folder);
    generate(folder / "backup.sqlite", 0, rows);
    generate(folder / "live.sqlite", rows / 2, rows);
    auto context = open(folder / "backup.sqlite");
    StoreContext::set(context);
    base::Status error;
    if (!RestoreBackedUpData::instance().generateBackupZipData(error))
        bench::abortFor("the backup of " + std::to_string(rows) + " rows was not made: " + error.message());
    StoreContext::set(nullptr);
    entry.archive = folder / "backup.tbk";
    std::filesystem::rename(base::Paths::documents() / RestoreBackedUpData::kArchiveName, entry.archive);
    entry.live = folder / "live.sqlite";
    return entry;
}

void BM_Backup(benchmark::State& state)
{
    const auto& setup = fixture(static_cast<int>(state.range(0)));
    auto context = open(setup.live);
    StoreContext::set(context);
    for (auto _ : state) {
        base::Status error;
        auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
        if (!bytes) {
            bench::skipFor(state, "the backup failed: " + error.message());
            break;
        }
        benchmark::DoNotOptimize(bytes);
    }
    StoreContext::set(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A fresh copy of the fixture's live store at `copy`, opened as the app's store.
std::shared_ptr<data::Context> openLiveCopy(const Fixture& setup, const std::filesystem::path& copy)
{
    std::filesystem::remove(copy.string() + "-wal");
    std::filesystem::remove(copy.string() + "-shm");
    std::filesystem::copy_file(setup.live, copy, std::filesystem::copy_options::overwrite_existing);
    auto context = open(copy);
    StoreContext::set(context);
    return context;
}

// What is wrong with the live store after a merge of the fixture of n rows; empty when nothing.
// The backup's first half is the live store's second half: n/2 rows are the backup's own. They
// come in, but for every tenth, an occurrence of a repeating template the live store holds too:
// the merge leaves to the live series each occurrence dated after the last one it booked, and
// these series have booked none. (The plain-SQLite merge takes them all.)
std::int64_t rowsAfterMerge(std::int64_t rows)
{
    return rows + rows / 2 - rows / 2 / 10;
}

std::string mergeFault(data::Context& context, std::int64_t rows)
{
    std::int64_t total = 0;
    for (const char* entity : { "Income", "Expense" }) {
        base::Status error;
        auto count = context.countForFetchRequest(data::FetchRequest(entity), error);
        if (!count)
            return std::string("the rows could not be counted: ") + error.message();
        total += *count;
    }
    if (total != rowsAfterMerge(rows))
        return "the merge left " + std::to_string(total) + " rows, not " + std::to_string(rowsAfterMerge(rows));
    return {};
}

void BM_RestoreMerge(benchmark::State& state)
{
    const auto& setup = fixture(static_cast<int>(state.range(0)));
    const auto copy = setup.live.parent_path() / "merge.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        auto context = openLiveCopy(setup, copy);
        state.ResumeTiming();
        auto status = RestoreBackedUpData::instance().restore(setup.archive);
        state.PauseTiming();
        const auto fault = status ? mergeFault(*context, state.range(0)) : "the restore failed: " + status.message();
        StoreContext::set(nullptr);
        context.reset();
        if (!fault.empty()) {
            bench::skipFor(state, fault);
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// Resident memory of this process in KiB: now, and at its peak since resetPeakMemory().
long residentKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    }
    return -1;
}
bool resetPeakMemory()
{
    ::malloc_trim(0);
    return bool(std::ofstream("/proc/self/clear_refs") << "5");
}

// How far above what the process held before a restore its memory rises during the restore.
// The backup's incomes and expenses are read, checked and added a batch at a time, so this should
// hardly grow with the rows.
void BM_RestorePeakMemory(benchmark::State& state)
{
    const auto& setup = fixture(static_cast<int>(state.range(0)));
    const auto copy = setup.live.parent_path() / "memory.sqlite";
    long growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto context = openLiveCopy(setup, copy);
        if (!resetPeakMemory()) {
            StoreContext::set(nullptr);
            bench::skipFor(state, "the peak memory cannot be reset here");
            break;
        }
        const long before = residentKiB("VmRSS:");
        state.ResumeTiming();
        auto status = RestoreBackedUpData::instance().restore(setup.archive);
        state.PauseTiming();
        growth = std::max(growth, residentKiB("VmHWM:") - before);
        StoreContext::set(nullptr);
        context.reset();
        if (!status) {
            bench::skipFor(state, "the restore failed: " + status.message());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["peak_growth_MiB"] = double(growth) / 1024;
}

void BM_CsvExport(benchmark::State& state)
{
    const auto& setup = fixture(static_cast<int>(state.range(0)));
    auto context = open(setup.live);
    StoreContext::set(context);
    auto accounts = AccountManager().getAccountList();
    for (auto _ : state) {
        if (auto status = CsvExportWriter().generateCSVForAccount(accounts, "All", "All", {}, {}); !status) {
            bench::skipFor(state, "the export failed: " + status.message());
            break;
        }
    }
    StoreContext::set(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The merge done by hand on plain SQLite, for comparison: the backup's store attached to a copy of
// the live one, and in one transaction every income and expense whose identity the live store
// lacks inserted, linked to the live account of the same accountId (no archive, no checks).
void BM_RestoreMergePlainSQLite(benchmark::State& state)
{
    const auto& setup = fixture(static_cast<int>(state.range(0)));
    const auto copy = setup.live.parent_path() / "plain-merge.sqlite";
    const auto backup = setup.live.parent_path() / "backup.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(copy.string() + "-wal");
        std::filesystem::remove(copy.string() + "-shm");
        std::filesystem::copy_file(setup.live, copy, std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = bench::openPlain(copy, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const std::string attach = "ATTACH DATABASE '" + backup.string() + "' AS b";
        std::string sql = attach + "; BEGIN IMMEDIATE;";
        for (const char* table : { "Income", "Expense" }) {
            const std::string columns = "\"amount\", \"category\", \"date\", \"creationDate\", \"comments\", "
                                        "\"notification\", \"unixTimeStamp\", \"modifiedTime\", \"recordUUID\"";
            sql += std::string("INSERT INTO main.\"") + table + "\" (" + columns + ", \"account\") SELECT "
                + "r.\"amount\", r.\"category\", r.\"date\", r.\"creationDate\", r.\"comments\", r.\"notification\", "
                + "r.\"unixTimeStamp\", r.\"modifiedTime\", r.\"recordUUID\", "
                + "(SELECT a.\"_id\" FROM main.\"Account\" a WHERE a.\"accountId\" = ba.\"accountId\") FROM b.\""
                + table + "\" r JOIN b.\"Account\" ba ON ba.\"_id\" = r.\"account\" WHERE r.\"recordUUID\" NOT IN "
                + "(SELECT \"recordUUID\" FROM main.\"" + table + "\" WHERE \"recordUUID\" IS NOT NULL);";
        }
        sql += "COMMIT;";
        char* message = nullptr;
        const bool merged = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        state.PauseTiming();
        std::string fault;
        if (!merged) {
            fault = std::string("the plain merge failed: ") + (message ? message : sqlite3_errmsg(db));
        } else {
            sqlite3_stmt* count = bench::preparePlain(
                db, "SELECT (SELECT count(*) FROM main.\"Income\") + (SELECT count(*) FROM main.\"Expense\")");
            const auto total = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
            if (total != state.range(0) * 3 / 2)
                fault = "the plain merge left " + std::to_string(total) + " rows";
            sqlite3_finalize(count);
        }
        sqlite3_free(message);
        sqlite3_close(db);
        if (!fault.empty()) {
            bench::skipFor(state, fault);
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// The process's peak resident memory, in MiB.
double peakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return 0;
}

// A restore of a small archive whose one comment unpacks to 200 MiB: refused for the size of that
// text, the live store untouched. Neither the store nor a backup of it takes such a text, so the
// archive's store is written behind the store's back and packed by hand, as another program would.
void BM_RefuseHugeComment(benchmark::State& state)
{
    const auto folder = home() / "huge";
    const auto archive = folder / "huge.tbk";
    if (!std::filesystem::exists(archive)) {
        std::filesystem::create_directories(folder);
        const auto member = folder / "member.sqlite";
        {
            auto context = open(folder / "other.sqlite");
            auto account = context->insertNewObject("Account");
            account->setValue("accountId", "H");
            auto row = context->insertNewObject("Expense");
            row->setValue("amount", base::Decimal(5));
            row->setValue("account", account);
            row->setValue(RowStamps::kIdentityKey, identity('R', 0));
            if (auto status = context->save(); !status)
                bench::abortFor("the store for a huge comment was not saved: " + status.message());
            if (auto status = context->store()->copySnapshot(member, data::Overwrite::Yes); !status)
                bench::abortFor("the store for a huge comment was not copied: " + status.message());
        }
        sqlite3* db = bench::openPlain(member, SQLITE_OPEN_READWRITE);
        // 200 MiB of "x": the hex text of 100 MiB of zero bytes, its digits replaced.
        const char* huge = "UPDATE Expense SET comments = replace(hex(zeroblob(104857600)), '0', 'x')";
        if (sqlite3_exec(db, huge, nullptr, nullptr, nullptr) != SQLITE_OK)
            bench::abortFor(std::string("the huge comment was not written: ") + sqlite3_errmsg(db));
        sqlite3_close(db);
        if (auto status = backup::detail::writeZip(archive, { { "BPurseApp.sqlite", member } }); !status)
            bench::abortFor("the archive with a huge comment was not packed: " + status.message());
    }
    auto live = open(folder / "live.sqlite");
    StoreContext::set(live);
    std::string reason;
    // The peak memory counted from here on: Linux starts it again at the current use.
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        auto status = RestoreBackedUpData::instance().restore(archive);
        if (status.isOk()) {
            bench::skipFor(state, "the archive with a huge comment was taken");
            break;
        }
        reason = status.message();
    }
    state.SetLabel(reason.substr(0, 60));
    state.counters["peak_MiB"] = peakMemoryMiB();
    StoreContext::set(nullptr);
    state.counters["archive_KiB"] = static_cast<double>(std::filesystem::file_size(archive)) / 1024;
}

// The text of one field as the export writes it: quoted when it holds a comma, a quote or a line
// break.
void appendField(std::string& out, const char* text)
{
    if (!text)
        return;
    if (!std::strpbrk(text, ",\"\r\n")) {
        out += text;
        return;
    }
    out += '"';
    for (const char* c = text; *c; ++c) {
        if (*c == '"')
            out += '"';
        out += *c;
    }
    out += '"';
}

// The same export written by hand on plain SQLite, for comparison: per account one query per
// kind in date order, the two merged by date, the amounts summed exactly, each date formatted by
// the C library, the fields quoted, the file written whole.
void BM_CsvExportPlainSQLite(benchmark::State& state)
{
    const auto& setup = fixture(static_cast<int>(state.range(0)));
    sqlite3* db = bench::openPlain(setup.live);
    auto prepare = [&](const char* sql) { return bench::preparePlain(db, sql); };
    sqlite3_stmt* accounts = prepare("SELECT \"_id\", \"name\" FROM \"Account\"");
    sqlite3_stmt* kinds[2]
        = { prepare("SELECT \"date\", \"category\", \"amount\", \"comments\" FROM \"Income\" WHERE \"account\" = ? "
                    "ORDER BY \"date\""),
              prepare("SELECT \"date\", \"category\", \"amount\", \"comments\" FROM \"Expense\" WHERE \"account\" = ? "
                      "ORDER BY \"date\"") };
    const auto path = home() / "plain.csv";
    for (auto _ : state) {
        std::string text;
        while (sqlite3_step(accounts) == SQLITE_ROW) {
            text += "Account,";
            appendField(text, reinterpret_cast<const char*>(sqlite3_column_text(accounts, 1)));
            text += ",,,\nCategory,Income,Expense,Transaction Date,Comments\n";
            base::Decimal totals[2];
            bool more[2];
            for (int kind = 0; kind < 2; ++kind) {
                sqlite3_bind_int64(kinds[kind], 1, sqlite3_column_int64(accounts, 0));
                more[kind] = sqlite3_step(kinds[kind]) == SQLITE_ROW;
            }
            while (more[0] || more[1]) {
                const int kind
                    = !more[1] || (more[0] && sqlite3_column_double(kinds[0], 0) <= sqlite3_column_double(kinds[1], 0))
                    ? 0
                    : 1;
                sqlite3_stmt* row = kinds[kind];
                const char* amount = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                totals[kind] += base::Decimal::fromString(amount ? amount : "0").value_or(base::Decimal());
                appendField(text, reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
                text += kind == 0 ? "," : ",,";
                text += amount ? amount : "";
                text += kind == 0 ? ",," : ",";
                std::time_t seconds = static_cast<std::time_t>(sqlite3_column_double(row, 0));
                std::tm local {};
                localtime_r(&seconds, &local);
                char date[32];
                std::strftime(date, sizeof date, "%b %e %Y", &local);
                text += date;
                text += ',';
                appendField(text, reinterpret_cast<const char*>(sqlite3_column_text(row, 3)));
                text += '\n';
                more[kind] = sqlite3_step(row) == SQLITE_ROW;
            }
            for (auto* statement : kinds)
                sqlite3_reset(statement);
            text += "Total Income," + totals[0].toString() + ",,,\nTotal Expense," + totals[1].toString() + ",,,\n";
        }
        sqlite3_reset(accounts);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    for (auto* statement : { accounts, kinds[0], kinds[1] })
        sqlite3_finalize(statement);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Backup)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreMerge)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RestorePeakMemory)->Arg(25'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RestoreMergePlainSQLite)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CsvExport)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvExportPlainSQLite)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseHugeComment)->Unit(benchmark::kMillisecond)->Iterations(2);
