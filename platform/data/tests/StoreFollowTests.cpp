#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/data/tests/TestModel.h"

namespace follow_tests {

using data::FetchRequest;
using data::testing::day;
using data::testing::StoreTest;
using Kind = base::Status::Kind;

std::filesystem::path suffixed(const std::filesystem::path& path, const char* suffix)
{
    return path.string() + suffix;
}

std::string bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "Mine, Theirs": the account names a plain SQLite reader finds in the file at `path` (with the
// log beside it, as SQLite replays it), in key order; "!" and SQLite's words when it cannot read
// them, and "damaged" when the file fails its integrity check.
std::string accountsIn(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string failure = std::string("! ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return failure;
    }
    std::string text;
    sqlite3_stmt* statement = nullptr;
    auto query = [&](const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK; };
    if (query("PRAGMA integrity_check") && sqlite3_step(statement) == SQLITE_ROW
        && std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) != "ok")
        text = "damaged";
    sqlite3_finalize(statement);
    if (text.empty() && query("SELECT name FROM Account ORDER BY _id")) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            text += (text.empty() ? "" : ", ")
                + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    } else if (text.empty()) {
        text = std::string("! ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
}

// The store's files as a process killed now leaves them, copied into `folder` (the main file, its
// log and its shared memory, those that are there): what a start after a crash would open.
std::filesystem::path copyAsOnDisk(const std::filesystem::path& store, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const auto copy = folder / store.filename();
    for (const char* suffix : { "", "-wal", "-shm" }) {
        if (std::filesystem::exists(suffixed(store, suffix)))
            std::filesystem::copy_file(suffixed(store, suffix), suffixed(copy, suffix));
    }
    return copy;
}

class StoreFollow : public StoreTest {
protected:
    // Adds an account of that name and saves it; the save must succeed.
    void saveAccount(const std::string& name)
    {
        ASSERT_TRUE(addAccount(name));
        auto saved = context->save();
        ASSERT_TRUE(saved.isOk()) << saved.message();
    }

    std::string accountsShown()
    {
        std::string shown = render(fetch(FetchRequest("Account")));
        for (auto at = shown.find("; "); at != std::string::npos; at = shown.find("; "))
            shown.replace(at, 2, ", ");
        return shown;
    }

    // Another program's store of the same kind, holding one account of that name, closed, in a
    // folder of its own: a file to rename over the store.
    std::filesystem::path anotherStore(const std::string& account)
    {
        const auto folder = base::testing::testHome() / ("other-" + account);
        std::filesystem::create_directories(folder);
        const auto file = folder / "Test.sqlite";
        base::Status error;
        auto other = data::Store::open(file, model, error);
        EXPECT_TRUE(other) << error.message();
        if (!other)
            return file;
        auto otherContext = data::Context::make(other);
        auto row = otherContext->insertNewObject("Account");
        row->setValue("name", account);
        EXPECT_TRUE(otherContext->save().isOk());
        otherContext.reset();
        EXPECT_TRUE(other->close().isOk());
        return file;
    }

    // Renames `file` over the store's path, as a sync tool or a restore from a copy does.
    void renameOver(const std::filesystem::path& file)
    {
        std::filesystem::rename(file, path());
        std::filesystem::remove(suffixed(file, "-closed"));
    }
};

// Used to go wrong: another program renamed a store file over the open store, and the store went
// on writing the old, unlinked file; its saves were reported done and were lost at the quit. The
// store takes the new file up: the write that met it is refused (its kind says so), nothing goes to
// the old file, the old file's log is never replayed into the new one, the rows shown are the new
// file's, and the next save goes into the file at the path once.
TEST_F(StoreFollow, AFileRenamedOverTheStoreIsTakenUpAndTheWriteThatMetItIsRefused)
{
    saveAccount("Mine");
    EXPECT_EQ(std::filesystem::file_size(suffixed(path(), "-wal")), 0u) << "the save was left in the log";

    // Replaced while nothing was being written: the next write meets it. The context's lock keeps
    // the folder watcher from following first.
    context->performAndWait([&] {
        renameOver(anotherStore("Theirs"));
        auto copied = store->copySnapshot(base::testing::testHome() / "copy.sqlite", data::Overwrite::No);
        EXPECT_EQ(copied.kind(), Kind::Replaced) << "a copy is never made from a file the store does not have open";

        base::Status error;
        EXPECT_FALSE(context->insertNewObject("Account", error));
        EXPECT_EQ(error.kind(), Kind::Replaced) << error.message();
    });
    EXPECT_FALSE(context->hasChanges());
    context->rollback(); // as a failed unit of work does
    EXPECT_EQ(store->fileGeneration(), 1u);
    EXPECT_TRUE(store->wasCheckedOnOpen());
    EXPECT_TRUE(context->noticeChangesElsewhere()) << "whoever follows the store hears of the new file";
    EXPECT_EQ(accountsShown(), "Theirs");
    saveAccount("Later");
    EXPECT_EQ(accountsIn(path()), "Theirs, Later");
    EXPECT_TRUE(store->copySnapshot(base::testing::testHome() / "copy.sqlite", data::Overwrite::No).isOk());
    EXPECT_EQ(accountsIn(base::testing::testHome() / "copy.sqlite"), "Theirs, Later");

    // Replaced while a change was being written: the commit is refused and rolled back.
    ASSERT_TRUE(addAccount("Pending"));
    renameOver(anotherStore("Newest"));
    auto saved = context->save();
    EXPECT_EQ(saved.kind(), Kind::Replaced) << saved.message();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(store->fileGeneration(), 2u);
    EXPECT_EQ(accountsShown(), "Newest");
    for (const auto& entry : std::filesystem::directory_iterator(base::testing::testHome())) {
        if (entry.is_regular_file())
            EXPECT_EQ(bytesOf(entry.path()).find("Pending"), std::string::npos)
                << entry.path() << ": the refused change went into the old file's log";
    }
    saveAccount("Last");

    ASSERT_TRUE(closeStore().isOk());
    EXPECT_EQ(accountsIn(path()), "Newest, Last") << "the old files' logs were never replayed into the new file";
}

// A file that cannot be opened as a store, put at the path, leaves the store showing its data as
// it was and refusing every write, and nothing is written at the path: not into that file, and no
// log beside it. A store put back there is taken up again.
TEST_F(StoreFollow, WhatCannotBeOpenedAtThePathIsLeftAloneAndEveryWriteRefused)
{
    saveAccount("Mine");
    const std::string notAStore(8192, 'x');
    const auto garbage = base::testing::testHome() / "garbage";
    std::ofstream(garbage, std::ios::binary) << notAStore;
    renameOver(garbage);

    for (int attempt = 0; attempt < 2; ++attempt) {
        base::Status error;
        EXPECT_FALSE(context->insertNewObject("Account", error));
        EXPECT_EQ(error.kind(), Kind::Displaced) << error.message();
        context->rollback();
    }
    EXPECT_EQ(store->displaced().kind(), Kind::Displaced);
    EXPECT_EQ(accountsShown(), "Mine");
    EXPECT_EQ(checkpointStore().kind(), Kind::Displaced);
    EXPECT_EQ(bytesOf(path()), notAStore);
    EXPECT_FALSE(std::filesystem::exists(suffixed(path(), "-wal")));

    context->performAndWait([&] { // the folder watcher does not follow first
        renameOver(anotherStore("Theirs"));
        EXPECT_EQ(context->followStoreFiles().kind(), Kind::Replaced);
    });
    EXPECT_TRUE(store->displaced().isOk());
    saveAccount("Later");
    ASSERT_TRUE(closeStore().isOk());
    EXPECT_EQ(accountsIn(path()), "Theirs, Later");
}

// Used to go wrong: another program removed the store's log (a sync tool taking it for a temporary
// file); the saves made before and after lived only in the removed file, and a crash lost them
// all. The store folds the log it still holds into the file at its next write or look, and goes on
// with a new log at the path: the files as a crash leaves them hold every save, once.
TEST_F(StoreFollow, ALogAnotherProgramRemovedIsFoldedInAndACrashLosesNoSave)
{
    struct Case {
        const char* removed;
        std::vector<const char*> suffixes;
        bool saveAfter; // a save after the removal (else: the look of the outside-change check)
    };
    const Case cases[] = {
        { "the log and its shared memory, then a save", { "-wal", "-shm" }, true },
        { "the log and its shared memory, then a look", { "-wal", "-shm" }, false },
        { "the log alone, then a save", { "-wal" }, true },
        { "the shared memory alone, then a save", { "-shm" }, true },
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        ++round;
        const std::string before = "Before" + std::to_string(round);
        saveAccount(before);
        for (const char* suffix : c.suffixes)
            ASSERT_TRUE(std::filesystem::remove(suffixed(path(), suffix)));
        std::string expected = accountsShown();
        if (c.saveAfter) {
            const std::string after = "After" + std::to_string(round);
            saveAccount(after);
        } else {
            EXPECT_FALSE(context->noticeChangesElsewhere());
        }
        expected = accountsShown();
        EXPECT_EQ(expected.find(before) != std::string::npos, true);
        EXPECT_TRUE(std::filesystem::exists(suffixed(path(), "-wal"))) << "a new log is at the path";
        const auto crashed = copyAsOnDisk(path(), base::testing::testHome() / ("crash" + std::to_string(round)));
        EXPECT_EQ(accountsIn(crashed), expected);
    }
    ASSERT_TRUE(closeStore().isOk());
    EXPECT_EQ(accountsIn(path()), "Before1, After1, Before2, Before3, After3, Before4, After4");
}

} // namespace follow_tests
