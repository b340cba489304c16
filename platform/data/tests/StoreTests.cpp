#include <atomic>
#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/testing/HostileFiles.h"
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

    // A link to nothing, as a store kept on a drive that is not mounted is, whether the folder it
    // points into is there or not: a link into a folder that is there used to start a new store
    // at its target without a word.
    std::filesystem::create_directories(folder / "drive");
    for (const auto& target : { folder / "unmounted" / "PurseApp.sqlite", folder / "drive" / "PurseApp.sqlite" }) {
        const auto link = folder / "linked.sqlite";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        auto error = openFails(link, model);
        EXPECT_NE(error.message().find("which is not there"), std::string::npos)
            << target << " gave: " << error.message();
        EXPECT_FALSE(std::filesystem::exists(target)) << "nothing was made at the link's target";
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }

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
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(plainQuery(path(), "PRAGMA user_version"), "2");
    FetchRequest request("Account");
    request.setSortDescriptors({ { "name", true } });
    auto accounts = fetch(request);
    ASSERT_EQ(render(accounts), "Home; Work");
    EXPECT_EQ(accounts[0]->valueForKey("totalExpense").description(), "0"); // the new column's default
    EXPECT_EQ(accounts[0]->integer("isDefault"), 0);
    addExpense(accounts[1], "3.5", "Food", day(0));
    ASSERT_TRUE(context->save().isOk());
    ASSERT_NO_FATAL_FAILURE(open());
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
    // next batch unsaved for a while. Every copy must hold whole saved batches only. Each copy is
    // made while the writer is saving: its count of batches moves right before the copy, however
    // long a loaded machine leaves its thread without a turn.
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
    // Stops the writer however the test ends.
    struct StopWriter {
        std::atomic<bool>& stop;
        std::thread& writer;
        ~StopWriter()
        {
            stop = true;
            writer.join();
        }
    } stopWriter { stop, writer };
    // True once the writer has saved a batch after the `seen` ones; false after 20 s without one.
    auto savesAgain = [&](int seen) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (savedBatches == seen) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(savesAgain(savedBatches)) << "the writer stopped saving before copy " << i;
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
    }
}

} // namespace

namespace {

std::uintmax_t sizeOrZero(const std::filesystem::path& path)
{
    std::error_code code;
    auto size = std::filesystem::file_size(path, code);
    return code ? 0 : size;
}

// The main file alone, copied elsewhere as a user would copy it: how many expenses it holds.
std::string expensesInMainFileAlone(const std::filesystem::path& path)
{
    auto alone = base::testing::testHome() / "alone";
    std::filesystem::remove_all(alone);
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(path, alone / "copy.sqlite");
    return plainQuery(alone / "copy.sqlite", "SELECT count(*) FROM Expense");
}

int modeOf(const std::filesystem::path& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Sets the umask for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : previous_(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST_F(Store, CheckpointAndCloseLeaveEveryRowInTheMainFile)
{
    auto account = addAccount("Home");
    for (int i = 0; i < 50; ++i)
        addExpense(account, "1", "Row", day(i));
    ASSERT_TRUE(context->save().isOk());
    // Used to go wrong: the saved rows sat in the log until a checkpoint, where another program
    // could separate them from the file. The save folds them into the main file.
    const std::string wal = path().string() + "-wal";
    EXPECT_EQ(sizeOrZero(wal), 0u) << "the saved rows sit in the log";
    EXPECT_EQ(expensesInMainFileAlone(path()), "50");

    // While changes are unsaved, a checkpoint is refused and the changes stay.
    addExpense(account, "1", "Unsaved", day(60));
    auto refused = context->store()->checkpoint();
    EXPECT_NE(refused.message().find("unsaved changes"), std::string::npos) << refused.message();
    EXPECT_TRUE(context->hasChanges());
    ASSERT_TRUE(context->save().isOk());

    // Going to the background: the log is emptied into the main file, the store stays usable.
    ASSERT_TRUE(checkpointStore().isOk());
    EXPECT_EQ(sizeOrZero(wal), 0u);
    EXPECT_EQ(expensesInMainFileAlone(path()), "51");
    addExpense(account, "1", "After", day(61));
    ASSERT_TRUE(context->save().isOk());

    // Quitting: no log or shared memory is left, and the main file alone holds everything.
    ASSERT_TRUE(closeStore().isOk());
    EXPECT_FALSE(std::filesystem::exists(wal));
    EXPECT_FALSE(std::filesystem::exists(path().string() + "-shm"));
    EXPECT_EQ(expensesInMainFileAlone(path()), "52");

    // A closed store refuses work instead of crashing.
    EXPECT_EQ(context->insertNewObject("Expense"), nullptr);
    base::Status error;
    EXPECT_TRUE(context->executeFetchEx(FetchRequest("Expense"), error).empty());
    EXPECT_NE(error.message().find("the store is closed"), std::string::npos) << error.message();
    EXPECT_FALSE(checkpointStore().isOk());
    EXPECT_TRUE(closeStore().isOk()) << "closing twice is harmless";

    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(fetch(FetchRequest("Expense")).size(), 52u);
}

TEST_F(Store, AMainFileWithoutAStoreIsNotMadeNewWhileItsLogHoldsData)
{
    // A log with rows, as a process killed between a commit and its fold leaves it.
    store->setFoldsCommitsForTesting(false);
    auto account = addAccount("Home");
    for (int i = 0; i < 20; ++i)
        addExpense(account, "1", "Row", day(i));
    ASSERT_TRUE(context->save().isOk());

    // The files of a store whose rows never left the log, with the log's header damaged, as
    // after weeks of use without a checkpoint and a bad write: SQLite then sees an empty
    // database. Made from a main file holding only SQLite's header page.
    auto folder = base::testing::testHome() / "lost";
    std::filesystem::create_directories(folder);
    const auto lost = folder / "Lost.sqlite";
    {
        sqlite3* db = nullptr;
        sqlite3_open(lost.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t (x); DROP TABLE t; PRAGMA wal_checkpoint(TRUNCATE)",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_GT(sizeOrZero(lost), 0u);
    std::string log = readFile(path().string() + "-wal");
    ASSERT_GT(log.size(), 32u);
    log[24] = static_cast<char>(log[24] ^ 0xFF); // the header's salt no longer matches any frame
    std::ofstream(lost.string() + "-wal", std::ios::binary) << log;
    const std::string mainBefore = readFile(lost);

    auto error = openFails(lost, model);
    EXPECT_NE(error.message().find("Lost.sqlite-wal holds data that could not be read"), std::string::npos)
        << error.message();
    EXPECT_EQ(readFile(lost.string() + "-wal"), log) << "the log is kept for whoever can mend it";
    EXPECT_EQ(readFile(lost), mainBefore) << "no new store was made";

    // Without the log, the file is opened (and made a store) as before.
    std::filesystem::remove(lost.string() + "-wal");
    base::Status status;
    EXPECT_TRUE(data::Store::open(lost, model, status)) << status.message();
}

TEST_F(Store, TheWholeFileIsCheckedOnlyAfterAnUncleanShutdown)
{
    auto account = addAccount("Home");
    addExpense(account, "1", "Row", day(0));
    ASSERT_TRUE(context->save().isOk());
    EXPECT_TRUE(store->wasCheckedOnOpen()) << "a new file has no marker";

    // A copy taken while the store is open is what a killed process leaves behind.
    auto folder = base::testing::testHome() / "killed";
    std::filesystem::create_directories(folder);
    for (const char* suffix : { "", "-wal", "-shm" })
        std::filesystem::copy_file(path().string() + suffix, folder / ("Killed.sqlite" + std::string(suffix)));

    ASSERT_NO_FATAL_FAILURE(open()); // the fixture closes the previous store first
    EXPECT_FALSE(store->wasCheckedOnOpen()) << "closed cleanly, unchanged since";
    EXPECT_FALSE(std::filesystem::exists(path().string() + "-closed")) << "an open store carries no marker";

    base::Status error;
    auto killed = data::Store::open(folder / "Killed.sqlite", model, error);
    ASSERT_TRUE(killed) << error.message();
    EXPECT_TRUE(killed->wasCheckedOnOpen());
    killed.reset();

    // A file changed by anything but this class after its clean close is checked again.
    context.reset();
    store.reset();
    ASSERT_TRUE(std::filesystem::exists(path().string() + "-closed"));
    std::ofstream(path(), std::ios::binary | std::ios::in | std::ios::out).write("S", 1); // same byte, new times
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(store->wasCheckedOnOpen());
}

// A marker of a clean close that is no short file of ours (a folder, a pipe, a link to /dev/zero,
// a dangling link, one too long, one that cannot be read) reads as an unclean close: the store
// opens, checked whole. A folder there used to abort every start, a pipe to hang it and a link to
// /dev/zero to take memory until the process was killed.
TEST_F(Store, AMarkerThatIsNoShortFileReadsAsAnUncleanClose)
{
    const auto marker = std::filesystem::path(path().string() + "-closed");
    for (const auto& hostile : base::testing::kHostileCases) {
        SCOPED_TRACE(hostile.name);
        context.reset();
        store.reset();
        std::filesystem::remove_all(marker);
        base::testing::HostileFile file(marker, hostile.kind, std::string(300, '7'));
        base::testing::StartWatch watch(hostile.name, base::testing::testHome(), 64 * 1024 * 1024);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_FALSE(watch.stop()) << "the open blocked on the pipe";
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->wasCheckedOnOpen());
        EXPECT_EQ(file.whatBecameOfItUnlessReplaced(), "");
    }
}

TEST_F(Store, StoreFilesAndCopiesAreTheUsersAloneWhateverTheUmask)
{
    ScopedUmask umask(022);
    context.reset();
    store.reset();
    for (const char* suffix : { "", "-wal", "-shm", "-closed" })
        std::filesystem::remove(path().string() + suffix);
    ASSERT_NO_FATAL_FAILURE(open());
    auto account = addAccount("Home");
    addExpense(account, "1", "Row", day(0));
    ASSERT_TRUE(context->save().isOk());
    auto copy = base::testing::testHome() / "copy.sqlite";
    ASSERT_TRUE(store->copySnapshot(copy, data::Overwrite::No).isOk());
    for (const auto& file : { path(), std::filesystem::path(path().string() + "-wal"),
             std::filesystem::path(path().string() + "-shm"), copy })
        EXPECT_EQ(modeOf(file), 0600) << file;

    // Files an older version left readable by others are made private on the next open.
    context.reset();
    store.reset();
    EXPECT_EQ(modeOf(path().string() + "-closed"), 0600);
    ::chmod(path().c_str(), 0644);
    ASSERT_NO_FATAL_FAILURE(open());
    addExpense(account = addAccount("Work"), "1", "Row", day(1));
    ASSERT_TRUE(context->save().isOk());
    for (const char* suffix : { "", "-wal", "-shm" })
        EXPECT_EQ(modeOf(path().string() + suffix), 0600) << suffix;
}

} // namespace
