#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/Paths.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"

namespace {

// Version 1 of a small model, and version 2, which adds a column and a table.
std::shared_ptr<const data::Model> model(int version)
{
    auto model = std::make_shared<data::Model>(version);
    auto& account = model->addEntity("Account").attribute("name", data::AttributeType::Text);
    if (version >= 2)
        account.attribute("currencyCode", data::AttributeType::Text);
    account.toMany("expense", "Expense", "account");
    model->addEntity("Expense")
        .attribute("amount", data::AttributeType::Decimal)
        .toOne("account", "Account", "expense");
    if (version >= 2)
        model->addEntity("Category").attribute("name", data::AttributeType::Text);
    EXPECT_TRUE(model->finish().isOk());
    return model;
}

// A closed store file of the given version with one account and one expense, changed afterwards by
// `sql` run with plain SQLite.
std::filesystem::path makeFile(const std::string& name, int version, const char* sql = nullptr)
{
    const auto path = base::Paths::home() / (name + ".sqlite");
    {
        base::Status error;
        auto store = data::Store::open(path, model(version), error);
        EXPECT_TRUE(store) << error.message();
        auto context = data::Context::make(store);
        auto account = context->insertNewObject("Account");
        account->setValue("name", "Home");
        context->insertNewObject("Expense")->setValue("account", account);
        EXPECT_TRUE(context->save().isOk());
    }
    if (sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << " in " << sql;
        sqlite3_close(db);
    }
    return path;
}

TEST(StoreCheck, AcceptsOurSchemaAtThisVersionOrAnOlderOne)
{
    EXPECT_TRUE(data::Store::checkFile(makeFile("current", 2), *model(2)).isOk());
    EXPECT_TRUE(data::Store::checkFile(makeFile("older", 1), *model(2)).isOk());
}

TEST(StoreCheck, RefusesWhatIsNotASoundStoreOfOurs)
{
    struct Case {
        const char* name;
        std::function<std::filesystem::path()> make;
        const char* reason; // a piece of the message
    };
    const Case cases[] = {
        { "newer", [] { return makeFile("newer", 2); }, "newer version" },
        { "stranger table", [] { return makeFile("table", 1, "CREATE TABLE Stranger (x)"); }, "\"Stranger\"" },
        { "stranger column", [] { return makeFile("column", 1, "ALTER TABLE Account ADD COLUMN x"); }, "\"x\"" },
        { "trigger",
            [] {
                return makeFile(
                    "trigger", 1, "CREATE TRIGGER t AFTER INSERT ON Account BEGIN DELETE FROM Expense; END");
            },
            "trigger" },
        { "view", [] { return makeFile("view", 1, "CREATE VIEW v AS SELECT * FROM Account"); }, "view" },
        { "missing column at this version",
            [] { return makeFile("lacks", 1, "ALTER TABLE Expense DROP COLUMN amount"); }, "lacks columns" },
        { "no version", [] { return makeFile("unversioned", 1, "PRAGMA user_version = 0"); }, "no store of ours" },
        { "not a database",
            [] {
                auto path = base::Paths::home() / "text.sqlite";
                std::ofstream(path) << std::string(4096, 'x');
                return path;
            },
            "not usable" },
        { "missing", [] { return base::Paths::home() / "absent.sqlite"; }, "no file" },
    };
    for (const auto& c : cases) {
        auto status = data::Store::checkFile(c.make(), *model(1));
        EXPECT_FALSE(status.isOk()) << c.name;
        EXPECT_NE(status.message().find(c.reason), std::string::npos) << c.name << ": " << status.message();
    }
}

TEST(StoreCheck, RefusesADamagedPageAndChangesNothing)
{
    const auto path = makeFile("damaged", 1, "PRAGMA journal_mode = DELETE");
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 8192u);
    // Scribble over the second page, an inner page of the schema or of a table.
    for (std::size_t i = 4096 + 8; i < 4096 + 200; ++i)
        bytes[i] = static_cast<char>(0xA5);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(data::Store::checkFile(path, *model(1)).isOk());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

// A refusal says what sort of failure it was, for the callers that word it for the user: the
// kind used to be lost on the way up, every refusal reading as one of no kind.
TEST(StoreCheck, RefusalsTellTheirKind)
{
    using Kind = base::Status::Kind;
    struct Case {
        const char* name;
        std::function<std::filesystem::path()> make;
        Kind kind;
    };
    const Case cases[] = {
        { "missing", [] { return base::Paths::home() / "absent.sqlite"; }, Kind::NotFound },
        { "newer", [] { return makeFile("newer", 2); }, Kind::Refused },
        { "not a database",
            [] {
                auto path = base::Paths::home() / "text.sqlite";
                std::ofstream(path) << std::string(4096, 'x');
                return path;
            },
            Kind::Damaged },
        { "no version", [] { return makeFile("unversioned", 1, "PRAGMA user_version = 0"); }, Kind::Damaged },
    };
    for (const auto& c : cases) {
        auto status = data::Store::checkFile(c.make(), *model(1));
        EXPECT_FALSE(status.isOk()) << c.name;
        EXPECT_EQ(int(status.kind()), int(c.kind)) << c.name << ": " << status.message();
    }
}

// The peak resident memory of the process in KiB, since the last resetPeakMemory().
long peakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

TEST(StoreCheck, FindsAValueLargerThanTheBoundWithoutReadingIt)
{
    constexpr std::uint64_t kBound = 65536;
    struct Case {
        const char* name;
        int version;
        const char* sql;
        const char* table; // nullptr: nothing is found
        const char* column;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        { "small values", 1, "UPDATE Account SET name = 'Home and garden'", nullptr, nullptr, 0 },
        { "a text at the bound", 1, "UPDATE Account SET name = substr(hex(zeroblob(32768)), 1, 65536)", nullptr,
            nullptr, 0 },
        { "a text one byte over", 1, "UPDATE Account SET name = substr(hex(zeroblob(32769)), 1, 65537)", "Account",
            "name", 65537 },
        { "a blob in a number's column", 1, "UPDATE Expense SET account = zeroblob(100000)", "Expense", "account",
            100000 },
        { "one large row among many", 1,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO Account (name) SELECT 'a' || i FROM n; "
            "UPDATE Account SET name = hex(zeroblob(40000)) WHERE _id = 300",
            "Account", "name", 80000 },
        // The row is larger than the bound, but none of its values is.
        { "two values just under the bound in one row", 2,
            "UPDATE Account SET name = hex(zeroblob(30000)), currencyCode = hex(zeroblob(30000))", nullptr, nullptr,
            0 },
    };
    for (const auto& c : cases) {
        std::optional<data::Store::OversizedValue> found;
        ASSERT_TRUE(data::Store::findOversizedValue(makeFile(c.name, c.version, c.sql), kBound, found).isOk())
            << c.name;
        ASSERT_EQ(found.has_value(), c.table != nullptr) << c.name;
        if (found) {
            EXPECT_EQ(found->table, c.table) << c.name;
            EXPECT_EQ(found->column, c.column) << c.name;
            EXPECT_EQ(found->bytes, c.bytes) << c.name;
        }
    }

    // A value of 64 MiB is found in the time and memory of a small one: it is never read.
    const auto huge = makeFile("huge", 1, "UPDATE Account SET name = zeroblob(64 * 1024 * 1024)");
    resetPeakMemory();
    const long before = peakMemoryKiB();
    std::optional<data::Store::OversizedValue> found;
    ASSERT_TRUE(data::Store::findOversizedValue(huge, kBound, found).isOk());
    EXPECT_LT(peakMemoryKiB() - before, 16 * 1024);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bytes, 64u << 20);

    EXPECT_FALSE(data::Store::findOversizedValue(base::Paths::home() / "missing.sqlite", kBound, found).isOk());
}

} // namespace
