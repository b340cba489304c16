#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/data/testing/FlushRecorder.h"
#include "platform/data/tests/TestModel.h"

namespace fold_tests {

using data::FetchRequest;
using data::testing::StoreTest;
using Kind = base::Status::Kind;

std::filesystem::path suffixed(const std::filesystem::path& path, const char* suffix)
{
    return path.string() + suffix;
}

std::uintmax_t sizeOrZero(const std::filesystem::path& path)
{
    std::error_code code;
    auto size = std::filesystem::file_size(path, code);
    return code ? 0 : size;
}

// "Mine, Theirs": the account names in `file` read alone, as a program that finds it without its
// log would read it (a copy in a folder of its own); "!" and SQLite's words when it cannot be read.
std::string accountsInFileAlone(const std::filesystem::path& file)
{
    const auto folder = base::testing::testHome() / "alone";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(file, folder / "copy.sqlite");
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2((folder / "copy.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        text = std::string("! ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return text;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM Account ORDER BY _id", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            text += (text.empty() ? "" : ", ")
                + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    } else {
        text = std::string("! ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
}

// Another program in the middle of a read of the store: SQLite keeps every page it may read where
// it was, so the commits made after it began stay in the log until it finishes.
class OutsideReader {
public:
    explicit OutsideReader(const std::filesystem::path& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM Account", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~OutsideReader() { sqlite3_close(db_); }
    OutsideReader(const OutsideReader&) = delete;
    OutsideReader& operator=(const OutsideReader&) = delete;

    void finish() { EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }

private:
    sqlite3* db_ = nullptr;
};

// Waits, within a bound that holds on a loaded machine, for `done` to answer true.
bool waitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class StoreFold : public StoreTest {
protected:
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
        std::filesystem::remove(suffixed(file, "-closed"));
        return file;
    }

    // Moves the store file away from its path, as a sync tool does, and leaves a folder in its
    // place; answers where the file went.
    std::filesystem::path moveAwayLeavingAFolder()
    {
        const auto away = base::testing::testHome() / "away.sqlite";
        std::filesystem::rename(path(), away);
        std::filesystem::create_directory(path());
        return away;
    }

    // Whether the store has seen that its file is no longer at the path.
    bool isDisplaced()
    {
        bool displaced = false;
        context->performAndWait([&] { displaced = !store->displaced().isOk(); });
        return displaced;
    }
};

// Used to go wrong: each save stayed in the store's log until a checkpoint, so that another
// program that moved, renamed or removed the files in between separated it from the file. A save
// is in the file alone as soon as it is told; a reader of another program in the way keeps it in
// the log only until the store's next look after the reader is done.
TEST_F(StoreFold, ASaveIsInTheFileAloneOnceToldAndAReaderInTheWayOnlyDelaysThat)
{
    saveAccount("First");
    EXPECT_EQ(sizeOrZero(suffixed(path(), "-wal")), 0u) << "the save was left in the log";
    EXPECT_EQ(accountsInFileAlone(path()), "First");

    OutsideReader reader(path());
    saveAccount("Second");
    EXPECT_GT(sizeOrZero(suffixed(path(), "-wal")), 0u) << "the reader was expected to keep the save in the log";
    EXPECT_EQ(accountsInFileAlone(path()), "First");
    reader.finish();

    EXPECT_TRUE(context->followStoreFiles().isOk());
    EXPECT_EQ(accountsInFileAlone(path()), "First, Second") << "the look after the reader left the save in the log";
    EXPECT_EQ(sizeOrZero(suffixed(path(), "-wal")), 0u);
}

// Used to go wrong: the store noticed another program's change to its files only at its next
// write or at the app's next look, up to two seconds later, while another program could pair its
// log with a new file meanwhile. The store follows at once, with no call into it.
TEST_F(StoreFold, TheStoreFollowsItsFilesAtOnceWithoutACall)
{
    saveAccount("Mine");
    const auto theirs = anotherStore("Theirs");

    std::filesystem::rename(theirs, path());
    EXPECT_TRUE(waitFor([&] { return store->fileGeneration() == 1; })) << "the file renamed over was not taken up";
    saveAccount("Later");
    EXPECT_EQ(accountsShown(), "Theirs, Later") << "the save after the rename met the old file";

    const auto log = suffixed(path(), "-wal");
    std::filesystem::remove(log);
    std::filesystem::remove(suffixed(path(), "-shm"));
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(log); })) << "the removed log was not followed";

    const auto away = moveAwayLeavingAFolder();
    EXPECT_TRUE(waitFor([&] { return isDisplaced(); })) << "the file moved away was not seen";
    std::filesystem::remove(path());
    std::filesystem::rename(away, path());
    EXPECT_TRUE(waitFor([&] { return !isDisplaced(); })) << "the file put back was not seen";
}

// Used to go wrong: a store whose file another program moved away set its log aside, and its
// close let the log go without folding it, so that the saves in it were lost when the file was
// moved back. The saves go into the file the store holds, wherever it is: when the store sees the
// file go, and, when a reader of another program kept them from it then, at the close.
TEST_F(StoreFold, TheFileMovedAwayGetsTheSavesItsLogHeld)
{
    struct Case {
        const char* name;
        bool readerDoneBeforeTheMove; // else: only before the close
    };
    const Case cases[] = {
        { "folded as the move is seen", true },
        { "folded at the close", false },
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open());
        const std::string kept = "Kept" + std::to_string(++round);
        std::string expected;
        {
            OutsideReader reader(path());
            saveAccount(kept);
            expected = accountsShown();
            ASSERT_GT(sizeOrZero(suffixed(path(), "-wal")), 0u)
                << "the reader was expected to keep the save in the log";
            if (c.readerDoneBeforeTheMove)
                reader.finish();
            std::filesystem::path away;
            context->performAndWait([&] { // the folder watcher does not follow first
                away = moveAwayLeavingAFolder();
                EXPECT_EQ(context->followStoreFiles().kind(), Kind::Displaced);
            });
            if (c.readerDoneBeforeTheMove)
                EXPECT_EQ(accountsInFileAlone(away), expected) << "the moved file lacks the saves of the log";
            else
                reader.finish();
            base::Status closed;
            context->performAndWait([&] { closed = store->close(); });
            EXPECT_EQ(closed.kind(), Kind::Displaced) << closed.message();
            EXPECT_EQ(accountsInFileAlone(away), expected) << "the close left the saves of the log out of the file";
            context.reset();
            store.reset();
            std::filesystem::remove(path());
            std::filesystem::rename(away, path());
        }
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(accountsShown(), expected) << "the file moved back lacks a save";
    }
}

// Used to go wrong: when the fold of a log another program removed could not be made (a reader
// held it), the store said nothing and let the write go on into the removed log, and the save
// was told as saved while it lived only in a removed file. The write is refused in words of its
// kind, and made once the fold can be.
TEST_F(StoreFold, AWriteThatWouldGoIntoARemovedLogIsRefusedUntilItIsFolded)
{
    saveAccount("First");
    OutsideReader reader(path());
    saveAccount("Second"); // kept in the log by the reader
    base::Status error;
    context->performAndWait([&] { // the folder watcher does not follow first
        std::filesystem::remove(suffixed(path(), "-wal"));
        std::filesystem::remove(suffixed(path(), "-shm"));
        EXPECT_FALSE(context->insertNewObject("Account", error)) << "a write went into the removed log";
    });
    EXPECT_EQ(error.kind(), Kind::Unavailable) << error.message();
    EXPECT_NE(error.message().find("removed the log"), std::string::npos) << error.message();
    EXPECT_FALSE(context->hasChanges());
    context->rollback();

    reader.finish();
    saveAccount("Third");
    EXPECT_EQ(accountsInFileAlone(path()), "First, Second, Third");
}

// Used to go wrong: a save whose file another program replaced, or whose log it removed, between
// the save's last look and its commit was told as saved, though it lived only in a file no longer
// at the path. Such a save is refused in words of its kind; one whose log alone went, with nothing
// in the way, is in the file at the path and told as saved.
TEST_F(StoreFold, AChangeOfTheFilesBetweenTheLastLookAndTheCommitIsToldAsItEnds)
{
    struct Case {
        const char* name;
        std::function<void()> change; // made just before the commit
        bool withReader; // a reader of another program keeps the log from the file
        bool saved;
        Kind kind; // of the refusal
        const char* atPath; // the accounts in the file at the path afterwards
    };
    const auto theirs = anotherStore("Theirs");
    const auto removeLog = [this] {
        std::filesystem::remove(suffixed(path(), "-wal"));
        std::filesystem::remove(suffixed(path(), "-shm"));
    };
    const Case cases[] = {
        { "another store renamed over the file", [&] { std::filesystem::rename(theirs, path()); }, false, false,
            Kind::Replaced, "Theirs" },
        { "the file moved away, a folder in its place", [this] { (void)moveAwayLeavingAFolder(); }, false, false,
            Kind::Displaced, "! unable to open database file" },
        { "the log removed, a reader in the way", removeLog, true, false, Kind::Unavailable, "Mine" },
        { "the log removed, nothing in the way", removeLog, false, true, Kind::Other, "Mine, Change" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context.reset();
        store.reset();
        for (const auto& entry : std::filesystem::directory_iterator(base::testing::testHome())) {
            if (entry.path().filename().string().starts_with("Test.sqlite"))
                std::filesystem::remove_all(entry.path());
        }
        ASSERT_NO_FATAL_FAILURE(open());
        saveAccount("Mine");
        std::optional<OutsideReader> reader;
        if (c.withReader)
            reader.emplace(path());
        ASSERT_TRUE(addAccount("Change"));
        context->setBeforeCommitForTesting(c.change);
        auto saved = context->save();
        context->setBeforeCommitForTesting({});
        EXPECT_EQ(saved.isOk(), c.saved) << saved.message();
        if (!c.saved)
            EXPECT_EQ(saved.kind(), c.kind) << saved.message();
        EXPECT_FALSE(context->hasChanges());
        // What the file at the path holds while the reader still reads. (Once it is done, the
        // commit the removed log holds goes into the file with the earlier ones, which were told
        // as saved.)
        if (std::filesystem::is_regular_file(path()))
            EXPECT_EQ(accountsInFileAlone(path()), c.atPath);
        else
            EXPECT_EQ(std::string("! unable to open database file"), c.atPath);
        if (reader)
            reader->finish();
        reader.reset();
        context.reset();
        store.reset();
    }
}

// Used to go wrong: a change pending in a write transaction whose log another program removed
// meanwhile was committed into the removed log; with a reader of another program in the way it
// could not be folded and was told as not saved, yet went into the file once the reader was done.
// The commit is refused before it is made, and nothing of it reaches the file.
TEST_F(StoreFold, AChangePendingWhileItsLogIsRemovedIsRefusedBeforeItsCommit)
{
    saveAccount("Mine");
    OutsideReader reader(path());
    ASSERT_TRUE(addAccount("Pending"));
    std::filesystem::remove(suffixed(path(), "-wal"));
    std::filesystem::remove(suffixed(path(), "-shm"));
    auto saved = context->save();
    EXPECT_FALSE(saved.isOk()) << "the change was told as saved";
    EXPECT_NE(saved.message().find("removed the store's log"), std::string::npos) << saved.message();
    EXPECT_FALSE(context->hasChanges());
    reader.finish();
    EXPECT_TRUE(context->followStoreFiles().isOk());
    EXPECT_EQ(accountsInFileAlone(path()), "Mine") << "the refused change went into the file";
    saveAccount("Later");
    EXPECT_EQ(accountsInFileAlone(path()), "Mine, Later");
}

// Used to go wrong: when the file could not be opened again after its removed log was folded in
// (another program was still busy with the files), the store stayed displaced for good and wrote
// nothing until the app was started again. It tries again at each look.
TEST_F(StoreFold, AFileThatCouldNotBeOpenedAgainAfterItsLogWentIsTriedAgain)
{
    saveAccount("Mine");
    std::string bytes;
    {
        std::ifstream in(path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    context->performAndWait([&] { // the folder watcher does not follow first
        // For a moment the file is empty (the same file, written anew), and the log is gone.
        std::ofstream(path(), std::ios::binary | std::ios::trunc).flush();
        std::filesystem::remove(suffixed(path(), "-wal"));
        std::filesystem::remove(suffixed(path(), "-shm"));
        EXPECT_EQ(context->followStoreFiles().kind(), Kind::Displaced);
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_TRUE(context->followStoreFiles().isOk()) << "the file back as it was is not opened again";
    });
    saveAccount("Later");
    EXPECT_EQ(accountsInFileAlone(path()), "Mine, Later");
}

// Used to go wrong: the store took the ids of its files from the path once it had opened them, so
// that a file another program renamed over the path while the open ran was taken for the one
// opened, and never followed. The file's id is taken before it is opened.
TEST_F(StoreFold, AFileRenamedOverThePathWhileTheStoreOpensIsFollowed)
{
    saveAccount("Mine");
    const auto theirs = anotherStore("Theirs");
    context.reset();
    store.reset();
    // The open writes the record of its log once SQLite has opened the file: the other program's
    // rename comes then.
    auto renamed = std::make_shared<std::atomic<bool>>(false);
    base::AtomicFile::setBeforeRenameForTesting(
        [renamed, theirs, target = path()](const std::filesystem::path&, const std::filesystem::path& to) {
            if (to.filename().string().ends_with("-wal-salts") && !renamed->exchange(true))
                std::filesystem::rename(theirs, target);
            return base::Status::ok();
        });
    ASSERT_NO_FATAL_FAILURE(open());
    base::AtomicFile::setBeforeRenameForTesting({});
    ASSERT_TRUE(*renamed) << "the open wrote no record of its log";
    context->performAndWait([&] { EXPECT_EQ(context->followStoreFiles().kind(), Kind::Replaced); });
    EXPECT_EQ(accountsShown(), "Theirs");
}

// Used to go wrong: the close looked at the file at the path before its checkpoint, so that a
// file another program put there meanwhile was marked as closed cleanly by this store, and its
// next open skipped the check of every page. The close looks again after its checkpoint.
TEST_F(StoreFold, AFilePutAtThePathAsTheStoreClosesIsNotMarkedClosedCleanly)
{
    store->setFoldsCommitsForTesting(false); // the close has a commit to fold
    saveAccount("Mine");
    // The close flushes its record of the log right after its checkpoint: the other program
    // renames its file over the path at that moment. (A flush of another thread may reach the
    // seam late: what it uses is its own.)
    struct Rename {
        std::filesystem::path from;
        std::filesystem::path to;
        std::thread::id closing = std::this_thread::get_id();
        std::atomic<bool> done { false };
    };
    auto rename = std::make_shared<Rename>();
    rename->from = anotherStore("Theirs");
    rename->to = path();
    data::testing::FlushRecorder flushes([rename](const std::filesystem::path& flushed) {
        if (std::this_thread::get_id() != rename->closing || rename->done
            || flushed.filename().string().find("-wal-salts") == std::string::npos)
            return;
        rename->done = true;
        std::filesystem::rename(rename->from, rename->to);
    });
    base::Status closed;
    context->performAndWait([&] { closed = store->close(); });
    ASSERT_TRUE(rename->done) << "the close flushed no record of its log";
    EXPECT_FALSE(std::filesystem::exists(suffixed(path(), "-closed"))) << "the other program's file was marked";
    EXPECT_FALSE(std::filesystem::exists(suffixed(path(), "-wal"))) << "the store's log was left beside another file";
    context.reset();
    store.reset();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(store->wasCheckedOnOpen());
    EXPECT_EQ(accountsShown(), "Theirs");
}

// Used to go wrong: the store's open flushed its new log, the log's folder and the record of its
// salts on the opening thread, the window's, three waits for a slow disk before the first frame.
// A store closed cleanly opens without a flush on the opening thread; the record of its log is
// flushed elsewhere, and always before the first commit reaches the disk.
TEST_F(StoreFold, AStoreClosedCleanlyOpensWithoutAFlushAndItsRecordIsFlushedBeforeItsFirstCommit)
{
    saveAccount("Mine");
    context.reset();
    store.reset();
    // The flushes of other threads wait until the first commit is flushed, as a slow disk keeps
    // them waiting: that commit may not go to the disk before the record is there. (A flush of
    // another thread may reach the seam late: what it uses is its own.)
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false; // guarded by mutex
        void release()
        {
            {
                std::lock_guard lock(mutex);
                released = true;
            }
            changed.notify_all();
        }
    };
    auto gate = std::make_shared<Gate>();
    const auto opening = std::this_thread::get_id();
    data::testing::FlushRecorder flushes([gate, opening](const std::filesystem::path&) {
        if (std::this_thread::get_id() == opening)
            return;
        std::unique_lock lock(gate->mutex);
        gate->changed.wait_for(lock, std::chrono::seconds(30), [&] { return gate->released; });
    });
    struct ReleaseAtTheEnd {
        std::shared_ptr<Gate> gate;
        ~ReleaseAtTheEnd() { gate->release(); }
    } releaseAtTheEnd { gate };
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(flushes.describeOn(opening), "") << "the open flushed on the opening thread";

    saveAccount("Later");
    const std::string commit = flushes.describeOn(opening);
    gate->release();
    EXPECT_TRUE(commit.starts_with("Test.sqlite-wal-salts, ")) << commit;
    EXPECT_NE(commit.find("Test.sqlite-wal by SQLite"), std::string::npos) << commit;
    EXPECT_EQ(accountsShown(), "Mine, Later");
}

// Used to go wrong: a save held the context's lock while the disk took its commit, so that on a
// slow disk every reader of the context waited for the flushes: the window's thread, reading for
// Home or History while a worker saved, stopped drawing until the disk was done. The flushes of a
// save are made with the lock let go. Each flush of the saving thread is held here as a slow disk
// holds it: meanwhile a read on another thread is answered, the save is not, and a second save of
// another thread is not answered either before its own commit holds on disk. Once let go, the file
// alone holds both saves.
TEST_F(StoreFold, ASaveWaitingForTheDiskKeepsNoReaderWaiting)
{
    saveAccount("First");
    // The saving thread's flushes (SQLite's and the record's) wait, one at a time, until the test
    // lets them go; every other thread's go through. (A flush of another thread may reach the seam
    // late: what it uses is its own.)
    struct Disk {
        std::mutex mutex;
        std::condition_variable changed;
        std::thread::id saver; // guarded by mutex, as the rest
        std::vector<std::string> held; // the saver's flushes, in order
        std::size_t letGo = 0; // how many of them may be made
        bool saverAnswered = false;

        void flush(const std::string& file)
        {
            std::unique_lock lock(mutex);
            if (std::this_thread::get_id() != saver)
                return;
            held.push_back(file);
            const std::size_t mine = held.size();
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return letGo >= mine; });
        }
        void letGoOf(std::size_t count)
        {
            {
                std::lock_guard lock(mutex);
                letGo = count;
            }
            changed.notify_all();
        }
    };
    auto disk = std::make_shared<Disk>();
    struct LetGoAtTheEnd {
        std::shared_ptr<Disk> disk;
        ~LetGoAtTheEnd() { disk->letGoOf(SIZE_MAX); }
    } letGoAtTheEnd { disk };
    data::testing::FlushRecorder flushes(
        [disk](const std::filesystem::path& file) { disk->flush(file.filename().string()); },
        [disk](const std::string& file) { disk->flush(file); });
    // Opened again, the store's connections flush through the recorder's seam.
    context.reset();
    store.reset();
    ASSERT_NO_FATAL_FAILURE(open());

    base::Status saved;
    std::thread saving([&] {
        {
            std::lock_guard lock(disk->mutex);
            disk->saver = std::this_thread::get_id();
        }
        // As the app's saves run: the change and its save in one unit, under the lock.
        context->performAndWait([&] {
            auto row = context->insertNewObject("Account");
            row->setValue("name", std::string("Second"));
            saved = context->save();
        });
        std::lock_guard lock(disk->mutex);
        disk->saverAnswered = true;
        disk->changed.notify_all();
    });
    std::atomic<bool> secondAnswered = false;
    base::Status secondSaved;
    std::thread second;
    for (std::size_t flush = 1;; ++flush) {
        std::string file;
        {
            std::unique_lock lock(disk->mutex);
            disk->changed.wait_for(
                lock, std::chrono::seconds(60), [&] { return disk->held.size() >= flush || disk->saverAnswered; });
            if (disk->held.size() < flush)
                break;
            file = disk->held[flush - 1];
            EXPECT_FALSE(disk->saverAnswered) << "the save was answered before its flush of " << file;
        }
        if (flush == 1) {
            second = std::thread([&] {
                context->performAndWait([&] {
                    auto row = context->insertNewObject("Account");
                    row->setValue("name", std::string("Third"));
                    secondSaved = context->save();
                });
                secondAnswered = true;
            });
        } else {
            EXPECT_FALSE(secondAnswered) << "a second save was answered while the disk held the first one's " << file
                                         << " and its own commit waited behind it";
        }
        auto read = std::async(std::launch::async, [this] { return accountsShown(); });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "a read on another thread waited for the save's flush of " << file;
            disk->letGoOf(SIZE_MAX);
            read.wait();
            break;
        }
        const std::string shown = read.get();
        EXPECT_TRUE(shown.starts_with("First, Second")) << "while the disk held " << file << ": " << shown;
        disk->letGoOf(flush);
    }
    saving.join();
    if (second.joinable())
        second.join();
    EXPECT_TRUE(saved.isOk()) << saved.message();
    EXPECT_TRUE(secondSaved.isOk()) << secondSaved.message();
    std::lock_guard lock(disk->mutex);
    std::string held;
    for (const auto& file : disk->held)
        held += (held.empty() ? "" : ", ") + file;
    EXPECT_NE(held.find("Test.sqlite-wal"), std::string::npos)
        << "the disk held no flush of the log, so the test shows nothing: " << held;
    EXPECT_EQ(accountsInFileAlone(path()), "First, Second, Third") << "flushes held: " << held;
}

} // namespace fold_tests
