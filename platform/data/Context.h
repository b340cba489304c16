#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Object.h"
#include "platform/data/Store.h"
#include "platform/data/detail/ContextMutex.h"

namespace data {

namespace detail {
    class StoreFilesThread;
    class Statement;
    struct ResultColumn;
}

// The result of a dictionary fetch as a table, for readers of many rows: the request's
// propertiesToFetch as columns, and each row's values in that order, with no dictionary per row.
struct ValueRows {
    std::vector<std::string> columns;
    std::vector<Value> values; // row after row, columns.size() values each

    std::size_t size() const { return columns.empty() ? 0 : values.size() / columns.size(); }
    const Value& at(std::size_t row, std::size_t column) const { return values[row * columns.size() + column]; }
    // The column of that name; -1 when the fetch has none.
    int columnIndex(std::string_view name) const;
};

// The one place where objects of a store live and change. Unsaved inserts, changes and
// deletions are seen at once by every fetch, count and sum of this context; save() makes them
// permanent, rollback() forgets them.
//
//     auto context = data::Context::make(store);
//     auto account = context->insertNewObject("Account");
//     account->setValue("name", "Home");
//     base::Status error;
//     auto request = data::FetchRequest::make("Expense");
//     request->setPredicate(data::Predicate::format("date >= %@ and date < %@ and account = %@",
//                                                   {start, end, account}));
//     request->setSortDescriptors({{"date", false}});
//     auto rows = context->executeFetchEx(*request, error);   // empty, error filled, on failure
//     if (auto status = context->save(); !status) ...
//
// Each save is folded into the store file before save() answers (Store::foldCommits()), and the
// context watches the store's folder: when another program moves, renames or removes the store's
// files, the store follows at once (followStoreFiles(), on the context's thread for the store's
// files), not only at the next write or look.
//
// Threads: any. One recursive lock guards every call on the context and on its objects;
// performAndWait(f) runs f under it (nesting is fine), perform(f) runs f later, in order, on
// the context's own thread. The one wait for the disk, a save's flush, is made with the lock let
// go (see save()): a slow disk keeps no other thread's reads waiting. Owns its objects' rows;
// returned objects stay valid as long as the caller holds them. A store has at most one context.
// Changes still unsaved when the context goes are discarded.
class Context : public std::enable_shared_from_this<Context> {
public:
    // Requires: no other context was made for `store`.
    static std::shared_ptr<Context> make(std::shared_ptr<Store> store);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const std::shared_ptr<Store>& store() const { return store_; }
    const Model& model() const { return *model_; }

    // A new object with the entity's default values, unsaved; nullptr when the store cannot be
    // written (another program holds it past the busy timeout, a full disk), and the next save()
    // then reports why. Callers must check the result: a failed insert is an error like a failed
    // save. Requires: the model has the entity.
    std::shared_ptr<Object> insertNewObject(std::string_view entityName);
    // The same, with the reason for a failure in `error` (ok on success).
    [[nodiscard]] std::shared_ptr<Object> insertNewObject(std::string_view entityName, base::Status& error);
    // A new object whose attributes and to-one relationships named in `values` are set (objects
    // of this context for relationships), the rest at their defaults: the row is written whole by
    // one prepared statement. nullptr with `error` filled when a value does not fit its key or the
    // row cannot be written; nothing of it is in the store then.
    [[nodiscard]] std::shared_ptr<Object> insertNewObject(
        std::string_view entityName, const Dictionary& values, base::Status& error);
    // Writes rows without making objects of them, for copying many rows at once: `rows.columns`
    // name attributes and to-one relationships of the entity (objects of this context, or null),
    // the rest take their defaults, each row written whole by one prepared statement. The rows
    // are unsaved changes like inserted objects: seen by fetches at once, made permanent by
    // save(), removed by rollback(). Not ok when a column is no key of the entity, a value does
    // not fit its key (a text longer than the model's bound included), a required attribute would
    // stay null, or the store cannot be written:
    // nothing of the failing row is written then, and the rows before it stay pending.
    [[nodiscard]] base::Status insertRows(std::string_view entityName, const ValueRows& rows);
    // Marks the object deleted, removes it from fetches and clears to-one relationships that
    // point at it. Deleting a deleted object does nothing.
    void deleteObject(const std::shared_ptr<Object>& object);

    // The object of the entity's row with this key (Object::id(), or a rowKey() column of a
    // dictionary fetch), unsaved changes included; nullptr when there is no such row. A deleted
    // row whose object is still held somewhere (its deletion saved or not) gives that object,
    // marked deleted. Requires: the model has the entity.
    std::shared_ptr<Object> existingObject(std::string_view entityName, std::int64_t key);

    // The matching objects; on failure (an invalid predicate, an unknown key, the store failing)
    // an empty result with the error in `error`. `error` is set to ok on success.
    [[nodiscard]] std::vector<std::shared_ptr<Object>> executeFetchEx(const FetchRequest& request, base::Status& error);
    // The same for dictionary results: the request's propertiesToFetch, grouped and distinct as
    // it says. A request with only expressions and no group-by gives exactly one dictionary.
    [[nodiscard]] std::vector<Dictionary> executeDictionaryFetchEx(const FetchRequest& request, base::Status& error);
    // The same rows as a table.
    [[nodiscard]] ValueRows executeValueRowsFetchEx(const FetchRequest& request, base::Status& error);
    // The same table handed to `onBatch` `batchSize` rows at a time (the last batch may hold
    // fewer), so that a reader of a whole table holds one batch, not the table. `onBatch` returns
    // false to stop early. Not ok when the fetch fails, before or between batches. Requires:
    // batchSize > 0; onBatch changes nothing in this context (other contexts are fine).
    [[nodiscard]] base::Status executeValueRowsFetchInBatches(
        const FetchRequest& request, std::size_t batchSize, const std::function<bool(const ValueRows& batch)>& onBatch);
    // The highest key of the entity's rows (Object::id()), unsaved changes included; 0 without rows;
    // std::nullopt with `error` filled on failure. For a reader that follows the rows appended
    // after it (FetchRequest::setRowKeysAbove()). Requires: the model has the entity.
    [[nodiscard]] std::optional<std::int64_t> lastRowKey(std::string_view entityName, base::Status& error);
    // How many objects the request would fetch; std::nullopt with `error` filled on failure.
    [[nodiscard]] std::optional<std::int64_t> countForFetchRequest(const FetchRequest& request, base::Status& error);

    bool hasChanges() const;
    // The first write that failed since the last save or rollback, which save() answers then (a
    // read-only store, a full disk, with its kind); ok when none failed.
    base::Status writeFailure() const;

    // For tests of what callers do when a read fails: from now on every fetch of the entity
    // (executeFetchEx(), and the dictionary fetches: executeDictionaryFetchEx(),
    // executeValueRowsFetchEx(), executeValueRowsFetchInBatches()) fails as a store that cannot be
    // read would, until called again with "". Counts are not affected.
    void failFetchesOfForTesting(std::string entityName);

    // What this context has read so far: the fetches, counts and sums it ran (one statement each)
    // and the objects it made from rows. For tests that hold a reader to the statements and
    // objects it needs.
    struct ReadCounts {
        std::uint64_t fetches = 0;
        std::uint64_t objectsMade = 0;
    };
    ReadCounts readCounts() const;

    // Writes every unsaved change to the store file. On failure (a required attribute unset, a
    // text longer than the model's bound, the disk) the status says why and the changes stay
    // pending: a later save may succeed, and rollback() returns to the last saved state. With no
    // changes it does nothing. Once changes are written, kDidSaveNotification is posted.
    // The changes are refused, and discarded, when the file at the store's path or its log is no
    // longer the store's as they would be committed (another program replaced or removed it), and
    // when the file at the path is not the one that took them, looked at once more after the
    // commit. The store file holds them when it answers ok, unless a reader of another program
    // kept them in the log beside it (they go into the file at a later look).
    // The commit is made under the lock; its flush to disk (Store::flushCommits()) with every level
    // of the lock the calling thread holds let go, performAndWait()'s included, and taken back
    // before save() answers. Meanwhile other threads read the committed changes, and a save of
    // theirs commits after this one and is answered only once its own commit holds on disk. Not
    // ok, with the changes committed, when the disk fails to take them.
    [[nodiscard]] base::Status save();
    // For tests of what happens between the save's last look at the files and its commit: runs
    // `hook` under the lock just before each COMMIT. An empty function removes it.
    void setBeforeCommitForTesting(std::function<void()> hook);
    // Posted on base::NotificationCenter::defaultCenter() after each save() that wrote changes, on
    // the saving thread, with the context (a `const data::Context*`) as its object. The saver may
    // still hold the context's lock (performAndWait): observers keep to quick work and hand the
    // rest to a queue.
    static constexpr const char* kDidSaveNotification = "ContextDidSaveNotification";
    // Looks whether another connection to the store's file (another program, or another Store of
    // it) committed changes since this context last looked, or since the store was opened. When one
    // did, the objects of this context read their saved values again, the store records its log as
    // it now is, changesElsewhere() counts one more, and kDidSaveNotification is posted as after a
    // save of this context's own, so that whoever follows the saves follows these too. Answers
    // whether it found any. Looks only while this context has no unsaved changes (answering false
    // otherwise; a later call finds them). One pragma that reads no page.
    bool noticeChangesElsewhere();
    // Follows the store's files (Store::followFiles()) while no write transaction is open: a log
    // another program removed is folded into the file; a file another program put at the store's
    // path is taken up, the objects read their values from it, the saved insert keys are
    // forgotten, and the next noticeChangesElsewhere() tells whoever follows the store. Answers
    // Replaced when it took up another file, Displaced while what is at the path cannot be opened
    // (no write is made then), the fold's failure while a removed log cannot be folded (no write is
    // made then either), ok otherwise. Every write transaction begins with it, the context's
    // folder watcher calls it as soon as the store's files change, and a commit is refused (its
    // changes rolled back) when the file at the path or its log is no longer the store's.
    base::Status followStoreFiles();
    // How many times noticeChangesElsewhere() has found changes made elsewhere.
    std::uint64_t changesElsewhere() const;
    // Forgets every unsaved change: objects read their saved values again, objects inserted since
    // are marked deleted, deleted ones come back.
    void rollback();

    void performAndWait(const std::function<void()>& work);
    void perform(std::function<void()> work);
    // Runs `work` under the lock with the store's write lock taken (a write transaction open), so
    // that what it writes goes in at once and its save() does not wait. While another program
    // holds the write lock, it waits for it in short slices, leaving the context's lock between
    // them: other threads go on reading and writing the context meanwhile, and none of them waits
    // more than a slice (a few milliseconds) for it. Answers Unavailable, without running `work`,
    // when the lock is still held after Store::writeWaitBound(); any other failure to take it (a
    // closed store, a full disk) likewise. A write transaction `work` leaves open without
    // changes is ended. With a transaction open already (another thread's unsaved changes), runs
    // `work` at once. A caller that holds the context's lock already (performAndWait()) keeps it
    // while it waits. Meant for worker threads: on the main thread it keeps the window waiting for
    // as long as it waits.
    [[nodiscard]] base::Status performWriting(const std::function<void()>& work);

    // For a reader that keeps figures derived from an entity's rows and follows, by their keys, the
    // rows other programs append: from now on the context keeps the keys of the entity's rows it
    // inserts and saves (insertNewObject(), insertRows()), and drops a key when it saves the row's
    // deletion, so that the reader can tell its own rows from rows appended elsewhere.
    void keepSavedInsertKeys(std::string_view entityName);
    // The keys kept for the entity since they were last forgotten, ascending.
    std::vector<std::int64_t> savedInsertKeys(std::string_view entityName) const;
    void forgetSavedInsertKeys(std::string_view entityName);
    // A number that changes each time another connection to the store's file commits, and stays the
    // same otherwise (this context's own commits do not change it): SQLite's PRAGMA data_version,
    // one pragma that reads no page. Inside a write transaction (performWriting()) it cannot change.
    std::int64_t dataVersion();

    struct Private {
        explicit Private() = default;
    };
    Context(const Private&, std::shared_ptr<Store> store);

private:
    friend class Object;
    using Key = std::int64_t;

    struct EntityState;
    EntityState& stateFor(const Entity& entity);
    std::shared_ptr<Object> materialize(const Entity& entity, detail::Statement& row);
    std::shared_ptr<Object> objectWithKey(const Entity& entity, Key key);
    std::vector<std::shared_ptr<Object>> objectsPointingAt(const Object& object, const Relationship& toMany);
    base::Status beginIfNeeded();
    // followStoreFiles() under the lock.
    base::Status followFiles();
    // Where `key` goes in a row of `entity` (attributes, then to-ones), for inserts; -1 for none.
    static int slotOf(const Entity& entity, std::string_view key);
    static base::Status noSuchKey(const Entity& entity, std::string_view key);
    // slotOf() for each of `keys`; not ok when one is no key of the entity.
    base::Status rowSlots(
        const Entity& entity, const std::vector<std::string_view>& keys, std::vector<int>& slots) const;
    // Puts `value` for `key` into `slot` of a row of `entity`; not ok when it does not fit.
    base::Status fillSlot(const Entity& entity, std::string_view key, int slot, const Value& value,
        std::vector<Value>& values, std::vector<Key>& toOnes) const;
    // Runs a dictionary fetch: `columns` says what each result column is, and `readRow` reads
    // every row's columns from the statement, and returns false to read no more rows. Not ok (and
    // no more rows read) on failure.
    base::Status runDictionaryFetch(const FetchRequest& request, std::vector<detail::ResultColumn>& columns,
        const std::function<bool(detail::Statement&)>& readRow);
    // Not ok when failFetchesOfForTesting() names the request's entity.
    base::Status failedForTesting(const FetchRequest& request) const;
    void writeAttribute(Object& object, int index, Value value);
    // Notes that `column` (attributes, then to-ones) of a live object changed, for writeDeferred().
    void deferWrite(Object& object, std::size_t column);
    void writeDeferred();
    void writeToOne(Object& object, int index, Key key);
    void markUpdated(Object& object);
    void noteWriteFailure(const std::string& what, const base::Status& error);
    void reloadLiveObjects();
    base::Status validateForSave() const;
    // Not ok when `value` is a text longer than the model's bound (Model::maxTextBytes()).
    base::Status checkTextSize(const Entity& entity, const Attribute& attribute, const Value& value) const;
    // save() under the lock; `committed` says whether changes were written.
    base::Status commit(bool& committed);
    // Notes what a commit saved in the kept insert keys (keepSavedInsertKeys()).
    void keepSavedKeys();
    // Ends a write transaction that holds no change, releasing the store's write lock.
    void endEmptyTransaction();
    void runQueue();

    const std::shared_ptr<Store> store_;
    const std::shared_ptr<const Model> model_;

    // Guarded by mutex_.
    mutable detail::ContextMutex mutex_;
    std::unordered_map<const Entity*, std::unique_ptr<EntityState>> entities_;
    std::set<std::shared_ptr<Object>> inserted_;
    std::set<std::shared_ptr<Object>> updated_;
    std::set<std::shared_ptr<Object>> deleted_;
    // Objects whose latest values are only in memory: inserted ones have their rows written whole,
    // one statement each, saved ones their changed columns, before anything reads the store's
    // pending state or commits.
    std::vector<std::shared_ptr<Object>> unwritten_;
    bool rowsInserted_ = false; // insertRows() wrote rows that are not saved yet
    // Of the saved ones among them: which columns (attributes, then to-ones) changed.
    std::unordered_map<const Object*, std::vector<bool>> unwrittenColumns_;
    bool inTransaction_ = false;
    std::uint64_t changesElsewhere_ = 0; // see changesElsewhere()
    ReadCounts readCounts_;
    base::Status writeError_; // a write that failed since the last save or rollback
    // Per entity whose saved insert keys are kept: the keys (see keepSavedInsertKeys()).
    std::unordered_map<const Entity*, std::set<Key>> savedInsertKeys_;
    // The keys of rows insertRows() wrote that are not saved yet, per entity whose keys are kept.
    std::unordered_map<const Entity*, std::vector<Key>> unsavedRowKeys_;
    std::string failFetchesOf_; // see failFetchesOfForTesting()
    std::function<void()> beforeCommit_; // see setBeforeCommitForTesting()

    // Guarded by queueMutex_: the work of perform(), run in order on worker_.
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread worker_;

    // Watches the store's folder and follows its files (followStoreFiles()), and flushes the
    // store's record of its log, on a thread of its own; it goes first when the context goes.
    std::unique_ptr<detail::StoreFilesThread> filesThread_;
};

} // namespace data
