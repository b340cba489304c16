#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/Paths.h"
#include "platform/data/Store.h"

#include "store/PurseAppModel.h"

namespace {

// Runs SQL on the file with plain SQLite; answers the first column of the rows, joined by ",".
std::string plainSql(const std::filesystem::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result += (result.empty() ? "" : ",") + std::string(text ? text : "null");
        }
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

constexpr const char* kDateIndexes
    = "SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE '%account_date%' ORDER BY name";

// A store of the version before the period indexes gains them when it is opened, keeping its rows,
// and the period queries then use them instead of reading every row of the account.
TEST(StoreMigration, PeriodQueriesGetTheirIndexOnExistingStores)
{
    const auto path = base::Paths::documents() / "PurseApp.sqlite";
    {
        base::Status error;
        auto store = data::Store::open(path, PurseAppModel::model(), error);
        ASSERT_TRUE(store) << error.message();
    }
    EXPECT_EQ(plainSql(path, kDateIndexes), "Expense_account_date_index,Income_account_date_index");

    // What the version before left: the same tables, without the indexes, and one row.
    plainSql(path, "DROP INDEX Expense_account_date_index");
    plainSql(path, "DROP INDEX Income_account_date_index");
    plainSql(path, "INSERT INTO Expense (amount, category, date, account) VALUES ('12.5', 'Food', 1768478400, 1)");
    plainSql(path, ("PRAGMA user_version = " + std::to_string(PurseAppModel::kVersion - 1)).c_str());
    ASSERT_EQ(plainSql(path, kDateIndexes), "");
    ASSERT_TRUE(data::Store::checkFile(path, *PurseAppModel::model())) << "an older backup stays acceptable";

    base::Status error;
    auto store = data::Store::open(path, PurseAppModel::model(), error);
    ASSERT_TRUE(store) << error.message();
    store.reset();
    EXPECT_EQ(plainSql(path, "PRAGMA user_version"), std::to_string(PurseAppModel::kVersion));
    EXPECT_EQ(plainSql(path, kDateIndexes), "Expense_account_date_index,Income_account_date_index");
    EXPECT_EQ(plainSql(path, "SELECT category || ' ' || amount FROM Expense"), "Food 12.5");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
        "EXPLAIN QUERY PLAN SELECT amount FROM Expense WHERE account = 1 AND date >= 0 AND date < 1768478400", -1,
        &statement, nullptr);
    std::string detail;
    while (sqlite3_step(statement) == SQLITE_ROW)
        detail += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_NE(detail.find("Expense_account_date_index (account=? AND date>? AND date<?)"), std::string::npos) << detail;
    EXPECT_TRUE(data::Store::checkFile(path, *PurseAppModel::model()));
}

} // namespace
