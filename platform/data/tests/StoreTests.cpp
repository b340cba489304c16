#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <sqlite3.h>
#include <unistd.h>

#include "platform/data/tests/TestModel.h"

namespace {

using data::FetchRequest;
using data::Predicate;
using data::testing::day;
using data::testing::dec;
using data::testing::StoreTest;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs one query on a file with plain SQLite and answers the first column of each row, joined by ",".
std::string plainQuery(const std::filesystem::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto* text = sqlite3_column_text(statement, 0);
            result += (result.empty() ? "" : ",") + std::string(text ? reinterpret_cast<const char*>(text) : "null");
        }
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

class Store : public StoreTest {
protected:
    base::Status openFails(const std::filesystem::path& path, std::shared_ptr<data::Model> model)
    {
        base::Status error;
        auto store = data::Store::open(path, model, error);
        EXPECT_EQ(store, nullptr);
        EXPECT_FALSE(error.isOk());
        return error;
    }
};

TEST_F(Store, BadFilesAreReportedAndLeftAlone)
{
    auto folder = base::testing::testHome();
    struct Case {
        const char* name;
        std::string content;
        const char* messagePart;
    } cases[] = {
        { "garbage.sqlite", std::string(8192, 'x'), "not a database" },
        { "empty.sqlite", "", "the file is empty" },
        { "truncated.sqlite", readFile(path()).substr(0, 100), "cannot open store" },
    };
    // A real store file, damaged by overwriting its second page.
    {
        auto account = addAccount("Home");
        for (int i = 0; i < 200; ++i)
            addExpense(account, "1", "Row " + std::to_string(i), day(i));
        ASSERT_TRUE(context->save().isOk());
        context.reset();
        store.reset();
        std::string content = readFile(path());
        ASSERT_GT(content.size(), 8192u);
        for (std::size_t i = 4096; i < 8192; ++i)
            content[i] = static_cast<char>(0xA5);
        std::ofstream(folder / "damaged.sqlite", std::ios::binary) << content;
    }
    for (const auto& c : cases)
        std::ofstream(folder / c.name, std::ios::binary) << c.content;

    for (const auto& c : cases) {
        auto error = openFails(folder / c.name, model);
        EXPECT_NE(error.message().find(c.messagePart), std::string::npos) << c.name << " gave: " << error.message();
        EXPECT_EQ(readFile(folder / c.name), c.content) << c.name;
    }
    auto damaged = openFails(folder / "damaged.sqlite", model);
    EXPECT_NE(damaged.message().find("damaged.sqlite"), std::string::npos) << damaged.message();

    // Not a file at all, or a folder that does not exist.
    (void)openFails(folder, model);
    (void)openFails(folder / "missing" / "Test.sqlite", model);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));

    // A database of something else.
    {
        sqlite3* db = nullptr;
        sqlite3_open((folder / "other.sqlite").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto other = openFails(folder / "other.sqlite", model);
    EXPECT_NE(other.message().find("something else"), std::string::npos) << other.message();

    // A store of a newer schema, not in WAL mode: refused before anything is switched or written.
    {
        sqlite3* db = nullptr;
        sqlite3_open((folder / "newer.sqlite").c_str(), &db);
        sqlite3_exec(
            db, "PRAGMA user_version = 7; CREATE TABLE Account (_id INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string newerBefore = readFile(folder / "newer.sqlite");
    auto newer = openFails(folder / "newer.sqlite", model);
    EXPECT_NE(newer.message().find("newer version (schema 7"), std::string::npos) << newer.message();
    EXPECT_EQ(readFile(folder / "newer.sqlite"), newerBefore);
    EXPECT_FALSE(std::filesystem::exists(folder / "newer.sqlite-wal"));
}

TEST_F(Store, AnUnreadableFileIsAnError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    context.reset();
    store.reset();
    std::filesystem::permissions(path(), std::filesystem::perms::none);
    auto error = openFails(path(), model);
    EXPECT_NE(error.message().find("Test.sqlite"), std::string::npos) << error.message();
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(Store, AnOlderStoreIsBroughtForwardKeepingItsRows)
{
    // Version 1 of a model: accounts with a name only.
    auto old = std::make_shared<data::Model>(1);
    old->addEntity("Account").attribute("name", data::AttributeType::Text);
    ASSERT_TRUE(old->finish().isOk());
    context.reset();
    store.reset();
    std::filesystem::remove(path());
    {
        base::Status error;
        auto oldStore = data::Store::open(path(), old, error);
        ASSERT_TRUE(oldStore) << error.message();
        auto oldContext = data::Context::make(oldStore);
        for (const char* name : { "Home", "Work" })
            oldContext->insertNewObject("Account")->setValue("name", name);
        ASSERT_TRUE(oldContext->save().isOk());
    }
    EXPECT_EQ(plainQuery(path(), "PRAGMA user_version"), "1");

    model = data::testing::makeTestModel(2); // adds attributes, relationships and entities
    open();
    EXPECT_EQ(plainQuery(path(), "PRAGMA user_version"), "2");
    FetchRequest request("Account");
    request.setSortDescriptors({ { "name", true } });
    auto accounts = fetch(request);
    ASSERT_EQ(render(accounts), "Home; Work");
    EXPECT_EQ(accounts[0]->valueForKey("totalExpense").description(), "0"); // the new column's default
    EXPECT_EQ(accounts[0]->integer("isDefault"), 0);
    addExpense(accounts[1], "3.5", "Food", day(0));
    ASSERT_TRUE(context->save().isOk());
    open();
    EXPECT_EQ(render(fetch(request)[1]->objects("expense")), "Food 3.5");

    // And version 1 of the program refuses the newer file, without touching it.
    context.reset();
    store.reset();
    std::string before = readFile(path());
    auto error = openFails(path(), old);
    EXPECT_NE(error.message().find("newer version"), std::string::npos) << error.message();
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(Store, SnapshotHoldsExactlyTheCommittedRows)
{
    auto account = addAccount("Home");
    for (int i = 0; i < 20; ++i)
        addExpense(account, "1.5", "Saved", day(i));
    ASSERT_TRUE(context->save().isOk());
    addExpense(account, "100", "Unsaved", day(30));

    auto copy = base::testing::testHome() / "copy.sqlite";
    ASSERT_TRUE(store->copySnapshot(copy, data::Overwrite::No).isOk());
    EXPECT_EQ(plainQuery(copy, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(plainQuery(copy, "SELECT count(*) FROM Expense WHERE category = 'Saved'"), "20");
    EXPECT_EQ(plainQuery(copy, "SELECT count(*) FROM Expense WHERE category = 'Unsaved'"), "0");
    EXPECT_FALSE(std::filesystem::exists(copy.string() + "-wal"));

    // An existing file is kept unless overwriting is asked for.
    ASSERT_TRUE(context->save().isOk());
    std::string before = readFile(copy);
    EXPECT_FALSE(store->copySnapshot(copy, data::Overwrite::No).isOk());
    EXPECT_EQ(readFile(copy), before);
    ASSERT_TRUE(store->copySnapshot(copy, data::Overwrite::Yes).isOk());
    EXPECT_EQ(plainQuery(copy, "SELECT count(*) FROM Expense"), "21");

    // The copy opens as a store of its own.
    base::Status error;
    auto copied = data::Store::open(copy, model, error);
    ASSERT_TRUE(copied) << error.message();
}

TEST_F(Store, SnapshotWhileAnotherThreadWrites)
{
    // The writer saves batches of 10 rows of amount 1, each with its batch number, and keeps the
    // next batch unsaved for a while. Every copy must hold whole saved batches only.
    auto account = addAccount("Home");
    ASSERT_TRUE(context->save().isOk());
    std::atomic<bool> stop = false;
    std::atomic<int> savedBatches = 0;
    std::thread writer([&] {
        for (int batch = 0; !stop; ++batch) {
            context->performAndWait([&] {
                for (int i = 0; i < 10; ++i)
                    addExpense(account, "1", "Batch " + std::to_string(batch), day(batch));
            });
            std::this_thread::yield();
            ASSERT_TRUE(context->save().isOk());
            ++savedBatches;
        }
    });
    for (int i = 0; i < 15; ++i) {
        int before = savedBatches;
        auto copy = base::testing::testHome() / ("copy" + std::to_string(i) + ".sqlite");
        auto status = store->copySnapshot(copy, data::Overwrite::No);
        int after = savedBatches;
        ASSERT_TRUE(status.isOk()) << status.message();
        EXPECT_EQ(plainQuery(copy, "PRAGMA integrity_check"), "ok");
        int rows = std::stoi(plainQuery(copy, "SELECT count(*) FROM Expense"));
        EXPECT_EQ(rows % 10, 0) << rows;
        EXPECT_GE(rows / 10, before);
        EXPECT_LE(rows / 10, after + 1); // a save may land between the copy and the counter
        EXPECT_EQ(plainQuery(copy, "SELECT count(DISTINCT category) * 10 = count(*) FROM Expense"), "1");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    writer.join();
    EXPECT_GT(savedBatches.load(), 0);
}

} // namespace
