#include "platform/data/Store.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SetAside.h"
#include "platform/data/detail/Connection.h"
#include "platform/data/detail/WriteAheadLog.h"

namespace data {

using detail::Connection;
using detail::quoteName;

struct Store::Private { };

namespace {

    const char* columnType(AttributeType type)
    {
        switch (type) {
        case AttributeType::Text:
        case AttributeType::Decimal: // exact text: a number affinity would turn it into a double
            return "TEXT";
        case AttributeType::Integer:
        case AttributeType::Boolean:
            return "INTEGER";
        case AttributeType::Date:
        case AttributeType::Double:
            return "REAL";
        case AttributeType::Binary:
            return "BLOB";
        }
        return "BLOB";
    }

    // Reads a single integer or text answer, such as a pragma's.
    base::Status queryOne(Connection& connection, const std::string& sql, std::string& answer)
    {
        base::Status error;
        auto statement = connection.prepare(sql, error);
        if (!statement.isValid())
            return error;
        auto step = statement.step();
        if (step == detail::Statement::Step::Error)
            return connection.lastFailure();
        answer = step == detail::Statement::Step::Row ? std::string(statement.text(0)) : std::string();
        return {};
    }

    std::set<std::string> existingNames(
        Connection& connection, const std::string& sql, base::Status& error, const Value& parameter = {})
    {
        std::set<std::string> names;
        auto statement = connection.prepare(sql, error);
        if (!statement.isValid())
            return names;
        if (!parameter.isNull())
            statement.bind(1, parameter);
        while (true) {
            auto step = statement.step();
            if (step == detail::Statement::Step::Error) {
                error = connection.lastFailure();
                break;
            }
            if (step == detail::Statement::Step::Done)
                break;
            names.insert(std::string(statement.text(0)));
        }
        return names;
    }

    // Brings the schema to the model: creates missing tables, adds missing columns (filling them
    // with the attribute's default) and indexes. Rows are never touched otherwise. Runs inside the
    // caller's transaction.
    base::Status applySchema(Connection& connection, const Model& model)
    {
        base::Status error;
        auto tables = existingNames(connection, "SELECT name FROM sqlite_schema WHERE type = 'table'", error);
        if (!error)
            return error;
        for (const auto& entity : model.entities()) {
            const std::string table = quoteName(entity->name());
            if (!tables.count(entity->name())) {
                if (auto status = connection.execute("CREATE TABLE " + table + " (\"_id\" INTEGER PRIMARY KEY)");
                    !status)
                    return status;
            }
            auto columns = existingNames(connection, "SELECT name FROM pragma_table_info(?)", error, entity->name());
            if (!error)
                return error;
            for (const auto& attribute : entity->attributes()) {
                if (columns.count(attribute.name))
                    continue;
                auto status = connection.execute("ALTER TABLE " + table + " ADD COLUMN " + quoteName(attribute.name)
                    + " " + columnType(attribute.type));
                if (!status)
                    return status;
                if (attribute.defaultValue.isNull())
                    continue;
                auto fill = connection.prepare("UPDATE " + table + " SET " + quoteName(attribute.name) + " = ?", error);
                if (!fill.isValid())
                    return error;
                fill.bind(1, attribute.defaultValue);
                if (fill.step() == detail::Statement::Step::Error)
                    return connection.lastFailure();
            }
            for (const auto* relationship : entity->toOneRelationships()) {
                if (!columns.count(relationship->name)) {
                    auto status = connection.execute(
                        "ALTER TABLE " + table + " ADD COLUMN " + quoteName(relationship->name) + " INTEGER");
                    if (!status)
                        return status;
                }
                auto status = connection.execute("CREATE INDEX IF NOT EXISTS "
                    + quoteName(entity->name() + "_" + relationship->name + "_index") + " ON " + table + " ("
                    + quoteName(relationship->name) + ")");
                if (!status)
                    return status;
            }
            for (const auto& keys : entity->indexes()) {
                std::string columns;
                for (const auto& key : keys)
                    columns += (columns.empty() ? "" : ", ") + quoteName(key);
                auto status = connection.execute("CREATE INDEX IF NOT EXISTS "
                    + quoteName(Entity::indexName(entity->name(), keys)) + " ON " + table + " (" + columns + ")");
                if (!status)
                    return status;
            }
        }
        return connection.execute("PRAGMA user_version = " + std::to_string(model.version()));
    }

    // What open() knows of the files before SQLite reads them.
    struct FileState {
        bool needsCheck = true; // not closed cleanly by us: check every page
        bool logHasData = false; // a non-empty "-wal" beside the main file
        std::optional<Store::SetAsideLog> setAsideLog; // a log that was not the store's, moved away
        bool replaysLog = false; // SQLite replays committed changes of the log beside the file
        base::Status error; // the files cannot be opened as they are
    };

    // Opening, steps 1-5. Nothing is written to a file until it is known to be a store of this
    // version or an older one, undamaged.
    base::Status prepareFile(Connection& connection, const Model& model, const std::string& path, FileState files)
    {
        std::string answer;
        // 1. The version. A file that is not a database fails here.
        if (auto status = queryOne(connection, "PRAGMA user_version", answer); !status)
            return status.withPrefix("cannot open store " + path + ": ");
        int version = std::atoi(answer.c_str());
        if (version > model.version())
            return base::Status::refused("store " + path + " was written by a newer version (schema "
                + std::to_string(version) + ", this program knows " + std::to_string(model.version()) + ")");
        if (version == 0) {
            if (auto status = queryOne(connection, "SELECT count(*) FROM sqlite_schema", answer); !status)
                return status.withPrefix("cannot open store " + path + ": ");
            if (answer != "0")
                return base::Status::damaged(
                    "cannot open store " + path + ": the file holds a database of something else");
            // The rows may all be in a log SQLite could not read: never start afresh over it.
            if (files.logHasData)
                return base::Status::other("cannot open store " + path + ": the file holds no store, but its log "
                    + path + "-wal holds data that could not be read; both are left as they are");
        }
        // 2. Damage inside the file, unless it was closed cleanly and not changed since.
        if (files.needsCheck) {
            if (auto status = queryOne(connection, "PRAGMA quick_check(1)", answer); !status)
                return status.withPrefix("store " + path + " is damaged: ");
            if (answer != "ok")
                return base::Status::damaged("store " + path + " is damaged: " + answer);
        }
        // 3. WAL mode.
        if (auto status = queryOne(connection, "PRAGMA journal_mode = WAL", answer); !status)
            return status.withPrefix("cannot open store " + path + ": ");
        if (answer != "wal")
            return base::Status::other("cannot open store " + path + ": WAL mode refused (" + answer + ")");
        if (version == model.version())
            return {};
        // 4. Create, or bring forward, in one transaction.
        detail::Transaction transaction(connection);
        if (!transaction.status())
            return transaction.status().withPrefix("cannot update store " + path + ": ");
        if (auto status = applySchema(connection, model); !status)
            return status.withPrefix("cannot update store " + path + ": ");
        // 5. Written only when every step succeeded; otherwise the transaction rolls back.
        if (auto status = transaction.commit(); !status)
            return status.withPrefix("cannot update store " + path + ": ");
        return {};
    }

    // Flushes the file to disk: 0, or the error number of what failed.
    int syncFile(const std::filesystem::path& path)
    {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        int failure = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return failure;
    }

    // A connection of a flush's own to the store file at `path` (Store::flushCommits()): read-write,
    // never making the file, and leaving the log as it is when it closes.
    struct FlushConnection {
        sqlite3* db = nullptr;

        explicit FlushConnection(const std::filesystem::path& path)
        {
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                sqlite3_close_v2(db);
                db = nullptr;
                return;
            }
            sqlite3_extended_result_codes(db, 1);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        ~FlushConnection() { sqlite3_close_v2(db); }
        FlushConnection(const FlushConnection&) = delete;
        FlushConnection& operator=(const FlushConnection&) = delete;

        base::Status failure(int result, const std::string& what) const
        {
            const int code = db ? sqlite3_extended_errcode(db) : result;
            const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
            return base::Status::error(
                what + ": " + message, Connection::kindOf(code, db ? sqlite3_system_errno(db) : 0));
        }
    };

    // Flushes the log of `db`'s file to disk, through the descriptor SQLite has open for it.
    int syncLogOf(sqlite3* db)
    {
        sqlite3_file* log = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
            return SQLITE_IOERR_FSYNC;
        return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    }

    // The writer's commits make no flush; its checkpoints flush as FULL does (see Store::noteCommit()).
    void setWriterFlushes(Connection& writer, bool flushes)
    {
        (void)writer.execute(flushes ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
    }

    // A marker holds one line of numbers (fileIdentity); anything longer is not one of ours.
    constexpr std::size_t kLargestMarker = 255;

    std::filesystem::path closedMarker(const std::filesystem::path& path)
    {
        return path.string() + "-closed";
    }

    // The record of the log this store last wrote: "<file>-wal-salts", one line (LogRecord).
    std::filesystem::path saltsRecord(const std::filesystem::path& path)
    {
        return path.string() + "-wal-salts";
    }

    // "305419896 2596069104": the salts as the record and the log's words show them.
    std::string saltsText(const detail::LogSalts& salts)
    {
        return std::to_string(salts.first) + " " + std::to_string(salts.second);
    }

    // What the record holds: the salts of the store's last log, whether that log was folded into
    // the file whole (a checkpoint emptied it, or a clean close removed it), and the state of the
    // store file it goes with (detail::StoreFileHeader). It is a verdict on a log only beside the
    // file it was written against: a record left beside another file (a store copied in, a file
    // changed since by a checkpoint) says nothing.
    struct LogRecord {
        detail::LogSalts salts;
        bool folded = false;
        std::string fileState;

        // Whether a log with `log`'s salts can be the store's last log: the recorded one while it
        // is live, and the one that restarts it (whose salts nobody could read before it was
        // written). A log folded in is never the store's log again.
        bool admits(const detail::LogSalts& log) const
        {
            return folded ? log.first == salts.first + 1 : salts.admits(log);
        }
        // "305419896 2596069104 live 5f0c…-40960\n"
        std::string text() const { return saltsText(salts) + (folded ? " folded " : " live ") + fileState + "\n"; }
    };

    // What a record's text says; nothing when it is not one of ours (a record of an earlier version
    // names no file state: it is no verdict either).
    std::optional<LogRecord> parseLogRecord(const std::string& text)
    {
        LogRecord record;
        const char* end = text.data() + text.size();
        auto first = std::from_chars(text.data(), end, record.salts.first);
        if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ')
            return std::nullopt;
        auto second = std::from_chars(first.ptr + 1, end, record.salts.second);
        if (second.ec != std::errc())
            return std::nullopt;
        const std::string rest(second.ptr, end);
        using Word = std::pair<std::string_view, bool>;
        for (const auto& [word, folded] : { Word { " live ", false }, Word { " folded ", true } }) {
            if (rest.starts_with(word)) {
                record.folded = folded;
                record.fileState = rest.substr(word.size(), rest.size() - word.size() - 1);
            }
        }
        if (record.fileState.empty() || record.text() != text)
            return std::nullopt;
        return record;
    }

    // What the record beside the store holds; nothing when there is none or it is not one of ours.
    std::optional<LogRecord> readLogRecord(const std::filesystem::path& path)
    {
        auto file = base::BoundedFile::read(saltsRecord(path), kLargestMarker);
        if (file.outcome != base::BoundedFile::Outcome::Read)
            return std::nullopt;
        return parseLogRecord(file.contents);
    }

    // What a marker records of the main file: any change to it, by us or by anything else, gives
    // another text. "" when the file cannot be examined.
    std::string fileIdentity(const std::filesystem::path& path)
    {
        struct stat info { };
        if (::stat(path.c_str(), &info) != 0)
            return {};
        auto nanoseconds = [](const timespec& time) {
            return std::to_string(std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec);
        };
        return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_size)
            + " " + nanoseconds(info.st_mtim) + " " + nanoseconds(info.st_ctim) + "\n";
    }

    std::uintmax_t sizeOf(const std::filesystem::path& path)
    {
        std::error_code code;
        auto size = std::filesystem::file_size(path, code);
        return code ? 0 : size;
    }

    // The stores this process holds open, by path: the log beside one of them is in use.
    struct OpenStorePaths {
        std::mutex mutex;
        std::multiset<std::string> paths; // guarded by mutex; a store opened twice is in it twice
    };
    OpenStorePaths& openStorePaths()
    {
        static base::NoDestructor<OpenStorePaths> open;
        return *open;
    }
    std::string openStoreKey(const std::filesystem::path& path)
    {
        std::error_code code;
        auto absolute = std::filesystem::absolute(path, code);
        return (code ? path : absolute).lexically_normal().string();
    }

    // Whether another process holds a lock on bytes of the file, as SQLite's connections do on
    // the store (its lock bytes at 1 GiB) and on its shared memory (the byte each connection holds
    // while it is open, at offset 128).
    bool isLockedElsewhere(const std::filesystem::path& path, off_t start, off_t length)
    {
        auto file = base::BoundedFile::open(path);
        if (file.outcome() != base::BoundedFile::Outcome::Read)
            return false;
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        return ::fcntl(file.descriptor(), F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }

    // Whether a connection (of this process, or another) has the store open, so that its log is
    // live and nothing may be concluded from it.
    bool isStoreInUse(const std::filesystem::path& path)
    {
        {
            auto& open = openStorePaths();
            std::lock_guard lock(open.mutex);
            if (open.paths.count(openStoreKey(path)))
                return true;
        }
        constexpr off_t kStoreLockBytes = 0x40000000;
        return isLockedElsewhere(path, kStoreLockBytes, 512 + 2) || isLockedElsewhere(path.string() + "-shm", 128, 1);
    }

    // Sets the log beside the store aside as "<file>-wal.set-aside-<time>" (base::SetAside; SQLite
    // never looks there) and removes the shared memory, which only indexes the log. Not ok, with
    // both left as they were, when the log cannot be moved, or when the file holds no store of its
    // own yet: opened without the log it would be made a new empty store over data that is there.
    base::Status setLogAside(const std::filesystem::path& path, const std::string& reason,
        const std::optional<detail::StoreFileHeader>& header, bool asLastClosed, FileState& files)
    {
        const std::filesystem::path log = path.string() + "-wal";
        if (!header || header->schemaVersion == 0)
            return base::Status::other("cannot open store " + path.string() + ": its log " + log.string()
                + " is not this store's (" + reason
                + "), and the file holds no store without it; both are left as they are");
        base::Status error;
        auto moved = base::SetAside::move(log, base::SetAside::kNotOurs, error);
        if (!moved)
            return base::Status::other("cannot open store " + path.string() + ": its log " + log.string()
                + " is not this store's (" + reason + ") and cannot be set aside: " + error.message()
                + "; both are left as they are");
        std::error_code code;
        std::filesystem::remove(path.string() + "-shm", code);
        files.setAsideLog = Store::SetAsideLog { moved->file, reason, moved->removed, asLastClosed };
        files.logHasData = false;
        return {};
    }

    // Reads and removes the marker of a clean close: was the file closed cleanly and left alone?
    // Then looks at a log left beside it, which SQLite would replay into the store:
    // - a clean close leaves none, so beside a valid marker a log with committed frames is not this
    //   store's;
    // - the record of the store's last log (LogRecord), when it was written against the file as it
    //   is now, admits only that log (or the one that restarts it), and none once it was folded
    //   in; other logs are not the store's, unless replaying them changes nothing (the first
    //   commit of a session that ended before its salts were recorded). A record written against
    //   another file, or none, says nothing;
    // - and a log is trusted only as far as it can follow from the store (detail::readLogBeside):
    //   the pair is judged by itself.
    // A log that is not the store's is set aside unread. A log with changes that cannot be judged
    // (there is no store file, or it has no database header) is left with the file as they are,
    // and the open fails: SQLite would drop such a log, or start a new store in place of the file.
    FileState examineFiles(const std::filesystem::path& path)
    {
        FileState files;
        const std::filesystem::path log = path.string() + "-wal";
        files.logHasData = sizeOf(log) > 0;
        const auto marker = closedMarker(path);
        // Anything but a short regular file (a folder, a pipe, a link to a device) records nothing,
        // and the store gets the full check.
        auto file = base::BoundedFile::read(marker, kLargestMarker);
        const std::string recorded = file.outcome == base::BoundedFile::Outcome::Read ? file.contents : "";
        const bool closedCleanly = !recorded.empty() && recorded == fileIdentity(path);
        std::error_code code;
        if (files.logHasData && !isStoreInUse(path)) {
            const auto reading = detail::readLogBeside(path, log);
            const auto header = detail::readStoreFileHeader(path);
            auto record = readLogRecord(path);
            if (record && (!header || record->fileState != header->state))
                record.reset(); // written against another file: no verdict
            std::string foreign;
            if (reading.commits > 0 && closedCleanly)
                foreign = "the store was closed cleanly, and a clean close leaves no log";
            else if (reading.commits > 0 && record && reading.salts && !record->admits(*reading.salts)
                && !reading.changesNothing)
                foreign = "it is not the log this store last wrote (its salts are " + saltsText(*reading.salts)
                    + ", those of the store's log " + saltsText(record->salts)
                    + (record->folded ? ", which went into the store whole)" : ")");
            else if (reading.verdict == detail::LogReading::Verdict::Foreign)
                foreign = reading.reason;
            else if (reading.verdict == detail::LogReading::Verdict::Unknown) {
                files.error = base::Status::other("cannot open store " + path.string() + ": its log " + log.string()
                    + " holds changes that cannot be checked against the store ("
                    + (std::filesystem::exists(path, code) ? "the file holds no database header that can be read"
                                                           : "there is no store file")
                    + "); both are left as they are");
                return files;
            }
            // The file is as this store last closed it when the marker says so, or the record of a
            // log folded in whole was written against it.
            const bool asLastClosed = closedCleanly || (record && record->folded);
            // A log that stays where it is keeps the marker too, so that the next open judges it
            // the same way.
            if (!foreign.empty() && !(files.error = setLogAside(path, foreign, header, asLastClosed, files)))
                return files;
            files.replaysLog = foreign.empty() && reading.commits > 0;
        }
        std::filesystem::remove(marker, code); // from here on, a crash is an unclean shutdown
        files.needsCheck = !closedCleanly || files.logHasData;
        return files;
    }

    void setCheckpointOnClose(Connection& connection, bool enabled)
    {
        if (connection.isClosed())
            return;
        sqlite3_db_config(connection.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
    }

    void registerOpenStore(const std::filesystem::path& path)
    {
        auto& open = openStorePaths();
        std::lock_guard lock(open.mutex);
        open.paths.insert(openStoreKey(path));
    }

    void unregisterOpenStore(const std::filesystem::path& path)
    {
        auto& open = openStorePaths();
        std::lock_guard lock(open.mutex);
        if (auto found = open.paths.find(openStoreKey(path)); found != open.paths.end())
            open.paths.erase(found);
    }

    // Closes the connections without folding the log into the file and without removing the log
    // and shared-memory files: those at the path may be another file's by now.
    void closeLeavingFiles(Connection& reader, Connection& writer)
    {
        setCheckpointOnClose(reader, false);
        setCheckpointOnClose(writer, false);
        reader.close();
        writer.close();
    }

} // namespace

// The flush of the record written last: writeRecord() counts each record it writes (or removes),
// and a flush notes how far it got. A flush opens the record by name, so one that meets a newer
// record flushes that one; it never claims more than the count it read before it began.
struct Store::RecordFlush {
    explicit RecordFlush(std::filesystem::path file)
        : file(std::move(file))
    {
    }

    void noteWritten()
    {
        std::lock_guard lock(mutex);
        ++written;
    }
    bool isPending()
    {
        std::lock_guard lock(mutex);
        return flushed < written;
    }
    base::Status flush()
    {
        std::uint64_t target = 0;
        {
            std::lock_guard lock(mutex);
            if (flushed >= written)
                return {};
            target = written;
        }
        auto status = base::AtomicFile::flush(file);
        if (status) {
            std::lock_guard lock(mutex);
            flushed = std::max(flushed, target);
        }
        return status;
    }

    const std::filesystem::path file;
    std::mutex mutex;
    std::uint64_t written = 0; // guarded by mutex
    std::uint64_t flushed = 0; // guarded by mutex
};

Store::Store(const Private&, std::filesystem::path path, std::shared_ptr<const Model> model)
    : path_(std::move(path))
    , model_(std::move(model))
    , recordFlush_(std::make_shared<RecordFlush>(saltsRecord(path_)))
{
}

Store::~Store()
{
    if (isOpen_)
        (void)close();
}

namespace {
    std::optional<detail::StoreFileHeader> fileHeaderThrough(Connection& connection);
}

base::Status Store::checkpoint()
{
    if (!isOpen_)
        return base::Status::other("store " + path_.string() + " is closed");
    if (writer_->isInTransaction())
        return base::Status::other("cannot checkpoint store " + path_.string() + ": it has unsaved changes");
    switch (followFiles()) {
    case FileChange::Displaced:
        return displaced_;
    case FileChange::LogUnfolded:
        return foldFailure_;
    default:
        break;
    }
    if (auto folded = foldLog(ReaderWait::Bounded); !folded)
        return folded.withPrefix("cannot checkpoint store " + path_.string() + ": ");
    return {};
}

base::Status Store::close()
{
    if (!isOpen_)
        return {};
    base::Status status;
    if (writer_->isInTransaction()) {
        (void)writer_->execute("ROLLBACK");
        status
            = base::Status::other("store " + path_.string() + " was closed with unsaved changes, which were discarded");
    }
    // What is at the path now is what this close may fold into, remove and vouch for. Whatever is
    // there, every commit goes into the file the store holds, wherever that is now.
    const FileChange change = followFiles();
    // The record of the fold is flushed here, before the files are looked at again, not on the
    // context's thread at some later moment.
    auto folded = foldLog(ReaderWait::Bounded, Flush::Now);
    if (!folded && status)
        status = folded.withPrefix("cannot checkpoint store " + path_.string() + ": ");
    if (folded)
        recordFoldedLog(Flush::Now);
    (void)flushRecord(); // an earlier record still on its way
    // The files are looked at again after the fold: a file put at the path meanwhile is not this
    // store's to mark, and the names beside it are not its to remove.
    const OwnFiles own = ownFiles();
    const std::string log = path_.string() + "-wal";
    const std::string sharedMemory = path_.string() + "-shm";
    const bool atPath = change != FileChange::Displaced && isSameFile(path_, own.file);
    // The marker vouches that the file holds only what this store knew of: a file another
    // connection wrote meanwhile gets the full check at the next open, and what its users keep
    // in it (figures summed from its rows) is made afresh.
    const bool vouch = atPath && !takeChangesElsewhere() && !changedElsewhere_;
    if (atPath && !vouch)
        base::log("Store " + path_.string()
            + " was written by another program while it was open; it is not marked closed cleanly, so that its next "
              "open checks it whole");
    {
        std::lock_guard flushing(flushMutex_);
        if (folded)
            commitsFlushed_ = commitsInFile_ = commitsMade_.load();
        isOpen_ = false;
        closeLeavingFiles(*reader_, *writer_);
    }
    unregisterOpenStore(path_);
    if (!atPath) {
        if (change == FileChange::Displaced)
            return displaced_;
        base::log("Store " + path_.string()
            + " was replaced by another program as it closed; its last changes are in the file it had open");
        base::Status released;
        (void)releaseOwnLog(own, folded.isOk(), released);
        return status;
    }
    // The log and shared memory go only when nobody else (another program, another store of this
    // process) has the store open, and only an empty log: one that still holds commits is replayed
    // at the next open.
    if (folded && !isStoreInUse(path_)) {
        std::error_code code;
        for (const auto& [name, id] : { std::pair { log, own.log }, std::pair { sharedMemory, own.sharedMemory } }) {
            if (id && isSameFile(name, id))
                std::filesystem::remove(name, code);
        }
    }
    if (vouch && !std::filesystem::exists(log)) {
        if (auto marked = base::AtomicFile::write(closedMarker(path_), fileIdentity(path_)); !marked && status)
            status = marked;
    }
    return status;
}

base::Status Store::flushCommits(std::uint64_t commit)
{
    std::lock_guard flushing(flushMutex_);
    if (commitsFlushed_ >= commit)
        return {}; // a flush of another save took this one along
    if (!isOpen_)
        return base::Status::other("store " + path_.string() + " is closed");
    // Every commit made so far is in the log: this flush takes them all.
    const std::uint64_t target = commitsMade_.load();
    (void)flushRecord();
    const OwnFiles own = ownFiles();
    const std::string log = path_.string() + "-wal";
    const std::string sharedMemory = path_.string() + "-shm";
    auto filesAreOwn = [&] {
        return isSameFile(path_, own.file) && own.log && isSameFile(log, own.log) && own.sharedMemory
            && isSameFile(sharedMemory, own.sharedMemory);
    };
    const auto leftToTheLook
        = base::Status::unavailable("the files at " + path_.string() + " are no longer the store's own");
    if (!filesAreOwn())
        return leftToTheLook;
    FlushConnection connection(path_);
    if (!connection.db)
        return leftToTheLook;
    // A read opens the log and its index as the store's connections have them; the files are
    // looked at again, so that what was opened is the store's own.
    if (sqlite3_exec(connection.db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK || !filesAreOwn())
        return leftToTheLook;
    bool inFile = false;
    if (foldsCommits_) {
        // A passive checkpoint flushes the log before it copies from it, then the file.
        int logged = -1;
        int copied = -1;
        const int result
            = sqlite3_wal_checkpoint_v2(connection.db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        // A copy that failed (a full disk) changed nothing the log does not hold.
        if (result != SQLITE_OK && result != SQLITE_BUSY)
            base::log("Store " + path_.string() + " keeps commits in its log until a later fold: "
                + connection.failure(result, "the copy into the file failed").message());
        inFile = result == SQLITE_OK && logged >= 0 && copied == logged;
    }
    if (!inFile) {
        // A reader of another program (or a failed copy) keeps commits in the log: they hold on
        // disk there, and the next open replays them should the process end first.
        if (const int result = syncLogOf(connection.db); result != SQLITE_OK)
            return connection.failure(result, "cannot flush the log of store " + path_.string());
        if (const int failure = syncFile(path_.parent_path()); failure != 0)
            return base::Status::other(
                "cannot flush the folder of store " + path_.string() + ": " + std::generic_category().message(failure));
    }
    commitsFlushed_ = std::max(commitsFlushed_, target);
    if (inFile)
        commitsInFile_ = std::max(commitsInFile_, target);
    return {};
}

base::Status Store::foldCommits(bool unflushed)
{
    std::unique_lock flushing(flushMutex_, std::defer_lock);
    if (unflushed)
        flushing.lock();
    else if (!flushing.try_lock())
        return {}; // another thread's flush is under way: its own fold follows it
    const std::uint64_t made = commitsMade_.load();
    if (!isOpen_ || writer_->isClosed()) {
        if (unflushed && commitsFlushed_ < made)
            return base::Status::other("store " + path_.string() + " closed before its last commits were flushed");
        return {};
    }
    if (!unflushed && (!foldsCommits_ || commitsInFile_ < made)) {
        // Flushed, and kept in the log by a reader of another program; or commits of other threads
        // whose flush is still to come, and folds after it.
        if (foldsCommits_ && commitsFlushed_ >= made)
            logHoldsCommits_ = true;
        return {};
    }
    const bool heldBefore = logHoldsCommits_;
    auto status = foldsCommits_ && !writer_->isInTransaction() ? foldLogFlushing(ReaderWait::No)
                                                               : base::Status::unavailable("the log is not folded now");
    if (status) {
        commitsFlushed_ = commitsInFile_ = made;
        return {};
    }
    if (!heldBefore && foldsCommits_)
        base::log("Store " + path_.string() + " keeps commits in its log until a later fold: " + status.message());
    if (!unflushed)
        return status;
    // The commits stay in the log, which holds them on disk.
    if (const int result = syncLogOf(writer_->handle()); result != SQLITE_OK)
        return base::Status::error("cannot flush the log of store " + path_.string() + ": " + sqlite3_errstr(result),
            Connection::kindOf(result, 0));
    if (const int failure = syncFile(path_.parent_path()); failure != 0)
        return base::Status::other(
            "cannot flush the folder of store " + path_.string() + ": " + std::generic_category().message(failure));
    commitsFlushed_ = made;
    return {};
}

base::Status Store::flushRecord()
{
    auto status = recordFlush_->flush();
    if (!status)
        base::log("The record of store " + path_.string() + "'s log could not be flushed: " + status.message());
    return status;
}

std::chrono::milliseconds Store::writeWaitBound()
{
    return Connection::writeWaitBound();
}

void Store::setWriteWaitBound(std::chrono::milliseconds bound)
{
    Connection::setWriteWaitBound(bound);
}

std::int64_t Store::dataVersion()
{
    std::string answer;
    if (!queryOne(*writer_, "PRAGMA data_version", answer))
        return seenDataVersion_;
    std::int64_t version = 0;
    std::from_chars(answer.data(), answer.data() + answer.size(), version);
    return version;
}

bool Store::takeChangesElsewhere()
{
    if (!isOpen_)
        return false;
    if (tookUpFile_) {
        tookUpFile_ = false;
        seenDataVersion_ = dataVersion();
        return true;
    }
    const auto version = dataVersion();
    if (version == seenDataVersion_)
        return false;
    seenDataVersion_ = version;
    changedElsewhere_ = true;
    return true;
}

void Store::recordLog()
{
    recordLog(Flush::Later);
}

void Store::recordLog(Flush flush)
{
    if (!writer_ || writer_->isClosed())
        return;
    auto salts = detail::readLogSalts(path_.string() + "-wal");
    if (!salts) {
        // An empty log: a checkpoint copied all of it into the file.
        recordFoldedLog(flush);
        return;
    }
    recordedLog_ = *salts;
    // The record written last speaks for this log beside the file as it is: it is not written again
    // (after each save the log restarts with the salts the record of the fold before admits).
    const auto last = parseLogRecord(recordedText_);
    const auto header = fileHeaderThrough(*writer_);
    if (last && header && last->admits(*salts) && last->fileState == header->state)
        return;
    writeRecord(saltsText(*salts) + " live ", flush);
}

void Store::recordFoldedLog(Flush flush)
{
    if (recordedLog_)
        writeRecord(saltsText(*recordedLog_) + " folded ", flush);
}

namespace {

    // The store file's header as SQLite's connection reads it from the file (not from the log),
    // through the connection's own descriptor: a descriptor of our own, closed again, would drop
    // the locks SQLite holds on the file.
    std::optional<detail::StoreFileHeader> fileHeaderThrough(Connection& connection)
    {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(connection.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
            || !file->pMethods)
            return std::nullopt;
        sqlite3_int64 size = 0;
        unsigned char header[100] = {};
        if (file->pMethods->xFileSize(file, &size) != SQLITE_OK
            || file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
            return std::nullopt;
        return detail::storeFileHeaderOf(header, sizeof header, size);
    }

} // namespace

void Store::writeRecord(const std::string& log, Flush flush)
{
    auto header = writer_ && !writer_->isClosed() ? fileHeaderThrough(*writer_) : detail::readStoreFileHeader(path_);
    // The file state ties the record to the file it was written against; a record without it
    // would be a verdict beside any file.
    const std::string text = header ? log + header->state + "\n" : std::string();
    if (!text.empty() && text == recordedText_)
        return;
    base::Status status = text.empty() ? base::Status::other("the store file has no header")
        : flush == Flush::Now          ? base::AtomicFile::write(saltsRecord(path_), text)
                                       : base::AtomicFile::writeWithoutFlush(saltsRecord(path_), text);
    if (!status) {
        // A record left as it was would call this log another's at the next open; none leaves the
        // judgement to what the log holds.
        std::error_code code;
        std::filesystem::remove(saltsRecord(path_), code);
        recordedText_.clear();
        base::log("The salts of store " + path_.string() + "'s log could not be recorded: " + status.message());
    } else {
        recordedText_ = text;
        if (flush == Flush::Now)
            return;
    }
    // The record (or its removal) reaches the disk before the next commit can (flushRecord()):
    // soon, off this thread.
    recordFlush_->noteWritten();
    if (recordFlusher_)
        recordFlusher_([flush = recordFlush_] { (void)flush->flush(); });
}

void Store::restartLog()
{
    // Folds the replayed log into the file and empties it, so that this session's changes go to a
    // log of new salts: the old log, wherever a copy of it is, is never this store's log again.
    auto salts = detail::readLogSalts(path_.string() + "-wal");
    std::string busy;
    if (auto status = queryOne(*writer_, "PRAGMA wal_checkpoint(TRUNCATE)", busy); !status || busy != "0") {
        base::log("Store " + path_.string() + " could not fold the log it replayed into its file: "
            + (status ? std::string("a reader is busy") : status.message()));
        return;
    }
    if (salts)
        recordedLog_ = salts;
    recordFoldedLog();
}

base::Status Store::startLog(int version)
{
    // A new log's salts are drawn as its first commit writes it, so a crash before they are
    // recorded would leave a log the next open cannot tell from another's. This first commit
    // changes no page (replaying it changes nothing), and the store's own commits follow it in a
    // log whose salts are recorded. It is not flushed: lost, it leaves no log or none that counts,
    // and the first commit that is flushed carries it along; its record is flushed before that.
    base::Status started;
    if (!detail::readLogSalts(path_.string() + "-wal")) {
        std::string level;
        const bool unflushed = queryOne(*writer_, "PRAGMA synchronous", level).isOk()
            && writer_->execute("PRAGMA synchronous = OFF").isOk();
        started = writer_->execute("PRAGMA user_version = " + std::to_string(version));
        if (unflushed)
            (void)writer_->execute("PRAGMA synchronous = " + std::to_string(std::atoi(level.c_str())));
        if (!started)
            base::log("Store " + path_.string() + " could not start its log: " + started.message());
    }
    recordLog();
    return started;
}

std::optional<Store::FileId> Store::fileIdAt(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileId { static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino) };
}

bool Store::isSameFile(const std::filesystem::path& path, const std::optional<FileId>& id)
{
    return fileIdAt(path) == id;
}

Store::OwnFiles Store::ownFiles() const
{
    std::lock_guard lock(ownFilesMutex_);
    return ownFiles_;
}

void Store::recordOwnFiles()
{
    OwnFiles own { fileIdAt(path_), fileIdAt(path_.string() + "-wal"), fileIdAt(path_.string() + "-shm") };
    std::lock_guard lock(ownFilesMutex_);
    ownFiles_ = own;
}

bool Store::hasFilesChanged() const
{
    if (!isOpen_)
        return false;
    const OwnFiles own = ownFiles();
    // Files the store has not made yet (it could not write) are not looked at.
    return !isSameFile(path_, own.file) || (own.log && !isSameFile(path_.string() + "-wal", own.log))
        || (own.sharedMemory && !isSameFile(path_.string() + "-shm", own.sharedMemory));
}

bool Store::isFileReplaced() const
{
    return isOpen_ && !isSameFile(path_, ownFiles().file);
}

base::Status Store::foldLog(ReaderWait wait, Flush flush)
{
    std::lock_guard flushing(flushMutex_);
    auto status = foldLogFlushing(wait, flush);
    if (status)
        commitsFlushed_ = commitsInFile_ = commitsMade_.load();
    return status;
}

base::Status Store::foldLogFlushing(ReaderWait wait, Flush flush)
{
    if (writer_->isClosed())
        return base::Status::other("the store has no connection to its file");
    if (wait == ReaderWait::No)
        writer_->setWaitSlice(Connection::Clock::now());
    // Frames in the log and frames copied into the file; -1 when no checkpoint could run at all
    // (another connection was checkpointing). The checkpoint flushes the log before it copies from
    // it, and the file after; with every commit in the file already it copies and flushes nothing.
    int logged = -1;
    int copied = -1;
    setWriterFlushes(*writer_, true);
    const int result
        = sqlite3_wal_checkpoint_v2(writer_->handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, &logged, &copied);
    setWriterFlushes(*writer_, false);
    writer_->clearWaitSlice();
    base::Status status;
    if (result != SQLITE_OK && result != SQLITE_BUSY)
        status = writer_->lastFailure();
    else if (result == SQLITE_BUSY && (logged < 0 || copied < logged))
        status = base::Status::unavailable("a reader of another program holds part of the log");
    logHoldsCommits_ = !status.isOk();
    // The record speaks of the log at the path: only when that is the one folded.
    if (isSameFile(path_.string() + "-wal", ownFiles().log))
        recordLog(flush);
    return status;
}

base::Status Store::foldLogAndClose()
{
    // The fold reads the log through the descriptor SQLite still holds, removed or not, and
    // writes and flushes its pages into the file, which is still the one at the path. A reader of
    // another program in the way is not waited for: the write that asked fails for now.
    if (auto status = foldLog(ReaderWait::No); !status)
        return status;
    recordFoldedLog(); // the log went into the file whole
    closeLeavingFiles(*reader_, *writer_);
    const OwnFiles own = ownFiles();
    std::error_code code;
    for (const auto& [suffix, id] : { std::pair { "-wal", own.log }, std::pair { "-shm", own.sharedMemory } }) {
        const std::filesystem::path name = path_.string() + suffix;
        if (id && isSameFile(name, id))
            std::filesystem::remove(name, code);
    }
    return {};
}

bool Store::adoptFileAtPath(base::Status& error)
{
    // While this store is listed as open at the path, open() would take any log there for its
    // own and let SQLite replay it unjudged.
    unregisterOpenStore(path_);
    auto fresh = Store::open(path_, model_, error);
    if (!fresh) {
        registerOpenStore(path_);
        return false;
    }
    if (!writer_->isClosed())
        closeLeavingFiles(*reader_, *writer_);
    writer_ = std::move(fresh->writer_);
    reader_ = std::move(fresh->reader_);
    checkedOnOpen_ = fresh->checkedOnOpen_;
    writeProblem_ = fresh->writeProblem_;
    if (fresh->setAsideLog_)
        setAsideLog_ = fresh->setAsideLog_;
    recordedText_ = fresh->recordedText_;
    recordedLog_ = fresh->recordedLog_;
    if (fresh->recordFlush_->isPending())
        recordFlush_->noteWritten(); // the same file: its flush is this store's now
    logHoldsCommits_ = false;
    seenDataVersion_ = fresh->seenDataVersion_;
    openedDataVersion_ = fresh->openedDataVersion_;
    {
        std::lock_guard lock(ownFilesMutex_);
        ownFiles_ = fresh->ownFiles();
    }
    // Its place in the list of open stores is this store's now.
    fresh->isOpen_ = false;
    return true;
}

Store::FileChange Store::followFiles()
{
    if (!isOpen_ || writer_->isInTransaction())
        return displaced_ ? FileChange::None : FileChange::Displaced;
    const OwnFiles own = ownFiles();
    const auto atPath = fileIdAt(path_);
    // The log went into the file, which could not be opened again then: that is tried first.
    if (reopenPending_ && atPath == own.file)
        return reopen();
    if (writer_->isClosed() && !reopenPending_)
        return displaced_ ? FileChange::None : FileChange::Displaced;
    if (!displaced_) {
        if (atPath && atPath == own.file) {
            base::log("Store " + path_.string() + " is its own file again; it can be written again");
            displaced_ = base::Status::ok();
            displacedBy_.reset();
        } else if (atPath == displacedBy_) {
            return FileChange::Displaced;
        }
    }
    if (atPath != own.file)
        return followFileAtPath(own, atPath);
    if (!writeProblem_)
        return FileChange::None;
    const std::string log = path_.string() + "-wal";
    const std::string sharedMemory = path_.string() + "-shm";
    if (isSameFile(log, own.log) && isSameFile(sharedMemory, own.sharedMemory)) {
        // Commits a reader of another program kept in the log go into the file once it lets go.
        if (std::unique_lock flushing(flushMutex_, std::try_to_lock); logHoldsCommits_ && flushing) {
            if (foldLogFlushing(ReaderWait::No))
                commitsFlushed_ = commitsInFile_ = commitsMade_.load();
        }
        return FileChange::None;
    }
    if (!own.log || !own.sharedMemory) {
        // Files the store has not made yet (its first commit makes them): nothing to follow.
        recordOwnFiles();
        return FileChange::None;
    }
    // Another program removed or replaced the log or its shared memory: the store's commits in the
    // log it still holds go into the file now, and it goes on with a new log at the path.
    if (auto folded = foldLogAndClose(); !folded) {
        foldFailure_ = folded.withPrefix("another program removed the log of store " + path_.string()
            + ", and what it held cannot be folded into the file now: ");
        base::log("Store " + foldFailure_.message());
        return FileChange::LogUnfolded;
    }
    foldFailure_ = base::Status::ok();
    return reopen();
}

Store::FileChange Store::reopen()
{
    base::Status error;
    if (!adoptFileAtPath(error)) {
        // Another program may still be busy with the files (removing the shared memory after the
        // log): the next look tries again.
        displaced_ = base::Status::displaced("the file at " + path_.string()
            + " cannot be opened again after its log was removed (" + error.message() + "); the store writes nothing");
        displacedBy_.reset();
        base::log("Store " + displaced_.message());
        if (!reopenPending_) {
            reopenPending_ = true;
            // What the file holds stays readable meanwhile.
            base::Status ignored;
            auto writer = Connection::open(path_, Connection::Mode::ReadOnly, ignored);
            auto reader = Connection::open(path_, Connection::Mode::ReadOnly, ignored);
            if (writer && reader) {
                writer_ = std::move(writer);
                reader_ = std::move(reader);
            }
        }
        return FileChange::Displaced;
    }
    reopenPending_ = false;
    displaced_ = base::Status::ok();
    base::log("Store " + path_.string()
        + "'s log was removed by another program; what it held was folded into the file, and a new log started");
    return FileChange::LogFolded;
}

Store::FileChange Store::followFileAtPath(const OwnFiles& own, const std::optional<FileId>& atPath)
{
    // The saves this store told are in the file it holds, wherever that went, should it come back.
    const auto folded = foldLog(ReaderWait::No);
    if (!folded)
        base::log("Store " + path_.string() + " is no longer at its path, and its log could not be folded into the "
            + "file it holds: " + folded.message());
    base::Status error;
    if (!atPath) {
        // Nothing is there yet: the log stays beside the path, where the file may come back.
        error = base::Status::notFound("there is no file at the path");
    } else if (releaseOwnLog(own, folded.isOk(), error) && adoptFileAtPath(error)) {
        reopenPending_ = false;
        displaced_ = base::Status::ok();
        displacedBy_.reset();
        ++fileGeneration_;
        tookUpFile_ = true;
        changedElsewhere_ = true;
        checkedOnOpen_ = true; // another program's file: nothing kept from it is trusted
        base::log("Store " + path_.string()
            + " was replaced by another program; the store now has the file at the path open, and wrote "
              "nothing to the old one");
        return FileChange::Replaced;
    }
    displaced_ = base::Status::displaced("the file at " + path_.string()
        + " was replaced by another program with one that cannot be opened (" + error.message()
        + "); the store keeps the data it had and writes nothing");
    displacedBy_ = atPath;
    base::log("Store " + displaced_.message());
    return FileChange::Displaced;
}

bool Store::releaseOwnLog(const OwnFiles& own, bool folded, base::Status& error)
{
    const std::string log = path_.string() + "-wal";
    const std::string sharedMemory = path_.string() + "-shm";
    const bool logAtPath = own.log && isSameFile(log, own.log);
    const bool memoryAtPath = own.sharedMemory && isSameFile(sharedMemory, own.sharedMemory);
    std::error_code code;
    if (logAtPath && !folded && !base::SetAside::move(log, base::SetAside::kNotOurs, error)) {
        // The log holds saves of the old file, wherever that went: it is never replayed into another.
        error = error.withPrefix("the old file's log cannot be set aside: ");
        return false;
    }
    if (logAtPath && folded)
        std::filesystem::remove(log, code);
    if (memoryAtPath)
        std::filesystem::remove(sharedMemory, code);
    return true;
}

std::shared_ptr<Store> Store::open(
    const std::filesystem::path& path, std::shared_ptr<const Model> model, base::Status& error)
{
    assert(model);
    std::error_code code;
    // An existing empty file is what a lost store looks like; it is not quietly made a new one.
    if (std::filesystem::exists(path, code) && std::filesystem::file_size(path, code) == 0 && !code) {
        error = base::Status::other("cannot open store " + path.string() + ": the file is empty");
        return nullptr;
    }
    // A link to nothing is what a store kept on a drive that is not mounted looks like: SQLite would
    // start a new store at the link's target, wherever that is.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, code))
        && !std::filesystem::exists(path, code)) {
        error = base::Status::other("cannot open store " + path.string() + ": it is a link to "
            + std::filesystem::read_symlink(path, code).string() + ", which is not there");
        return nullptr;
    }
    const FileState files = examineFiles(path);
    if (!files.error) {
        error = files.error;
        return nullptr;
    }
    // The file as it is before SQLite opens it: one another program puts at the path while this
    // open runs is then a file the store does not have open, which the next look follows.
    const auto fileBefore = fileIdAt(path);
    auto store = std::make_shared<Store>(Private {}, path, model);
    store->writer_ = Connection::open(path, Connection::Mode::ReadWrite, error);
    if (!store->writer_)
        return nullptr;
    // Until the file is known good, closing must not fold the log into it (nor remove the log).
    setCheckpointOnClose(*store->writer_, false);
    if (auto status = prepareFile(*store->writer_, *model, path.string(), files); !status) {
        error = status;
        return nullptr;
    }
    setCheckpointOnClose(*store->writer_, true);
    store->reader_ = Connection::open(path, Connection::Mode::ReadOnly, error);
    if (!store->reader_)
        return nullptr;
    store->checkedOnOpen_ = files.needsCheck;
    store->setAsideLog_ = files.setAsideLog;
    if (files.replaysLog)
        store->restartLog();
    // A file this process may not write is opened for reading only: it shows what it holds, and
    // what cannot be done is said once, here, rather than by each save.
    if (sqlite3_db_readonly(store->writer_->handle(), "main") == 1) {
        store->writeProblem_ = base::Status::readOnly("the file " + path.string() + " is read-only");
    } else if (auto started = store->startLog(model->version());
               started.kind() == base::Status::Kind::ReadOnly || started.kind() == base::Status::Kind::Refused) {
        store->writeProblem_ = started.withPrefix("store " + path.string() + " cannot be written: ");
    }
    // From here on the writer's commits make no flush: each is flushed by flushCommits() (or its
    // fold), with no lock of the context held. Nor does it checkpoint on its own, unflushed.
    (void)store->writer_->execute("PRAGMA wal_autocheckpoint = 0");
    setWriterFlushes(*store->writer_, false);
    store->seenDataVersion_ = store->dataVersion();
    store->openedDataVersion_ = store->seenDataVersion_;
    store->recordOwnFiles();
    if (fileBefore) {
        std::lock_guard lock(store->ownFilesMutex_);
        store->ownFiles_.file = fileBefore;
    }
    store->isOpen_ = true;
    registerOpenStore(path);
    error = base::Status::ok();
    return store;
}

base::Status Store::copySnapshot(const std::filesystem::path& path, Overwrite overwrite) const
{
    std::error_code code;
    if (overwrite == Overwrite::No && std::filesystem::exists(path, code))
        return base::Status::other("cannot copy the store to " + path.string() + ": the file exists");
    const std::filesystem::path temporary = path.string() + ".partial";
    std::filesystem::remove(temporary, code);
    auto fail = [&](const base::Status& reason) {
        std::filesystem::remove(temporary, code);
        return reason.withPrefix("cannot copy the store to " + path.string() + ": ");
    };

    // A copy read from the path while another file is there, or beside a log that is not the
    // store's, would not be the store's data: the store takes the files up first (followFiles()).
    const OwnFiles own = ownFiles();
    if (!isSameFile(path_, own.file) || (own.log && !isSameFile(path_.string() + "-wal", own.log)))
        return fail(base::Status::replaced("the files at " + path_.string()
            + " are not the ones the store has open; it takes them up at its next write"));
    base::Status error;
    auto source = Connection::open(path_, Connection::Mode::ReadOnly, error);
    if (!source)
        return fail(error);
    {
        auto destination = Connection::open(temporary, Connection::Mode::ReadWrite, error);
        if (!destination)
            return fail(error);
        // One step copies every page under one read transaction: a consistent view of the
        // last commit, whatever the context writes meanwhile.
        sqlite3_backup* backup = sqlite3_backup_init(destination->handle(), "main", source->handle(), "main");
        if (!backup)
            return fail(destination->lastFailure());
        errno = 0;
        int result = sqlite3_backup_step(backup, -1);
        // A failed write of the copy is not always recorded on its connection: the error number
        // the write left tells then.
        const int lastErrno = errno;
        const int systemError = sqlite3_system_errno(destination->handle()) != 0
            ? sqlite3_system_errno(destination->handle())
            : lastErrno;
        sqlite3_backup_finish(backup);
        if (result != SQLITE_DONE)
            return fail(base::Status::error(sqlite3_errstr(result), Connection::kindOf(result, systemError)));
        // The copy is one self-contained file.
        if (auto status = destination->execute("PRAGMA journal_mode = DELETE"); !status)
            return fail(status);
    }
    if (int failure = syncFile(temporary); failure != 0)
        return fail(base::Status::error("cannot flush the copy", base::Status::kindOfSystemError(failure)));
    std::filesystem::rename(temporary, path, code);
    if (code)
        return fail(base::Status::systemError("cannot rename the copy", code));
    return {};
}

} // namespace data

namespace data {

namespace {

    // The names the schema of `model` may hold: "table" -> its columns, "index" -> the indexes of the
    // to-one relationships.
    struct KnownSchema {
        std::map<std::string, std::set<std::string>> tables;
        std::set<std::string> indexes;
    };

    KnownSchema knownSchema(const Model& model)
    {
        KnownSchema schema;
        for (const auto& entity : model.entities()) {
            auto& columns = schema.tables[entity->name()];
            columns.insert("_id");
            for (const auto& attribute : entity->attributes())
                columns.insert(attribute.name);
            for (const auto* relationship : entity->toOneRelationships()) {
                columns.insert(relationship->name);
                schema.indexes.insert(entity->name() + "_" + relationship->name + "_index");
            }
            for (const auto& keys : entity->indexes())
                schema.indexes.insert(Entity::indexName(entity->name(), keys));
        }
        return schema;
    }

    // Compares the file's tables, columns and indexes with the model's.
    base::Status checkSchema(Connection& connection, const Model& model, int version)
    {
        const KnownSchema known = knownSchema(model);
        base::Status error;
        auto statement = connection.prepare("SELECT type, name FROM sqlite_schema", error);
        if (!statement.isValid())
            return error;
        std::set<std::string> tables;
        while (true) {
            auto step = statement.step();
            if (step == detail::Statement::Step::Error)
                return connection.lastFailure();
            if (step == detail::Statement::Step::Done)
                break;
            const std::string type(statement.text(0));
            const std::string name(statement.text(1));
            if (type == "table" && known.tables.count(name))
                tables.insert(name);
            else if (type == "index" && (known.indexes.count(name) || name.starts_with("sqlite_autoindex_")))
                continue;
            else
                return base::Status::other("it holds the " + type + " \"" + name + "\", which is not ours");
        }
        for (const auto& [table, columns] : known.tables) {
            if (!tables.count(table)) {
                if (version == model.version())
                    return base::Status::other("the table \"" + table + "\" is missing");
                continue;
            }
            auto found = existingNames(connection, "SELECT name FROM pragma_table_info(?)", error, Value(table));
            if (!error)
                return error;
            for (const auto& column : found) {
                if (!columns.count(column))
                    return base::Status::other(
                        "the table \"" + table + "\" has the column \"" + column + "\", which is not ours");
            }
            if (version == model.version() && found.size() != columns.size())
                return base::Status::other("the table \"" + table + "\" lacks columns");
        }
        return {};
    }

    struct BlobDeleter {
        void operator()(sqlite3_blob* blob) const { sqlite3_blob_close(blob); }
    };

    // The column names of `table`, in order.
    std::vector<std::string> columnsOf(Connection& connection, const std::string& table, base::Status& error)
    {
        std::vector<std::string> columns;
        auto statement = connection.prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid", error);
        if (!statement.isValid())
            return columns;
        statement.bind(1, Value(table));
        while (true) {
            auto step = statement.step();
            if (step == detail::Statement::Step::Error) {
                error = connection.lastFailure();
                break;
            }
            if (step == detail::Statement::Step::Done)
                break;
            columns.emplace_back(statement.text(0));
        }
        return columns;
    }

    // The first value of `table` larger than `maxBytes`. A value is opened as a blob, which reads
    // only the row's header (its size) and none of its content, whatever its type; a null or a
    // number cannot be opened so and is small anyway.
    base::Status findInTable(Connection& connection, const std::string& table, std::uint64_t maxBytes,
        std::optional<Store::OversizedValue>& found)
    {
        base::Status error;
        auto columns = columnsOf(connection, table, error);
        if (!error)
            return error;
        std::string quoted = "\"";
        for (char c : table)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += '"';
        auto rows = connection.prepare("SELECT rowid FROM " + quoted, error);
        if (!rows.isValid())
            return error;
        std::vector<std::unique_ptr<sqlite3_blob, BlobDeleter>> blobs(columns.size());
        while (true) {
            auto step = rows.step();
            if (step == detail::Statement::Step::Error)
                return connection.lastFailure();
            if (step == detail::Statement::Step::Done)
                return {};
            const sqlite3_int64 row = rows.integer(0);
            for (std::size_t i = 0; i < columns.size(); ++i) {
                auto& blob = blobs[i];
                bool open = blob && sqlite3_blob_reopen(blob.get(), row) == SQLITE_OK;
                if (!open) {
                    // A failed reopen leaves the handle unusable: it is closed and opened afresh.
                    blob.reset();
                    sqlite3_blob* opened = nullptr;
                    int code = sqlite3_blob_open(
                        connection.handle(), "main", table.c_str(), columns[i].c_str(), row, 0, &opened);
                    blob.reset(opened);
                    if (code != SQLITE_OK) {
                        blob.reset();
                        continue;
                    }
                }
                auto bytes = static_cast<std::uint64_t>(sqlite3_blob_bytes(blob.get()));
                if (bytes > maxBytes) {
                    found = Store::OversizedValue { table, columns[i], bytes };
                    return {};
                }
            }
        }
    }

} // namespace

base::Status Store::findOversizedValue(
    const std::filesystem::path& path, std::uint64_t maxBytes, std::optional<OversizedValue>& found)
{
    found.reset();
    base::Status error;
    auto connection = Connection::open(path, Connection::Mode::ReadOnly, error);
    if (!connection)
        return error;
    (void)connection->execute("PRAGMA trusted_schema = OFF");
    // A row holds all its values, so only a table with a row larger than the bound can hold such
    // a value. The statistics come from the cells' headers; no row is read.
    std::vector<std::string> tables;
    {
        auto statement = connection->prepare("SELECT s.name FROM dbstat('main', 1) AS s JOIN sqlite_schema AS t "
                                             "ON t.name = s.name AND t.type = 'table' WHERE s.mx_payload > ?",
            error);
        if (!statement.isValid())
            return error;
        statement.bind(1, Value(static_cast<std::int64_t>(std::min<std::uint64_t>(maxBytes, INT64_MAX))));
        while (true) {
            auto step = statement.step();
            if (step == detail::Statement::Step::Error)
                return connection->lastFailure();
            if (step == detail::Statement::Step::Done)
                break;
            tables.emplace_back(statement.text(0));
        }
    }
    for (const auto& table : tables) {
        if (auto status = findInTable(*connection, table, maxBytes, found); !status || found)
            return status;
    }
    return {};
}

base::Status Store::checkFile(const std::filesystem::path& path, const Model& model)
{
    const std::string prefix = "store " + path.string() + " is not usable: ";
    auto fail = [&](const std::string& reason, base::Status::Kind kind) {
        return base::Status::error(prefix + reason, kind);
    };
    using Kind = base::Status::Kind;
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code) || std::filesystem::file_size(path, code) == 0)
        return fail("there is no file, or it is empty", Kind::NotFound);
    base::Status error;
    auto connection = Connection::open(path, Connection::Mode::ReadOnly, error);
    if (!connection)
        return error.withPrefix(prefix);
    // Nothing the file's schema names may run our functions while it is read.
    (void)connection->execute("PRAGMA trusted_schema = OFF");
    std::string answer;
    if (auto status = queryOne(*connection, "PRAGMA integrity_check(1)", answer); !status)
        return status.withPrefix(prefix);
    if (answer != "ok")
        return fail("the integrity check failed (" + answer + ")", Kind::Damaged);
    if (auto status = queryOne(*connection, "PRAGMA user_version", answer); !status)
        return status.withPrefix(prefix);
    const int version = std::atoi(answer.c_str());
    if (version > model.version())
        return fail("it was written by a newer version (schema " + std::to_string(version) + ", this program knows "
                + std::to_string(model.version()) + ")",
            Kind::Refused);
    if (version < 1)
        return fail("it holds no store of ours", Kind::Damaged);
    if (auto status = checkSchema(*connection, model, version); !status)
        return status.withPrefix(prefix);
    return {};
}

} // namespace data
