#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/SetAside.h"
#include "platform/data/detail/WriteAheadLog.h"
#include "platform/data/tests/TestModel.h"

namespace {

using data::FetchRequest;
using data::testing::day;
using data::testing::StoreTest;

std::string wholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeWhole(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix)
{
    return path.string() + suffix;
}

// The files set aside beside `store`.
std::vector<std::filesystem::path> setAsideBeside(const std::filesystem::path& store)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path())) {
        if (entry.path().filename().string().starts_with(store.filename().string() + "-wal.set-aside-"))
            found.push_back(entry.path());
    }
    return found;
}

// The logs these tests judge are what a process killed between a commit and its fold leaves: the
// store folds nothing after its commits.
class StoreLog : public StoreTest {
protected:
    StoreLog() { foldsCommits = false; }

    // Adds `count` expenses of the category to a new account of the name, saved.
    void addRows(const std::string& account, const std::string& category, int count)
    {
        auto owner = addAccount(account);
        for (int i = 0; i < count; ++i)
            addExpense(owner, "1", category, day(i));
        ASSERT_TRUE(context->save().isOk());
    }

    // "A 100": the categories of the store's expenses with their counts.
    std::string rows()
    {
        std::map<std::string, int> counts;
        for (const auto& row : fetch(FetchRequest("Expense")))
            ++counts[row->text("category")];
        std::string text;
        for (const auto& [category, count] : counts)
            text += (text.empty() ? "" : ", ") + category + " " + std::to_string(count);
        return text;
    }

    // The log of another copy of the store: a store of the same model in a folder of its own,
    // holding `count` rows of category "B", copied while it is open (so its rows are in its log).
    // Answers the log's bytes and those of its shared memory.
    std::pair<std::string, std::string> otherCopysLog(int count)
    {
        const auto folder = base::testing::testHome() / "other";
        std::filesystem::create_directories(folder);
        base::Status error;
        auto other = data::Store::open(folder / "Test.sqlite", model, error);
        if (!other) {
            ADD_FAILURE() << "the other copy could not be opened: " << error.message();
            return {};
        }
        other->setFoldsCommitsForTesting(false);
        auto otherContext = data::Context::make(other);
        auto account = otherContext->insertNewObject("Account");
        account->setValue("name", "Other");
        for (int i = 0; i < count; ++i) {
            auto expense = otherContext->insertNewObject("Expense");
            expense->setValue("category", "B");
            expense->setValue("date", day(i));
            expense->setValue("account", account);
        }
        EXPECT_TRUE(otherContext->save().isOk());
        auto log = wholeFile(folder / "Test.sqlite-wal");
        auto memory = wholeFile(folder / "Test.sqlite-shm");
        EXPECT_GT(log.size(), 32u);
        return { log, memory };
    }

    void closeCleanly()
    {
        context.reset();
        store.reset();
        ASSERT_TRUE(std::filesystem::exists(withSuffix(path(), "-closed")));
        ASSERT_FALSE(std::filesystem::exists(withSuffix(path(), "-wal")));
    }

    // The store's files as a process killed now would leave them: the main file, its log and the
    // record of the log's salts.
    struct Files {
        std::string store;
        std::string log;
        std::string record;
    };
    Files filesNow() const
    {
        return { wholeFile(path()), wholeFile(withSuffix(path(), "-wal")),
            wholeFile(withSuffix(path(), "-wal-salts")) };
    }
    // Closes the store and puts `files` in its place, with no shared memory, no file set aside
    // and no marker of a clean close (an empty record: none).
    void putInPlace(const Files& files)
    {
        context.reset();
        store.reset();
        for (const char* suffix : { "-closed", "-shm", "-wal-salts" })
            std::filesystem::remove(withSuffix(path(), suffix));
        for (const auto& aside : setAsideBeside(path()))
            std::filesystem::remove(aside);
        writeWhole(path(), files.store);
        writeWhole(withSuffix(path(), "-wal"), files.log);
        if (!files.record.empty())
            writeWhole(withSuffix(path(), "-wal-salts"), files.record);
    }
};

// The first salt of a log's header, or of a record's text.
std::uint32_t firstSaltOfLog(const std::string& log)
{
    std::uint32_t salt = 0;
    for (int i = 16; i < 20 && log.size() >= 32; ++i)
        salt = salt << 8 | static_cast<unsigned char>(log[i]);
    return salt;
}
std::uint32_t firstSaltOfRecord(const std::string& record)
{
    return static_cast<std::uint32_t>(std::stoul(record));
}

// Used to go wrong: a log of another copy put beside a store that was closed cleanly was replayed
// into it without a word: the store showed the other copy's rows, and its own were lost for good
// at the next checkpoint. A clean close leaves no log, so such a log is set aside unread, whether
// its shared memory came along or not, and the store opens as it was closed.
TEST_F(StoreLog, AnotherCopysLogBesideACleanlyClosedStoreIsSetAsideUnread)
{
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 100));
    const auto [log, memory] = otherCopysLog(150);
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    for (bool withMemory : { false, true }) {
        SCOPED_TRACE(withMemory ? "with the log's shared memory" : "with the log alone");
        writeWhole(withSuffix(path(), "-wal"), log);
        if (withMemory)
            writeWhole(withSuffix(path(), "-shm"), memory);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(rows(), "A 100");
        ASSERT_TRUE(store->setAsideLog());
        EXPECT_NE(store->setAsideLog()->reason.find("closed cleanly"), std::string::npos)
            << store->setAsideLog()->reason;
        auto aside = setAsideBeside(path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store->setAsideLog()->file, aside.front());
        EXPECT_TRUE(wholeFile(aside.front()) == log) << "the log is kept as it was, for whoever wants it";
        std::filesystem::remove(aside.front());
        ASSERT_NO_FATAL_FAILURE(closeCleanly());
        ASSERT_NO_FATAL_FAILURE(open()); // and the rows stay the store's own after its log was folded in and closed
        EXPECT_EQ(rows(), "A 100");
        EXPECT_FALSE(store->setAsideLog());
        ASSERT_NO_FATAL_FAILURE(closeCleanly());
    }
}

// Logs set aside used to pile up without bound. Only the newest few stay, and the store names the
// ones that went, for whoever tells the user.
TEST_F(StoreLog, LogsSetAsideAreBoundedAndTheOnesThatGoAreNamed)
{
    addRows("Home", "A", 10);
    const auto [log, memory] = otherCopysLog(20);
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    std::vector<std::filesystem::path> told;
    for (std::size_t i = 0; i <= base::SetAside::kKeptFiles; ++i) {
        writeWhole(withSuffix(path(), "-wal"), log);
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(store->setAsideLog()) << i;
        told.push_back(store->setAsideLog()->file);
        const auto& removed = store->setAsideLog()->removed;
        if (i < base::SetAside::kKeptFiles)
            EXPECT_TRUE(removed.empty()) << i;
        else
            EXPECT_EQ(removed, std::vector<std::filesystem::path> { told.front() });
        ASSERT_NO_FATAL_FAILURE(closeCleanly());
    }
    EXPECT_EQ(setAsideBeside(path()).size(), base::SetAside::kKeptFiles);
    EXPECT_FALSE(std::filesystem::exists(told.front()));
}

// Without the marker of a clean close (after a crash) a log is replayed only when it can follow
// from the store as it is. The store's own log after a crash is replayed, also after a checkpoint
// copied part of it back; an older log of the store, or one of pages of another size, is set
// aside and the store opens as it is. A log in use by a store this process holds open is never
// touched.
TEST_F(StoreLog, WithoutAMarkerALogIsReplayedOnlyWhenItFollowsFromTheStore)
{
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 40));
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(addRows("Work", "C", 10));
    // The store as a killed process leaves it: its log holds the 10 rows of "C", and the record
    // beside it the salts of that log.
    const auto killedStore = wholeFile(path());
    const auto killedLog = wholeFile(withSuffix(path(), "-wal"));
    const auto killedRecord = wholeFile(withSuffix(path(), "-wal-salts"));
    ASSERT_FALSE(killedRecord.empty());
    // Then, in a copy, part of the log goes back into the file (a checkpoint that a reader kept
    // from restarting the log), and more rows follow in the log.
    const auto copy = base::testing::testHome() / "partial" / "Test.sqlite";
    std::filesystem::create_directories(copy.parent_path());
    writeWhole(copy, killedStore);
    writeWhole(withSuffix(copy, "-wal"), killedLog);
    std::string partialStore, partialLog;
    {
        struct Connection {
            sqlite3* db = nullptr;
            ~Connection() { sqlite3_close(db); }
            int run(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
        } writer, reader;
        ASSERT_EQ(sqlite3_open(copy.c_str(), &writer.db), SQLITE_OK);
        ASSERT_EQ(sqlite3_open(copy.c_str(), &reader.db), SQLITE_OK);
        ASSERT_EQ(writer.run("SELECT count(*) FROM Expense"), SQLITE_OK);
        ASSERT_EQ(reader.run("BEGIN; SELECT count(*) FROM Expense"), SQLITE_OK);
        int logged = 0, copied = 0;
        ASSERT_EQ(
            sqlite3_wal_checkpoint_v2(writer.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied), SQLITE_OK);
        ASSERT_GT(copied, 0);
        ASSERT_EQ(writer.run("INSERT INTO Expense (category, date) SELECT 'D', date FROM Expense WHERE category = 'C' "
                             "LIMIT 5"),
            SQLITE_OK);
        partialStore = wholeFile(copy);
        partialLog = wholeFile(withSuffix(copy, "-wal"));
        reader.run("COMMIT");
    }
    EXPECT_TRUE(partialStore != killedStore) << "the checkpoint copied nothing back";
    EXPECT_TRUE(partialLog.substr(0, 32) == killedLog.substr(0, 32)) << "the log was restarted";
    // A later session that grows the file: the header it closes with is newer than any the
    // killed log holds. (One that leaves the header as it was cannot be told from the log's
    // start: see detail/WriteAheadLog.h.)
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(addRows("Bank", "E", 300));
    ASSERT_NO_FATAL_FAILURE(closeCleanly());

    struct Case {
        const char* name;
        std::function<void()> put; // puts the files in place, with no marker
        const char* rows; // what the store holds after the open
        bool setAside;
    };
    const auto current = wholeFile(path());
    const Case cases[] = {
        { "the store's own log after a crash",
            [&] {
                writeWhole(path(), killedStore);
                writeWhole(withSuffix(path(), "-wal"), killedLog);
                writeWhole(withSuffix(path(), "-wal-salts"), killedRecord);
            },
            "A 40, C 10", false },
        { "the store's own log, part of it copied back",
            [&] {
                writeWhole(path(), partialStore);
                writeWhole(withSuffix(path(), "-wal"), partialLog);
                writeWhole(withSuffix(path(), "-wal-salts"), killedRecord);
            },
            "A 40, C 10, D 5", false },
        { "an older log of the store, from before it grew",
            [&] {
                writeWhole(path(), current);
                writeWhole(withSuffix(path(), "-wal"), killedLog);
            },
            "A 40, C 10, E 300", true },
        { "a log of pages of another size",
            [&] {
                writeWhole(path(), current);
                const auto other = base::testing::testHome() / "small-pages.sqlite";
                sqlite3* db = nullptr;
                sqlite3_open(other.c_str(), &db);
                sqlite3_exec(db,
                    "PRAGMA page_size = 1024; PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                    "CREATE TABLE Expense (category TEXT); INSERT INTO Expense VALUES ('B')",
                    nullptr, nullptr, nullptr);
                writeWhole(withSuffix(path(), "-wal"), wholeFile(withSuffix(other, "-wal")));
                sqlite3_close(db);
            },
            "A 40, C 10, E 300", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context.reset();
        store.reset();
        for (const char* suffix : { "-closed", "-shm" })
            std::filesystem::remove(withSuffix(path(), suffix));
        for (const auto& aside : setAsideBeside(path()))
            std::filesystem::remove(aside);
        c.put();
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(bool(store->setAsideLog()), c.setAside);
        EXPECT_EQ(setAsideBeside(path()).size(), c.setAside ? 1u : 0u);
        if (store->setAsideLog()) {
            EXPECT_FALSE(store->setAsideLog()->reason.empty());
        }
    }

    // A second store of the same file in this process finds the first one's log live, with a
    // marker that would call it foreign, and leaves it alone.
    ASSERT_NO_FATAL_FAILURE(addRows("Second", "F", 2));
    struct stat info { };
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    auto nanoseconds
        = [](const timespec& time) { return std::to_string(std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec); };
    writeWhole(withSuffix(path(), "-closed"),
        std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " "
            + nanoseconds(info.st_mtim) + " " + nanoseconds(info.st_ctim) + "\n");
    base::Status error;
    auto second = data::Store::open(path(), model, error);
    ASSERT_TRUE(second) << error.message();
    EXPECT_FALSE(second->setAsideLog());
    EXPECT_TRUE(std::filesystem::exists(withSuffix(path(), "-wal")));
}

// Used to go wrong: after a kill, or once the marker was invalid because the file was touched or
// copied, another copy's log (one that follows from the store, as a copy's does) was replayed
// over the store: 100 rows gone, 150 others in, nothing said. The salts of the log the store last
// wrote are recorded beside it; a log with other salts is set aside and told. The store's own log
// is replayed whatever crash left it: after a kill, after a restart of the log whose salts were
// not recorded yet, and at the first commit of a session (which changes nothing); so is a log
// beside a store that has no record yet (one of an earlier version).
TEST_F(StoreLog, ALogWhoseSaltsAreNotTheLastRecordedIsSetAside)
{
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 100));
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    const std::string closedMarker = wholeFile(withSuffix(path(), "-closed"));
    // A copy of the closed store goes its own way in another folder: its log holds its 150 rows.
    const auto copy = base::testing::testHome() / "copy" / "Test.sqlite";
    std::filesystem::create_directories(copy.parent_path());
    writeWhole(copy, wholeFile(path()));
    std::string copysLog;
    {
        base::Status error;
        auto other = data::Store::open(copy, model, error);
        ASSERT_TRUE(other) << error.message();
        other->setFoldsCommitsForTesting(false);
        auto otherContext = data::Context::make(other);
        auto account = otherContext->insertNewObject("Account");
        for (int i = 0; i < 150; ++i) {
            auto expense = otherContext->insertNewObject("Expense");
            expense->setValue("category", "B");
            expense->setValue("date", day(i));
            expense->setValue("account", account);
        }
        ASSERT_TRUE(otherContext->save().isOk());
        copysLog = wholeFile(withSuffix(copy, "-wal"));
    }
    // The store opened again: the first commit of the session, killed before its salts were
    // recorded (the record is the last session's).
    const auto lastSessionsRecord = wholeFile(withSuffix(path(), "-wal-salts"));
    ASSERT_NO_FATAL_FAILURE(open());
    auto sessionStart = filesNow();
    ASSERT_GT(sessionStart.log.size(), 32u) << "the session starts its log with a commit";
    ASSERT_NE(sessionStart.record, lastSessionsRecord);
    sessionStart.record = lastSessionsRecord;
    // Ten rows of its own in its log, then killed.
    ASSERT_NO_FATAL_FAILURE(addRows("Work", "C", 10));
    const auto killed = filesNow();
    // Its log restarted after a checkpoint, and killed before the new salts were recorded.
    ASSERT_TRUE(checkpointStore().isOk());
    const auto recordBeforeTheRestart = wholeFile(withSuffix(path(), "-wal-salts"));
    ASSERT_NO_FATAL_FAILURE(addRows("Bank", "D", 5));
    auto restarted = filesNow();
    ASSERT_EQ(firstSaltOfLog(restarted.log), firstSaltOfRecord(recordBeforeTheRestart) + 1);
    restarted.record = recordBeforeTheRestart;

    struct Case {
        const char* name;
        Files files;
        bool keepMarker; // the marker of the clean close stays, but the file was written since
        const char* rows; // what the store holds after the open
        bool setAside;
        bool asLastClosed = false; // the store says its file is as it last closed it
    };
    const Case cases[] = {
        { "another copy's log, beside the store touched since its clean close",
            { killed.store, copysLog, lastSessionsRecord }, true, "A 100", true, true },
        { "another copy's log, beside the store killed", { killed.store, copysLog, killed.record }, false, "A 100",
            true, false },
        { "the store's own log, killed", killed, false, "A 100, C 10", false },
        { "the store's own log, killed before a restart of it was recorded", restarted, false, "A 100, C 10, D 5",
            false },
        { "the first commit of a session, killed before its salts were recorded", sessionStart, false, "A 100", false },
        { "the store's own log with no record beside it", { killed.store, killed.log, "" }, false, "A 100, C 10",
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putInPlace(c.files);
        if (c.keepMarker)
            writeWhole(withSuffix(path(), "-closed"), closedMarker);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(bool(store->setAsideLog()), c.setAside);
        auto aside = setAsideBeside(path());
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
        if (c.setAside) {
            EXPECT_NE(store->setAsideLog()->reason.find("salts"), std::string::npos) << store->setAsideLog()->reason;
            EXPECT_TRUE(wholeFile(aside.front()) == c.files.log) << "the log is kept as it was";
            EXPECT_EQ(store->setAsideLog()->asLastClosed, c.asLastClosed)
                << "a killed store's own log went with the other one: the file is not as last saved";
        }
    }
}

// Used to go wrong: a session that replayed its crashed log went on writing in that log, so the
// record still named it after the clean close; a copy of that old log put back beside the store,
// once the marker no longer held (the file touched, the marker gone, the home copied), was
// replayed over the newer rows without a word. A session that replays a log folds it into the
// file and starts a log of new salts, and the record of a log folded in at a clean close admits
// no copy of it: such a log is set aside and told, whatever happened to the marker.
TEST_F(StoreLog, TheStoresOwnOlderLogIsNeverReplayedOverNewerRows)
{
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 11));
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(addRows("Work", "B", 33));
    const auto crashed = filesNow();
    // The next session replays the crashed log, then books rows of its own, a copy of its log
    // taken half-way (by a backup or sync tool), and it closes cleanly.
    ASSERT_NO_FATAL_FAILURE(putInPlace(crashed));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(rows(), "A 11, B 33");
    ASSERT_FALSE(store->setAsideLog());
    const auto afterReplay = wholeFile(withSuffix(path(), "-wal"));
    EXPECT_NE(firstSaltOfLog(afterReplay), firstSaltOfLog(crashed.log))
        << "the session after the replay writes on in the log it replayed";
    ASSERT_NO_FATAL_FAILURE(addRows("Bank", "C", 20));
    const auto lastSessionsLog = wholeFile(withSuffix(path(), "-wal"));
    ASSERT_NO_FATAL_FAILURE(addRows("Cash", "C", 24));
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    const auto closed = filesNow();
    const auto marker = wholeFile(withSuffix(path(), "-closed"));

    // What leaves the marker invalid while the store is as it was closed.
    auto touch = [&] {
        std::filesystem::last_write_time(path(), std::filesystem::last_write_time(path()) + std::chrono::seconds(5));
    };
    auto removeMarker = [&] { std::filesystem::remove(withSuffix(path(), "-closed")); };
    // A copy of every file to a new place that keeps their times: new inodes.
    auto copyHome = [&] {
        for (const auto& entry : std::vector(std::filesystem::directory_iterator(path().parent_path()), {})) {
            if (!entry.is_regular_file())
                continue;
            const auto time = std::filesystem::last_write_time(entry.path());
            const auto content = wholeFile(entry.path());
            std::filesystem::remove(entry.path());
            writeWhole(entry.path(), content);
            std::filesystem::last_write_time(entry.path(), time);
        }
    };
    struct Case {
        const char* name;
        const std::string& log;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "the log replayed after the crash, the store touched", crashed.log, touch },
        { "the log replayed after the crash, the marker removed", crashed.log, removeMarker },
        { "the log replayed after the crash, the home copied", crashed.log, copyHome },
        { "the last session's log copied while open, the store touched", lastSessionsLog, touch },
        { "the last session's log copied while open, the marker removed", lastSessionsLog, removeMarker },
        { "the last session's log copied while open, the home copied", lastSessionsLog, copyHome },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(putInPlace(closed));
        writeWhole(withSuffix(path(), "-closed"), marker);
        writeWhole(withSuffix(path(), "-wal"), c.log);
        c.change();
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(rows(), "A 11, B 33, C 44");
        ASSERT_TRUE(store->setAsideLog());
        EXPECT_NE(store->setAsideLog()->reason.find("salts"), std::string::npos) << store->setAsideLog()->reason;
        EXPECT_TRUE(store->setAsideLog()->asLastClosed) << "the store is as it was closed";
        auto aside = setAsideBeside(path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(wholeFile(aside.front()) == c.log) << "the log is kept as it was";
    }
}

// A close that cannot checkpoint (unsaved changes are pending, as when the last save failed) still
// has its log folded into the file by SQLite as the last connection closes. The record must then
// say the log was folded in: a copy of that log taken half-way through the session (by a backup or
// sync tool), put back beside the file once the marker no longer holds, has the log's own salts and
// follows from the file as far as the pages can tell (the session's later changes rewrote pages in
// place, never the header page), and replayed it would take the later changes back out of the
// file. It is set aside, and the file keeps every saved row.
TEST_F(StoreLog, ALogFoldedInByAClosingConnectionIsNeverReplayedAgain)
{
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 10));
    auto renameOne = [&](const char* to) {
        FetchRequest request("Expense");
        request.setPredicate(data::Predicate::format("category == 'A'"));
        auto rows = fetch(request);
        ASSERT_FALSE(rows.empty());
        rows.front()->setValue("category", std::string(to));
        ASSERT_TRUE(context->save().isOk());
    };
    ASSERT_NO_FATAL_FAILURE(renameOne("X"));
    const auto halfWay = wholeFile(withSuffix(path(), "-wal"));
    ASSERT_NO_FATAL_FAILURE(renameOne("Y"));
    ASSERT_EQ(rows(), "A 8, X 1, Y 1");
    // The close meets a change that was never saved.
    addExpense(addAccount("Unsaved"), "1", "Z", day(1));
    context->performAndWait([&] { EXPECT_FALSE(store->close().isOk()) << "the checkpoint was expected to fail"; });
    context.reset();
    store.reset();
    ASSERT_FALSE(std::filesystem::exists(withSuffix(path(), "-wal"))) << "the closing connection folded the log in";

    std::filesystem::remove(withSuffix(path(), "-closed"));
    writeWhole(withSuffix(path(), "-wal"), halfWay);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(rows(), "A 8, X 1, Y 1") << "a rename saved after the copy was taken back out";
    ASSERT_TRUE(store->setAsideLog());
    EXPECT_NE(store->setAsideLog()->reason.find("salts"), std::string::npos) << store->setAsideLog()->reason;
    EXPECT_TRUE(store->setAsideLog()->asLastClosed);
}

// Used to go wrong: a store copied in with its own log (from another home, whose session was
// killed, so all its rows were in the log) over a store that had closed cleanly was opened empty:
// the record left beside it called the log foreign, the log was set aside, and a new empty store
// was made in the file. A record speaks only of the file it was written against: the pair is
// judged by itself and opens with its rows.
TEST_F(StoreLog, AStoreCopiedInWithItsOwnLogOpensWithItsRows)
{
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 10));
    // Home B: a store of its own, its rows written and the app killed.
    const auto other = base::testing::testHome() / "other" / "Test.sqlite";
    std::filesystem::create_directories(other.parent_path());
    Files killedB;
    {
        base::Status error;
        auto storeB = data::Store::open(other, model, error);
        ASSERT_TRUE(storeB) << error.message();
        storeB->setFoldsCommitsForTesting(false);
        auto contextB = data::Context::make(storeB);
        auto account = contextB->insertNewObject("Account");
        for (int i = 0; i < 20; ++i) {
            auto expense = contextB->insertNewObject("Expense");
            expense->setValue("category", "B");
            expense->setValue("date", day(i));
            expense->setValue("account", account);
        }
        ASSERT_TRUE(contextB->save().isOk());
        killedB = { wholeFile(other), wholeFile(withSuffix(other, "-wal")), "" };
    }
    // Home A closed cleanly: its marker and its record stay when B's pair is copied over it.
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    ASSERT_TRUE(std::filesystem::exists(withSuffix(path(), "-wal-salts")));
    writeWhole(path(), killedB.store);
    writeWhole(withSuffix(path(), "-wal"), killedB.log);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(rows(), "B 20");
    EXPECT_FALSE(store->setAsideLog());
    EXPECT_TRUE(setAsideBeside(path()).empty());
    ASSERT_NO_FATAL_FAILURE(closeCleanly());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(rows(), "B 20") << "after the close";
}

// A log with changes that cannot be judged, or that is not the store's beside a file that holds
// no store without it, is never dropped and never gets a new empty store made in its place: the
// open fails, says why, and leaves every file as it was. (SQLite would delete a log that has no
// store file beside it, and make a new store in the file.)
TEST_F(StoreLog, ALogThatCannotBeJudgedOrLeavesNoStoreIsRefusedWithTheFilesLeft)
{
    // A new store killed after its first rows: the file holds only SQLite's header, the rows and
    // the tables are in the log, and the record names that log and file.
    const auto fresh = base::testing::testHome() / "fresh" / "Test.sqlite";
    std::filesystem::create_directories(fresh.parent_path());
    Files killedFresh;
    {
        base::Status error;
        auto freshStore = data::Store::open(fresh, model, error);
        ASSERT_TRUE(freshStore) << error.message();
        freshStore->setFoldsCommitsForTesting(false);
        auto freshContext = data::Context::make(freshStore);
        auto account = freshContext->insertNewObject("Account");
        account->setValue("name", "Fresh");
        ASSERT_TRUE(freshContext->save().isOk());
        killedFresh
            = { wholeFile(fresh), wholeFile(withSuffix(fresh, "-wal")), wholeFile(withSuffix(fresh, "-wal-salts")) };
    }
    ASSERT_FALSE(killedFresh.record.empty());
    const auto [copysLog, memory] = otherCopysLog(5);
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 10));
    const auto killed = filesNow();

    struct Case {
        const char* name;
        std::optional<std::string> store; // nothing: no store file
        const std::string& log;
        std::string record;
        const char* reason; // a piece of the error
    };
    const Case cases[] = {
        { "the store's log without its store file", std::nullopt, killed.log, killed.record, "there is no store file" },
        { "a log beside a file that is not a database", std::string(8192, 'x'), killed.log, "", "no database header" },
        { "another copy's log beside a new store's file, which holds only a header", killedFresh.store, copysLog,
            killedFresh.record, "holds no store without it" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context.reset();
        store.reset();
        for (const char* suffix : { "", "-wal", "-shm", "-closed", "-wal-salts" })
            std::filesystem::remove(withSuffix(path(), suffix));
        if (c.store)
            writeWhole(path(), *c.store);
        writeWhole(withSuffix(path(), "-wal"), c.log);
        if (!c.record.empty())
            writeWhole(withSuffix(path(), "-wal-salts"), c.record);
        base::Status error;
        EXPECT_FALSE(data::Store::open(path(), model, error)) << "the files were opened as a store";
        EXPECT_NE(error.message().find(c.reason), std::string::npos) << error.message();
        EXPECT_NE(error.message().find("left as they are"), std::string::npos) << error.message();
        EXPECT_TRUE(wholeFile(withSuffix(path(), "-wal")) == c.log) << "the log is kept as it was";
        if (c.store)
            EXPECT_TRUE(wholeFile(path()) == *c.store) << "the store file is kept as it was";
        else
            EXPECT_FALSE(std::filesystem::exists(path())) << "a store file was made";
        EXPECT_TRUE(setAsideBeside(path()).empty());
    }
}

// Whether another process sees a lock on the store's lock bytes, as SQLite's connections of this
// process hold them for as long as they are open.
bool lockedForOtherProcesses(const std::filesystem::path& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000;
        lock.l_len = 512 + 2;
        const bool locked = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::_exit(locked ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Used to go wrong: the record of the log read the store file's header through a descriptor of
// its own after each commit; closing it dropped every lock SQLite held on the file, so another
// program took the store as nobody's and the totals the app had just saved read as never written.
// The record reads the header through SQLite's own descriptor while the store is open.
TEST_F(StoreLog, RecordingTheLogKeepsTheLocksSQLiteHoldsOnTheFile)
{
    ASSERT_NO_FATAL_FAILURE(addRows("Home", "A", 1));
    ASSERT_TRUE(lockedForOtherProcesses(path()))
        << "the open store's file shows no lock: opening it dropped the locks SQLite holds on it";
    ASSERT_NO_FATAL_FAILURE(addRows("Work", "B", 1));
    EXPECT_TRUE(lockedForOtherProcesses(path())) << "a commit dropped the locks SQLite holds on the store file";
    ASSERT_TRUE(checkpointStore().isOk());
    EXPECT_TRUE(lockedForOtherProcesses(path())) << "a checkpoint dropped the locks SQLite holds on the store file";
    EXPECT_FALSE(wholeFile(withSuffix(path(), "-wal-salts")).empty());
}

// What a log's frames and headers tell of whether it follows from the store, each rule on a case
// that it alone decides (the salts and the marker say nothing here: the log is read as it is).
// - The header's age: a log of the store from before the store went on holds a header page older
//   than the store's, and does not follow from it.
// - After one of its commits: a checkpoint copied the log back up to a commit, a reader kept the
//   log from restarting, and a later commit lowered a number of the header (the schema version);
//   the store is exactly the log's state after that commit, so the log follows from it although
//   its latest header is "older".
TEST(StoreLogReading, TheHeadersAgeAndTheStateAfterACommitDecide)
{
    struct Sql {
        sqlite3* db = nullptr;
        ~Sql() { sqlite3_close(db); }
        void run(const char* sql)
        {
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
        }
    };
    const auto folder = base::testing::testHome() / "logs";
    std::filesystem::create_directories(folder);
    const auto path = folder / "plain.sqlite";
    const auto log = withSuffix(path, "-wal");
    // Files as a process killed now would leave them.
    auto keep = [&](const char* name) {
        writeWhole(folder / (std::string(name) + ".sqlite"), wholeFile(path));
        writeWhole(folder / (std::string(name) + ".sqlite-wal"), wholeFile(log));
    };
    {
        Sql writer;
        ASSERT_EQ(sqlite3_open(path.c_str(), &writer.db), SQLITE_OK);
        writer.run("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (x);"
                   "PRAGMA wal_checkpoint(TRUNCATE)");
        // An older log: one commit that writes the header page (a schema change does), kept with
        // the store as it then was; then the store goes on the same way.
        writer.run("BEGIN; CREATE TABLE u (y); INSERT INTO t VALUES ('older'); COMMIT");
        keep("older");
        writer.run("PRAGMA wal_checkpoint(TRUNCATE); BEGIN; CREATE TABLE v (z); INSERT INTO t VALUES ('newer'); "
                   "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)");
        keep("newer");
        // A commit that raises the schema version; a reader that holds its state, so that the log
        // cannot restart; a checkpoint that copies all of it back; and a commit that lowers the
        // version again.
        writer.run("BEGIN; INSERT INTO t VALUES ('first'); PRAGMA user_version = 2; COMMIT");
        Sql reader;
        ASSERT_EQ(sqlite3_open(path.c_str(), &reader.db), SQLITE_OK);
        reader.run("BEGIN; SELECT count(*) FROM t");
        int logged = 0, copied = 0;
        ASSERT_EQ(
            sqlite3_wal_checkpoint_v2(writer.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied), SQLITE_OK);
        ASSERT_GT(copied, 0);
        ASSERT_EQ(copied, logged);
        writer.run("BEGIN; INSERT INTO t VALUES ('second'); PRAGMA user_version = 1; COMMIT");
        keep("copied-back");
        reader.run("COMMIT");
    }
    // The newer store beside the older log.
    writeWhole(folder / "mixed.sqlite", wholeFile(folder / "newer.sqlite"));
    writeWhole(folder / "mixed.sqlite-wal", wholeFile(folder / "older.sqlite-wal"));

    using Verdict = data::detail::LogReading::Verdict;
    struct Case {
        const char* name;
        const char* files;
        Verdict verdict;
        const char* reason; // a piece of it, for Foreign
    };
    const Case cases[] = {
        { "a log with the store it was killed with", "older", Verdict::Fits, "" },
        { "an older log beside the store gone on", "mixed", Verdict::Foreign, "older than the store" },
        { "copied back up to a commit, a later one lowering the version", "copied-back", Verdict::Fits, "" },
    };
    for (const auto& c : cases) {
        const auto store = folder / (std::string(c.files) + ".sqlite");
        auto reading = data::detail::readLogBeside(store, withSuffix(store, "-wal"));
        EXPECT_GT(reading.commits, 0u) << c.name;
        EXPECT_EQ(reading.verdict, c.verdict) << c.name << ": " << reading.reason;
        EXPECT_NE(reading.reason.find(c.reason), std::string::npos) << c.name << ": " << reading.reason;
    }
}

} // namespace
