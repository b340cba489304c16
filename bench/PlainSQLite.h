#pragma once

// What the benchmarks' plain-SQLite sides share: the same work as the store's on the same file,
// without the store, for comparison. A benchmark has nobody to report a failure to, so failures
// abort.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace bench {

// A connection to the database file at `path`, read-only unless `flags` say otherwise.
inline sqlite3* openPlain(const std::filesystem::path& path, int flags = SQLITE_OPEN_READONLY)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
    return db;
}

// `sql` prepared on `db`.
inline sqlite3_stmt* preparePlain(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return statement;
}

// The text in `column` of the statement's current row; empty for NULL.
inline std::string columnText(sqlite3_stmt* statement, int column)
{
    auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return value ? std::string(value) : std::string();
}

// The rows of two lists, each newest first by `date`, merged newest first; of two rows of one date
// the first list's comes first.
template <typename Row> std::vector<const Row*> mergeNewestFirst(const std::vector<Row> (&lists)[2])
{
    std::vector<const Row*> merged;
    merged.reserve(lists[0].size() + lists[1].size());
    std::size_t at[2] = { 0, 0 };
    while (at[0] < lists[0].size() || at[1] < lists[1].size()) {
        const int kind
            = at[1] == lists[1].size() || (at[0] < lists[0].size() && lists[0][at[0]].date >= lists[1][at[1]].date) ? 0
                                                                                                                    : 1;
        merged.push_back(&lists[kind][at[kind]++]);
    }
    return merged;
}

} // namespace bench
