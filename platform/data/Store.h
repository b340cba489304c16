#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Model.h"
#include "platform/data/detail/WriteAheadLog.h"

namespace data {

namespace detail {
    class Connection;
}

enum class Overwrite { No, Yes };

// One SQLite file holding the rows of a Model: a table per entity, a column per attribute and
// per to-one relationship (with an index), in WAL mode. The schema version is the file's
// `PRAGMA user_version`:
// - a new file is created at the model's version;
// - an older file is brought forward in one transaction (missing tables and columns are added,
//   new columns get the attribute's default), keeping every row;
// - a newer file, a file that is not a store, or a damaged or unreadable file is refused with an
//   error; the file is left as it was, and nothing is created in its place;
// - a main file without a store beside a write-ahead log ("-wal") that holds data is refused
//   too, rather than made a new store over rows the log could not give back.
//
// Between saves the log holds nothing the file does not: after each commit the context has the
// store fold the log into the file (foldCommits()), so that another program that moves, renames
// or deletes the store's files separates no save from its file. The context also watches the
// store's folder, so that the store follows such a change at once (followFiles()).
//
// A log left beside the file is replayed into it by SQLite only when it can be this store's
// own:
// - a clean close (see below) leaves no log, so a log with committed changes beside a file that
//   was closed cleanly is another copy's;
// - the store records the salts of its log ("<file>-wal-salts") as it writes, with the state of
//   the file they go with (its header and size, which a touch or a copy leaves as they were): it
//   starts each session's log with a commit that changes nothing and records its salts, records
//   them again when the record no longer admits the log or the file changed, and records the log
//   as folded in when a checkpoint or a clean close copied all of it into the file. The record is
//   written at once and flushed to disk later, off the writing thread (flushRecord()), but always
//   before the next commit is flushed (flushCommits()). Beside the file
//   it was written against, the record admits only the recorded log, or the one that restarts
//   it; none once it was folded in; any other log is not the log this store wrote, unless
//   replaying it changes nothing (a session killed before its first salts were recorded). A record
//   written against another file (a store copied in beside it), or none, concludes nothing;
// - a session that replays a log folds it into the file at once, so that its own changes go to a
//   log of new salts;
// - and the log must follow from the file as it is (detail/WriteAheadLog.h says what that can
//   and cannot tell): a pair with no verdict from the marker or the record is judged by that alone.
// A log that is not the store's is set aside unread to "<file>-wal.set-aside-<time>"
// (base::SetAside, which keeps only the newest few), the file is opened as it was, and
// setAsideLog() says so; when it cannot be moved, or the file holds no store without it, open()
// fails and leaves both files. So does a log with changes beside no store file, or beside a file
// with no database header: nothing can be judged, and SQLite would drop the log or make a new
// store in the file. A log in use by an open connection (of this process or another) is left alone.
//
// The whole file is checked for damage (PRAGMA quick_check) when it was not closed cleanly by
// this class: close() (or the destructor) leaves a marker "<file>-closed" with the file's
// identity, size and times, and an open that finds the file exactly as the marker says skips the
// check, whose cost grows with the file. A store that another connection wrote to while it was
// open (takeChangesElsewhere()) leaves no marker: it vouches only for what it knew of. The files
// are mode 0600 whatever the umask.
//
//     base::Status error;
//     auto store = data::Store::open(base::Paths::documents() / "PurseApp.sqlite", model, error);
//     if (!store) { /* error.message() says why */ }
//     auto context = data::Context::make(store);
//
// open() makes no flush to disk when the file was closed cleanly: the first commit of its log is
// not flushed (it changes nothing), and its record is flushed later. A store opened after a crash
// folds the log it replayed, flushed, on the opening thread.
//
// Threads: open() and copySnapshot() from any thread. The store's connections are used only by
// its one Context, under that context's lock.
class Store {
public:
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Requires: `model` has been finished. On failure answers nullptr and fills `error`.
    [[nodiscard]] static std::shared_ptr<Store> open(
        const std::filesystem::path& path, std::shared_ptr<const Model> model, base::Status& error);

    const std::filesystem::path& path() const { return path_; }
    // Whether open() ran the full damage check (the file had not been closed cleanly).
    bool wasCheckedOnOpen() const { return checkedOnOpen_; }

    // Why the store cannot be written, as open() found it: the file is read-only to this process
    // (SQLite opened it for reading only; of kind ReadOnly, naming the file), or open()'s first
    // write was refused (a folder where the log cannot be made). Ok when the store can be written.
    // The store opens either way and shows what the file holds; every save fails until it is
    // opened again, writable.
    const base::Status& writeProblem() const { return writeProblem_; }

    // A log found beside the file that was not this store's, and where open() moved it.
    struct SetAsideLog {
        std::filesystem::path file; // where the log is now
        std::string reason; // why it is not this store's, in words for the log
        std::vector<std::filesystem::path> removed; // older logs set aside that went (base::SetAside)
        // The file is as this store last closed it (the marker of a clean close, or the record
        // of a log folded into it whole, says so), so the data is as it was last saved; otherwise
        // it is whatever the file alone holds.
        bool asLastClosed = false;
    };
    const std::optional<SetAsideLog>& setAsideLog() const { return setAsideLog_; }

    // Copies every committed change from the write-ahead log into the main file and empties the
    // log, so that the main file alone holds the data (for when the app goes to the background),
    // waiting a while (writeWaitBound()) for a reader of another program that is in the way.
    // Fails, changing nothing, while the context holds unsaved changes or a reader is busy.
    // Call it under the context's lock (Context::performAndWait) or with no context.
    [[nodiscard]] base::Status checkpoint();
    // Follows the files at the path (followFiles()), folds the log into the file the store holds
    // (as checkpoint() does, also when that file is no longer at the path), looks again that the
    // file at the path is the store's own, then closes the store's connections. Only then do the
    // log and shared-memory files at the path go (those that are the store's own, and only while
    // no other program has the store open), and the main file is marked closed cleanly. Unsaved
    // changes are discarded, and the status says so. Every later use of the store or its context
    // fails with "the store is closed". For quitting. Flushes to disk: call it off the main thread,
    // under the context's lock (Context::performAndWait) or with no context.
    [[nodiscard]] base::Status close();
    // The flush of each commit is made with no lock of the context held, so that a slow disk keeps
    // no reader of the context waiting (Context::save()). The writer's own commits make no flush
    // (PRAGMA synchronous = OFF, no automatic checkpoint): after each commit the context notes it
    // (noteCommit()), lets go of its lock, has flushCommits() make it hold on disk and go into the
    // file, takes its lock again, and has foldCommits() empty the log. Every checkpoint made through
    // the writer flushes as SQLite's FULL level does.
    //
    // Under the context's lock, right after a commit: counts it, and answers its number for
    // flushCommits().
    std::uint64_t noteCommit() { return ++commitsMade_; }
    // Makes every commit up to number `commit` hold on disk, on the calling thread, without the
    // context's lock: the record of the log first (flushRecord()), then, through a connection of
    // its own to the files the store has open, the commits are copied into the file, flushed (a
    // passive checkpoint: it waits for no reader and takes no lock a write needs), or, where a
    // reader of another program keeps some of them in the log, the log is flushed. One flush at a
    // time; one that meets its commit already flushed by another returns at once. Ok once the
    // commits hold on disk; Unavailable, having flushed nothing, when the files at the path are no
    // longer the store's own (foldCommits() makes the commits hold then, under the lock); the
    // failure (a disk that fails) otherwise. Any thread, holding no lock of the context.
    [[nodiscard]] base::Status flushCommits(std::uint64_t commit);
    // Under the context's lock, after flushCommits(): empties the log when every commit is in the
    // file, which then makes no flush. Commits that flushCommits() could not flush (`unflushed`:
    // the files at the path were not the store's own) are copied into the file through the writer
    // here, flushed, or the log flushed where a reader of another program is in the way: ok when
    // they hold on disk. Waits for no reader: commits that a reader still reads from the log stay
    // there until a later followFiles() folds them (Unavailable then, with the commits on disk). A
    // flush of another thread under way is not waited for, unless `unflushed`: it empties the log
    // after it. Also when the file at the path is no longer the store's: the commits go into the
    // file the store holds.
    [[nodiscard]] base::Status foldCommits(bool unflushed = false);
    // For tests of what a process killed between a commit and its fold leaves behind: while off,
    // the commits stay in the log (flushed there, not copied into the file).
    void setFoldsCommitsForTesting(bool folds) { foldsCommits_ = folds; }
    // Flushes to disk the record of the log written last (see above), when that was not done yet:
    // each flush of commits (flushCommits()) calls it first, so that no commit is flushed before the
    // record that admits its log. Any thread. Fails when the flush fails.
    [[nodiscard]] base::Status flushRecord();
    // Where the record's flushes are sent soon after it is written: the context's thread for the
    // store's files (`post` runs a flush there). Without one, a record is flushed by the next
    // commit or the close. The context sets it, and clears it as it goes.
    void setRecordFlusher(std::function<void(std::function<void()> flush)> post) { recordFlusher_ = std::move(post); }
    const std::shared_ptr<const Model>& model() const { return model_; }

    // Writes a consistent copy of the committed data (unsaved changes of the context are not in
    // it) to `path`, through SQLite's online backup; safe while the context writes and saves.
    // The copy is written to a temporary name, then renamed into place. On failure `path` is
    // left as it was and the status says why; with Overwrite::No an existing `path` is a failure.
    // Requires: `path` is not the store's own file. Any thread.
    [[nodiscard]] base::Status copySnapshot(const std::filesystem::path& path, Overwrite overwrite) const;

    // Checks, without changing it, that the file at `path` is a sound store of `model`'s kind,
    // before it is opened: it opens read-only, passes a full integrity check, has a schema version
    // from 1 up to the model's, and holds only the model's tables, columns and indexes (no views
    // or triggers; an older version may lack tables and columns, the current one may not). A
    // failure says why. Use it on files from outside, such as a restored backup. Any thread.
    [[nodiscard]] static base::Status checkFile(const std::filesystem::path& path, const Model& model);

    // A value of a table's column that is larger than a bound, with its size in bytes.
    struct OversizedValue {
        std::string table;
        std::string column;
        std::uint64_t bytes = 0;
    };
    // Looks, without reading any value into memory, for a value of the file at `path` larger than
    // `maxBytes` bytes: SQLite's page statistics give the tables whose largest row is larger, and
    // only their rows are looked at, each column's size read from the row's header. `found` is the
    // first such value, or nothing. Fails when the file cannot be read. Use it on files from outside,
    // before their rows are fetched, so that a huge value costs neither memory nor time. Any thread.
    [[nodiscard]] static base::Status findOversizedValue(
        const std::filesystem::path& path, std::uint64_t maxBytes, std::optional<OversizedValue>& found);

    // How long a write waits for another program that holds the store's write lock before it
    // fails as Unavailable ("database is locked"): long enough that only a program stuck in a
    // transaction reaches it (10 s). Waiting, it tries again every moment in steps that do not
    // grow, so that it wins the lock in the gap between two commits of a program that commits
    // without pause. Tests shorten it. Any thread.
    static std::chrono::milliseconds writeWaitBound();
    static void setWriteWaitBound(std::chrono::milliseconds bound);

    // The writer's PRAGMA data_version: it changes when another connection commits, and not with
    // the context's own commits. For the context, under its lock.
    std::int64_t dataVersion();
    // dataVersion() as it was when open() ended: equal to it as long as nobody else has committed
    // since.
    std::int64_t openedDataVersion() const { return openedDataVersion_; }

    // Whether another connection to the file (another program, or another Store of it) committed
    // changes since the last call, or since open() for the first: one pragma that reads no page.
    // A store that found such changes is not marked closed cleanly by close(). For the context,
    // under its lock.
    bool takeChangesElsewhere();
    // Records the salts of the log as it is now, with the file's state (see above), unless the
    // record written last admits that log beside the file as it is: after each commit and fold of
    // the context, and when it found commits made elsewhere. A record that cannot be written is
    // removed and logged. For the context, under its lock.
    void recordLog();

    // What followFiles() found at the store's path.
    enum class FileChange {
        None, // the file and its log there are the ones the store has open
        LogFolded, // another program removed or replaced the log (or its shared memory): what the store's
                   // log held was copied into the file through the store's own handle, and the store opened
                   // the file afresh with a new log
        LogUnfolded, // another program removed or replaced the log, and what the store's log held could not be
                     // copied into the file (a reader of another program holds it, the disk is full): see
                     // foldFailure(). A write now would go to the removed log, so none is made until a look folds it
        Replaced, // another program put another store file at the path: the store has that one open now
        Displaced, // what is at the path now cannot be opened as a store: see displaced()
    };
    // Looks whether the files at the store's path are still the ones it has open (device and
    // inode of the file, its "-wal" and its "-shm"), and follows them when they are not:
    // - a log another program removed is folded into the file through the handle the store still
    //   holds, so that no commit lives only in a removed file; the store's connections are closed
    //   without touching the names at the path, its own stale "-wal" and "-shm" names (the same
    //   device and inode) go, and the file is opened afresh as open() does. When the fold cannot
    //   be made now, the answer is LogUnfolded, and nothing else changes;
    // - when the file at the path is no longer the store's (moved away, removed, replaced), the
    //   store first folds its log into the file it holds, wherever that is now, so that the saves
    //   it told are in that file should it come back. Its own log and shared memory then leave the
    //   path, never to be paired with another file: a log that still holds commits is set aside
    //   (base::SetAside), an empty one removed, and the shared memory removed;
    // - a file another program put at the path is then opened as open() does; nothing more is
    //   written to the old file. fileGeneration() counts one more, the new file is checked whole
    //   (wasCheckedOnOpen()), and the next takeChangesElsewhere() answers true;
    // - when what is at the path cannot be opened as a store, the store keeps the old file open,
    //   its data shown as it was, and every later followFiles() answers Displaced (trying the path
    //   again once something else is put there);
    // - commits that an earlier fold left in the log (a reader was in the way) are folded, when no
    //   reader is in the way any more.
    // Answers None while a write transaction is open. Under the context's lock.
    FileChange followFiles();
    // Why the last fold that followFiles() needed could not be made (see LogUnfolded).
    const base::Status& foldFailure() const { return foldFailure_; }
    // Whether the file at the path, or its log or shared memory, is no longer the one the store
    // has open: stats, for a transaction about to commit. Under the context's lock.
    bool hasFilesChanged() const;
    // The same of the file alone.
    bool isFileReplaced() const;
    // How many times followFiles() took up another file at the path.
    std::uint64_t fileGeneration() const { return fileGeneration_.load(); }
    // Not ok (of kind Displaced) while the file at the path cannot be opened as a store: then the
    // store shows the file it had, and its context refuses every write.
    const base::Status& displaced() const { return displaced_; }

    // For the context (see detail/Connection.h). attachContext() answers false when the store
    // already has its context.
    detail::Connection& writer() { return *writer_; }
    detail::Connection& reader() { return *reader_; }
    bool attachContext() { return !hasContext_.exchange(true); }
    void detachContext() { hasContext_ = false; }

    struct Private;
    Store(const Private&, std::filesystem::path path, std::shared_ptr<const Model> model);

private:
    const std::filesystem::path path_;
    const std::shared_ptr<const Model> model_;
    std::unique_ptr<detail::Connection> writer_; // the context's: pending changes live in its transaction
    std::unique_ptr<detail::Connection> reader_; // committed data only
    std::atomic<bool> hasContext_ { false };
    bool checkedOnOpen_ = false;
    base::Status writeProblem_; // see writeProblem()
    std::optional<SetAsideLog> setAsideLog_;
    bool isOpen_ = false; // opened fully, and not closed yet

    // Under the context's lock, as the connections are.
    std::string recordedText_; // the text of "<file>-wal-salts" as this store last wrote it
    std::optional<detail::LogSalts> recordedLog_; // the salts of the log last recorded
    std::int64_t seenDataVersion_ = 0; // the writer's PRAGMA data_version when last looked at
    std::int64_t openedDataVersion_ = 0; // see openedDataVersion()
    bool changedElsewhere_ = false; // another connection committed while this store was open
    bool tookUpFile_ = false; // followFiles() took up another file, not told by takeChangesElsewhere() yet
    bool logHoldsCommits_ = false; // the last fold left commits in the log (a reader was in the way)
    bool reopenPending_ = false; // a removed log was folded, and the file could not be opened again yet
    std::atomic<bool> foldsCommits_ { true }; // see setFoldsCommitsForTesting()
    base::Status foldFailure_; // see foldFailure()

    // The files the store has open, as device and inode: recorded by open() and followFiles().
    struct FileId {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const FileId&) const = default;
    };
    struct OwnFiles {
        std::optional<FileId> file;
        std::optional<FileId> log; // "-wal"
        std::optional<FileId> sharedMemory; // "-shm"
    };
    static std::optional<FileId> fileIdAt(const std::filesystem::path& path);
    // Whether the file at `path` is the one recorded as `id` (nothing recorded: no file there either).
    static bool isSameFile(const std::filesystem::path& path, const std::optional<FileId>& id);
    OwnFiles ownFiles() const;
    // Records the ids of the files at the path as the store's own.
    void recordOwnFiles();

    mutable std::mutex ownFilesMutex_; // guards ownFiles_, for copySnapshot() on any thread
    OwnFiles ownFiles_;
    std::atomic<std::uint64_t> fileGeneration_ { 0 }; // see fileGeneration()
    base::Status displaced_; // see displaced()
    std::optional<FileId> displacedBy_; // what was at the path when it could not be opened

    // The flushes of commits: one at a time (flushCommits()), and none while the writer checkpoints
    // or the store closes. Always taken after the context's lock, never the other way round: a
    // flush holds no lock of the context.
    std::mutex flushMutex_;
    std::atomic<std::uint64_t> commitsMade_ { 0 }; // see noteCommit(); changed under the context's lock
    std::uint64_t commitsFlushed_ = 0; // guarded by flushMutex_: the commits up to this one hold on disk
    std::uint64_t commitsInFile_ = 0; // guarded by flushMutex_: the commits up to this one are in the file

    struct RecordFlush;
    // The flush of the record written last; shared with the work that does it elsewhere.
    const std::shared_ptr<RecordFlush> recordFlush_;
    std::function<void(std::function<void()>)> recordFlusher_; // see setRecordFlusher(); under the context's lock

    enum class ReaderWait { No, Bounded };
    // Whether a record is flushed on the thread that writes it, or later (see writeRecord()).
    enum class Flush { Later, Now };
    // Copies the log into the file through the writer (whichever file and log it holds, at the
    // path or not) and empties the log when no reader is in the way; with ReaderWait::Bounded it
    // waits for readers up to writeWaitBound(). Ok when the file holds every commit; Unavailable
    // when a reader kept part of the log from it. Records the log afresh when the log at the path
    // is the store's own, flushing that record as `flush` says.
    base::Status foldLog(ReaderWait wait, Flush flush = Flush::Later);
    // foldLog() with flushMutex_ held.
    base::Status foldLogFlushing(ReaderWait wait, Flush flush = Flush::Later);
    // recordLog(), with the record flushed as `flush` says.
    void recordLog(Flush flush);
    // Copies the log into the file through the writer and closes the connections without touching
    // the names at the path.
    base::Status foldLogAndClose();
    // Opens the file at the path afresh after its log was folded (LogFolded), or answers Displaced
    // and tries again at the next look.
    FileChange reopen();
    // The file at the path is not the store's: folds the log into the file it holds, takes its log
    // and shared memory away from the path and opens what is there. Answers what followFiles() does.
    FileChange followFileAtPath(const OwnFiles& own, const std::optional<FileId>& atPath);
    // Takes the store's own log and shared memory away from the path (see followFiles()); `folded`
    // says whether the log holds nothing the file does not. False, with `error`, when the log
    // cannot be set aside.
    bool releaseOwnLog(const OwnFiles& own, bool folded, base::Status& error);
    // Opens the file at the path as open() does and takes over that store's connections and state;
    // false (with `error`) when it cannot be opened, nothing changed then.
    bool adoptFileAtPath(base::Status& error);

    // Writes the log's first commit, when there is no log yet, and records its salts. Answers
    // the failure of that commit.
    base::Status startLog(int version);
    // Checkpoints a log replayed at the open whole and empties it, so that the next commit starts
    // a log of new salts.
    void restartLog();
    // Records the last recorded log as folded into the file: no log is the store's but the one
    // that restarts it.
    void recordFoldedLog(Flush flush = Flush::Later);
    // Writes the record, `log` ("<first> <second> live ") and the file's state. Flush::Later
    // leaves its flush to the record flusher or the next commit (flushRecord()).
    void writeRecord(const std::string& log, Flush flush = Flush::Later);
};

} // namespace data
