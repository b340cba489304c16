#include "platform/data/Context.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/detail/Coercion.h"
#include "platform/data/detail/Connection.h"
#include "platform/data/detail/QueryBuilder.h"
#include "platform/data/detail/StoreFilesThread.h"

namespace data {

using detail::Connection;
using detail::quoteName;
using detail::Statement;

// What the context keeps per entity: its live objects and its prepared SQL texts.
struct Context::EntityState {
    explicit EntityState(const Entity& entity)
        : entity(entity)
    {
        const std::string table = quoteName(entity.name());
        selectByKey = "SELECT " + detail::objectColumns(entity) + " FROM " + table + " AS t0 WHERE t0.\"_id\" = ?";
        std::string columns, values;
        for (const auto& attribute : entity.attributes()) {
            columns += (columns.empty() ? "" : ", ") + quoteName(attribute.name);
            values += values.empty() ? "?" : ", ?";
            updates.push_back("UPDATE " + table + " SET " + quoteName(attribute.name) + " = ? WHERE \"_id\" = ?");
        }
        for (const auto* relationship : entity.toOneRelationships()) {
            columns += (columns.empty() ? "" : ", ") + quoteName(relationship->name);
            values += values.empty() ? "?" : ", ?";
            updates.push_back("UPDATE " + table + " SET " + quoteName(relationship->name) + " = ? WHERE \"_id\" = ?");
        }
        insert = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                 : "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")";
        std::string assignments;
        for (const auto& update : updates)
            assignments += (assignments.empty() ? "" : ", ")
                + update.substr(update.find(" SET ") + 5, update.find(" WHERE ") - update.find(" SET ") - 5);
        updateRow = assignments.empty() ? "" : "UPDATE " + table + " SET " + assignments + " WHERE \"_id\" = ?";
        remove = "DELETE FROM " + table + " WHERE \"_id\" = ?";
    }

    const Entity& entity;
    std::string selectByKey;
    std::string insert;
    std::string remove;
    std::vector<std::string> updates; // per attribute, then per to-one relationship
    std::string updateRow; // every attribute and to-one relationship at once

    std::unordered_map<Key, std::weak_ptr<Object>> live; // the identity map
    std::unordered_map<Key, std::shared_ptr<Object>> pendingDeleted; // deleted, not saved yet
    std::size_t sweepAt = 4096; // when `live` grows past this, forget expired entries
};

namespace {

    // Set on a context's worker thread when queued work let go of the context's last reference, so
    // that the context ended on its own worker (see runQueue).
    thread_local bool workerOutlivedItsContext = false;

    // Prepares the statement and binds the parameters in order, without copying them: they must
    // outlive the statement. An invalid statement (and the error) when it does not prepare.
    Statement prepareBound(
        Connection& connection, const std::string& sql, const std::vector<Value>& parameters, base::Status& error)
    {
        auto statement = connection.prepare(sql, error);
        if (!statement.isValid())
            return statement;
        for (std::size_t i = 0; i < parameters.size(); ++i)
            statement.bindBorrowed(static_cast<int>(i + 1), parameters[i]);
        return statement;
    }

    bool run(Connection& connection, const std::string& sql, const std::vector<Value>& parameters, base::Status& error)
    {
        auto statement = prepareBound(connection, sql, parameters, error);
        if (!statement.isValid())
            return false;
        if (statement.step() == Statement::Step::Error) {
            error = connection.lastFailure();
            return false;
        }
        return true;
    }

} // namespace

// MARK: Life

Context::Context(const Private&, std::shared_ptr<Store> store)
    : store_(std::move(store))
    , model_(store_->model())
{
}

std::shared_ptr<Context> Context::make(std::shared_ptr<Store> store)
{
    assert(store);
    [[maybe_unused]] bool attached = store->attachContext();
    assert(attached && "a store has one context");
    auto context = std::make_shared<Context>(Private {}, std::move(store));
    // The thread calls into the context until it is stopped, first thing in the destructor.
    const auto& path = context->store_->path();
    const std::string name = path.filename().string();
    context->filesThread_ = std::make_unique<detail::StoreFilesThread>(
        path.parent_path(), std::vector<std::string> { name, name + "-wal", name + "-shm" }, [raw = context.get()] {
            (void)raw->followStoreFiles();
            base::trace("Store files followed as the folder changed");
        });
    auto* thread = context->filesThread_.get();
    context->store_->setRecordFlusher([thread](std::function<void()> flush) { thread->post(std::move(flush)); });
    // The record the open wrote goes to the disk from there.
    thread->post([store = context->store_] { (void)store->flushRecord(); });
    return context;
}

Context::~Context()
{
    store_->setRecordFlusher({});
    filesThread_.reset();
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    if (worker_.joinable()) {
        if (worker_.get_id() == std::this_thread::get_id()) {
            // Queued work let go of the last reference: the worker must not look at this context
            // again once its work is gone.
            workerOutlivedItsContext = true;
            worker_.detach();
        } else {
            worker_.join();
        }
    }
    if (inTransaction_)
        (void)store_->writer().execute("ROLLBACK");
    store_->detachContext();
}

Context::EntityState& Context::stateFor(const Entity& entity)
{
    auto& state = entities_[&entity];
    if (!state)
        state = std::make_unique<EntityState>(entity);
    return *state;
}

// MARK: Objects

std::shared_ptr<Object> Context::materialize(const Entity& entity, Statement& row)
{
    auto& state = stateFor(entity);
    Key key = row.integer(0);
    auto& slot = state.live[key];
    if (auto existing = slot.lock())
        return existing;
    if (auto deleted = state.pendingDeleted.find(key); deleted != state.pendingDeleted.end()) {
        state.live.erase(key);
        return deleted->second; // a fetch of committed rows may still meet a row deleted since
    }
    auto object = std::make_shared<Object>(Object::Private {}, model_, entity, weak_from_this(), key);
    ++readCounts_.objectsMade;
    int column = 1;
    object->values_.reserve(entity.attributes().size());
    for (const auto& attribute : entity.attributes())
        object->values_.push_back(detail::readColumn(row, column++, attribute.type));
    object->toOnes_.reserve(entity.toOneRelationships().size());
    for (std::size_t i = 0; i < entity.toOneRelationships().size(); ++i, ++column)
        object->toOnes_.push_back(row.isNull(column) ? 0 : row.integer(column));
    slot = object;
    if (state.live.size() > state.sweepAt) {
        std::erase_if(state.live, [](const auto& entry) { return entry.second.expired(); });
        state.sweepAt = std::max<std::size_t>(4096, state.live.size() * 2);
    }
    return object;
}

std::shared_ptr<Object> Context::objectWithKey(const Entity& entity, Key key)
{
    if (key == 0)
        return nullptr;
    auto& state = stateFor(entity);
    if (auto found = state.live.find(key); found != state.live.end()) {
        if (auto object = found->second.lock())
            return object;
    }
    writeDeferred();
    base::Status error;
    auto statement = store_->writer().prepare(state.selectByKey, error);
    if (!statement.isValid())
        return nullptr;
    statement.bind(1, Value(key));
    if (statement.step() != Statement::Step::Row)
        return nullptr;
    return materialize(entity, statement);
}

std::shared_ptr<Object> Context::existingObject(std::string_view entityName, std::int64_t key)
{
    std::lock_guard lock(mutex_);
    const Entity* entity = model_->entity(entityName);
    assert(entity);
    if (!entity)
        return nullptr;
    if (auto& state = stateFor(*entity); state.pendingDeleted.contains(key))
        return state.pendingDeleted.at(key);
    return objectWithKey(*entity, key);
}

std::vector<std::shared_ptr<Object>> Context::objectsPointingAt(const Object& object, const Relationship& toMany)
{
    std::vector<std::shared_ptr<Object>> result;
    const Entity* destination = model_->entity(toMany.destination);
    const std::string sql = "SELECT " + detail::objectColumns(*destination) + " FROM " + quoteName(destination->name())
        + " AS t0 WHERE t0." + quoteName(toMany.inverse) + " = ? ORDER BY t0.\"_id\"";
    writeDeferred();
    base::Status error;
    auto statement = store_->writer().prepare(sql, error);
    if (!statement.isValid())
        return result;
    statement.bind(1, Value(object.id()));
    while (statement.step() == Statement::Step::Row)
        result.push_back(materialize(*destination, statement));
    return result;
}

std::shared_ptr<Object> Context::insertNewObject(std::string_view entityName)
{
    base::Status error;
    return insertNewObject(entityName, Dictionary {}, error);
}

std::shared_ptr<Object> Context::insertNewObject(std::string_view entityName, base::Status& error)
{
    return insertNewObject(entityName, Dictionary {}, error);
}

int Context::slotOf(const Entity& entity, std::string_view key)
{
    if (int index = entity.attributeIndex(key); index >= 0)
        return index;
    if (int toOne = entity.toOneIndex(key); toOne >= 0)
        return static_cast<int>(entity.attributes().size()) + toOne;
    return -1;
}

base::Status Context::rowSlots(
    const Entity& entity, const std::vector<std::string_view>& keys, std::vector<int>& slots) const
{
    slots.clear();
    for (std::string_view key : keys) {
        const int slot = slotOf(entity, key);
        if (slot < 0)
            return noSuchKey(entity, key);
        slots.push_back(slot);
    }
    return {};
}

base::Status Context::noSuchKey(const Entity& entity, std::string_view key)
{
    return base::Status::other(
        "cannot insert a " + entity.name() + ": " + std::string(key) + " is no attribute or relationship of it");
}

base::Status Context::fillSlot(const Entity& entity, std::string_view key, int slot, const Value& value,
    std::vector<Value>& values, std::vector<Key>& toOnes) const
{
    const std::size_t attributeCount = entity.attributes().size();
    const auto index = static_cast<std::size_t>(slot);
    if (index < attributeCount) {
        auto converted = detail::toAttributeValue(value, entity.attributes()[index].type);
        if (!converted)
            return base::Status::other(
                "cannot insert a " + entity.name() + ": the value for " + std::string(key) + " does not fit its type");
        if (auto status = checkTextSize(entity, entity.attributes()[index], *converted); !status)
            return status.withPrefix("cannot insert a " + entity.name() + ": ");
        values[index] = std::move(*converted);
        return {};
    }
    const std::string& destination = entity.toOneRelationships()[index - attributeCount]->destination;
    const auto target = value.object();
    if ((!target && !value.isNull())
        || (target && (target->entityName() != destination || target->context_.lock().get() != this)))
        return base::Status::other("cannot insert a " + entity.name() + ": the value for " + std::string(key)
            + " is no " + destination + " of this store");
    toOnes[index - attributeCount] = target ? target->id() : 0;
    return {};
}

std::shared_ptr<Object> Context::insertNewObject(
    std::string_view entityName, const Dictionary& given, base::Status& error)
{
    std::lock_guard lock(mutex_);
    error = base::Status::ok();
    const Entity* entity = model_->entity(entityName);
    assert(entity && "insert of an entity the model does not have");
    if (!entity) {
        error = base::Status::other("cannot insert: the model has no entity " + std::string(entityName));
        return nullptr;
    }
    // The row's values: attributes, then to-one keys, as the insert statement lists them.
    const std::size_t attributeCount = entity->attributes().size();
    std::vector<Value> values;
    values.reserve(attributeCount + entity->toOneRelationships().size());
    for (const auto& attribute : entity->attributes())
        values.push_back(attribute.defaultValue);
    std::vector<Key> toOnes(entity->toOneRelationships().size(), 0);
    for (const auto& [key, value] : given) {
        const int slot = slotOf(*entity, key);
        error = slot < 0 ? noSuchKey(*entity, key) : fillSlot(*entity, key, slot, value, values, toOnes);
        if (!error)
            return nullptr;
    }
    for (Key key : toOnes)
        values.push_back(key == 0 ? Value() : Value(key));

    auto& state = stateFor(*entity);
    error = beginIfNeeded();
    if (!error || !run(store_->writer(), state.insert, values, error)) {
        noteWriteFailure("cannot insert a " + entity->name(), error);
        error = error.withPrefix("cannot insert a " + entity->name() + ": ");
        return nullptr;
    }
    Key key = store_->writer().lastInsertKey();
    auto object = std::make_shared<Object>(Object::Private {}, model_, *entity, weak_from_this(), key);
    values.resize(attributeCount);
    object->values_ = std::move(values);
    object->toOnes_ = std::move(toOnes);
    object->isInserted_ = true;
    state.live[key] = object;
    inserted_.insert(object);
    return object;
}

base::Status Context::insertRows(std::string_view entityName, const ValueRows& rows)
{
    std::lock_guard lock(mutex_);
    const Entity* entity = model_->entity(entityName);
    if (!entity)
        return base::Status::other("cannot insert: the model has no entity " + std::string(entityName));
    const std::vector<std::string_view> keys(rows.columns.begin(), rows.columns.end());
    std::vector<int> slots;
    if (auto status = rowSlots(*entity, keys, slots); !status)
        return status;
    if (rows.size() == 0)
        return {};
    writeDeferred();
    base::Status error = beginIfNeeded();
    if (!error) {
        noteWriteFailure("cannot insert a " + entity->name(), error);
        return error.withPrefix("cannot insert a " + entity->name() + ": ");
    }
    // Each row is bound from where its values are: the given value when it is in the
    // attribute's type already, a converted copy when not, the default for columns not given.
    const auto& attributes = entity->attributes();
    const std::size_t attributeCount = attributes.size();
    std::vector<Value> defaults;
    for (const auto& attribute : attributes)
        defaults.push_back(attribute.defaultValue);
    std::vector<const Value*> bound(attributeCount);
    std::vector<Value> converted(slots.size());
    std::vector<Value> scratch(attributeCount); // where fillSlot() puts a converted value
    std::vector<Key> toOnes;
    const auto& state = stateFor(*entity);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t i = 0; i < attributeCount; ++i)
            bound[i] = &defaults[i];
        toOnes.assign(entity->toOneRelationships().size(), 0);
        for (std::size_t column = 0; column < slots.size(); ++column) {
            const Value& value = rows.at(row, column);
            const auto slot = static_cast<std::size_t>(slots[column]);
            if (slot < attributeCount && detail::isAttributeValue(value, attributes[slot].type)) {
                if (auto status = checkTextSize(*entity, attributes[slot], value); !status)
                    return status.withPrefix("cannot insert a " + entity->name() + ": ");
                bound[slot] = &value;
                continue;
            }
            if (auto status = fillSlot(*entity, keys[column], slots[column], value, scratch, toOnes); !status)
                return status;
            if (slot < attributeCount) {
                converted[column] = std::move(scratch[slot]);
                bound[slot] = &converted[column];
            }
        }
        for (std::size_t i = 0; i < attributeCount; ++i) {
            if (attributes[i].optionality == Optionality::Required && bound[i]->isNull())
                return base::Status::other(
                    "cannot insert a " + entity->name() + ": " + attributes[i].name + " is required but not set");
        }
        auto statement = store_->writer().prepare(state.insert, error);
        if (statement.isValid()) {
            int parameter = 1;
            for (const Value* value : bound)
                statement.bindBorrowed(parameter++, *value);
            for (Key key : toOnes)
                statement.bind(parameter++, key == 0 ? Value() : Value(key));
            if (statement.step() != Statement::Step::Error) {
                rowsInserted_ = true;
                if (savedInsertKeys_.contains(entity))
                    unsavedRowKeys_[entity].push_back(store_->writer().lastInsertKey());
                continue;
            }
            error = store_->writer().lastFailure();
        }
        noteWriteFailure("cannot insert a " + entity->name(), error);
        return error.withPrefix("cannot insert a " + entity->name() + ": ");
    }
    return {};
}

void Context::deleteObject(const std::shared_ptr<Object>& object)
{
    std::lock_guard lock(mutex_);
    if (!object || object->isDeleted_ || object->context_.lock().get() != this)
        return;
    writeDeferred();
    base::Status error = beginIfNeeded();
    if (!error || !run(store_->writer(), stateFor(object->entity()).remove, { Value(object->id()) }, error)) {
        noteWriteFailure("cannot delete a " + object->entityName(), error);
        return;
    }
    // Nullify every to-one relationship that points at the object, in the rows and in the
    // live objects.
    for (const auto& entity : model_->entities()) {
        const auto& toOnes = entity->toOneRelationships();
        for (std::size_t i = 0; i < toOnes.size(); ++i) {
            if (toOnes[i]->destination != object->entityName())
                continue;
            auto& state = stateFor(*entity);
            const std::string sql = "UPDATE " + quoteName(entity->name()) + " SET " + quoteName(toOnes[i]->name)
                + " = NULL WHERE " + quoteName(toOnes[i]->name) + " = ?";
            if (!run(store_->writer(), sql, { Value(object->id()) }, error))
                noteWriteFailure("cannot clear " + entity->name() + "." + toOnes[i]->name, error);
            for (auto& [key, weak] : state.live) {
                auto pointing = weak.lock();
                if (pointing && pointing->toOnes_[i] == object->id()) {
                    pointing->toOnes_[i] = 0;
                    markUpdated(*pointing);
                }
            }
        }
    }
    auto& state = stateFor(object->entity());
    state.live.erase(object->id());
    object->isDeleted_ = true;
    updated_.erase(object);
    if (object->isInserted_) {
        inserted_.erase(object); // never saved: it simply goes
        return;
    }
    deleted_.insert(object);
    state.pendingDeleted[object->id()] = object;
}

void Context::deferWrite(Object& object, std::size_t column)
{
    if (!object.isInserted_) {
        auto& columns = unwrittenColumns_[&object];
        if (columns.empty())
            columns.resize(object.entity().attributes().size() + object.entity().toOneRelationships().size());
        columns[column] = true;
    }
    if (!object.hasUnwrittenValues_) {
        object.hasUnwrittenValues_ = true;
        unwritten_.push_back(object.shared_from_this());
    }
}

// Writes what changed since the last write: each inserted object's row whole, with one prepared
// statement, instead of a statement per field as it was set; of a saved object each changed
// column once, however often it was set.
void Context::writeDeferred()
{
    if (unwritten_.empty())
        return;
    auto objects = std::move(unwritten_);
    unwritten_.clear();
    base::Status begun = beginIfNeeded();
    for (const auto& object : objects) {
        if (!object->hasUnwrittenValues_)
            continue;
        object->hasUnwrittenValues_ = false;
        std::vector<bool> columns;
        if (auto found = unwrittenColumns_.find(object.get()); found != unwrittenColumns_.end()) {
            columns = std::move(found->second);
            unwrittenColumns_.erase(found);
        }
        if (object->isDeleted_)
            continue;
        if (!begun) {
            noteWriteFailure("cannot change a " + object->entityName(), begun);
            continue;
        }
        const auto& state = stateFor(object->entity());
        const std::size_t attributeCount = object->values_.size();
        auto toOneValue = [&](std::size_t index) {
            Key key = object->toOnes_[index];
            return key == 0 ? Value() : Value(key);
        };
        auto write = [&](const std::string& sql, auto bindValues) {
            base::Status error;
            auto statement = store_->writer().prepare(sql, error);
            if (statement.isValid()) {
                bindValues(statement);
                if (statement.step() != Statement::Step::Error)
                    return;
                error = store_->writer().lastFailure();
            }
            noteWriteFailure("cannot change a " + object->entityName(), error);
        };
        if (object->isInserted_) {
            write(state.updateRow, [&](Statement& statement) {
                int parameter = 1;
                for (const auto& value : object->values_)
                    statement.bindBorrowed(parameter++, value);
                for (std::size_t i = 0; i < object->toOnes_.size(); ++i)
                    statement.bind(parameter++, toOneValue(i));
                statement.bind(parameter, Value(object->id()));
            });
            continue;
        }
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (!columns[column])
                continue;
            write(state.updates[column], [&](Statement& statement) {
                if (column < attributeCount)
                    statement.bindBorrowed(1, object->values_[column]);
                else
                    statement.bind(1, toOneValue(column - attributeCount));
                statement.bind(2, Value(object->id()));
            });
        }
    }
}

// A change waits for writeDeferred(); a saved object's first change takes the write lock at once,
// as every change did when it was written on the spot.
void Context::writeAttribute(Object& object, int index, Value value)
{
    if (object.isDeleted_)
        return;
    if (!object.isInserted_) {
        if (base::Status error = beginIfNeeded(); !error) {
            noteWriteFailure("cannot change a " + object.entityName(), error);
            return;
        }
    }
    deferWrite(object, static_cast<std::size_t>(index));
    object.values_[static_cast<std::size_t>(index)] = std::move(value);
    markUpdated(object);
}

void Context::writeToOne(Object& object, int index, Key key)
{
    if (object.isDeleted_)
        return;
    if (!object.isInserted_) {
        if (base::Status error = beginIfNeeded(); !error) {
            noteWriteFailure("cannot change a " + object.entityName(), error);
            return;
        }
    }
    deferWrite(object, object.entity().attributes().size() + static_cast<std::size_t>(index));
    object.toOnes_[static_cast<std::size_t>(index)] = key;
    markUpdated(object);
}

// Keeps the first failed write for save() to report. When SQLite gave up the whole transaction
// (it does so for a full disk, for instance), the earlier unsaved changes are gone from the file
// too; later writes then start a new transaction, and only a rollback brings the objects back in
// line with the file, so save() refuses until then.
void Context::noteWriteFailure(const std::string& what, const base::Status& error)
{
    std::string message = what + ": " + error.message();
    if (inTransaction_ && !store_->writer().isInTransaction()) {
        inTransaction_ = false;
        message += "; the unsaved changes were lost";
    }
    if (writeError_)
        writeError_ = base::Status::error(message, error.kind());
}

void Context::markUpdated(Object& object)
{
    if (!object.isInserted_ && !object.isDeleted_)
        updated_.insert(object.shared_from_this());
}

// MARK: Fetching

void Context::failFetchesOfForTesting(std::string entityName)
{
    std::lock_guard lock(mutex_);
    failFetchesOf_ = std::move(entityName);
}

base::Status Context::failedForTesting(const FetchRequest& request) const
{
    if (!failFetchesOf_.empty() && request.entityName() == failFetchesOf_)
        return base::Status::other("fetch of " + failFetchesOf_ + " failed: the test made it fail");
    return {};
}

std::vector<std::shared_ptr<Object>> Context::executeFetchEx(const FetchRequest& request, base::Status& error)
{
    std::lock_guard lock(mutex_);
    error = base::Status::ok();
    if (auto failed = failedForTesting(request); !failed) {
        error = failed;
        return {};
    }
    detail::Query query;
    if (auto status = detail::buildObjectQuery(*model_, request, query); !status) {
        error = status;
        return {};
    }
    const Entity& entity = *model_->entity(request.entityName());
    if (request.includesPendingChanges())
        writeDeferred();
    Connection& connection = request.includesPendingChanges() ? store_->writer() : store_->reader();
    ++readCounts_.fetches;
    auto statement = prepareBound(connection, query.sql, query.parameters, error);
    if (!statement.isValid())
        return {};
    std::vector<std::shared_ptr<Object>> result;
    // Each run of rows equal on every sort key comes newest first when the query says so: put it
    // in insertion order as it ends.
    const std::size_t keyCount = query.tieKeyColumns.size();
    std::vector<Value> runKeys(keyCount), rowKeys(keyCount);
    std::size_t runStart = 0;
    auto endRun = [&] {
        std::reverse(result.begin() + std::ptrdiff_t(runStart), result.end());
        runStart = result.size();
    };
    while (true) {
        auto step = statement.step();
        if (step == Statement::Step::Done)
            break;
        if (step == Statement::Step::Error) {
            error = base::Status::other("fetch of " + entity.name() + " failed: " + connection.lastError());
            return {};
        }
        if (keyCount > 0) {
            for (std::size_t i = 0; i < keyCount; ++i)
                rowKeys[i] = detail::readColumn(statement, query.tieKeyColumns[i], query.tieKeyTypes[i]);
            if (rowKeys != runKeys) {
                endRun();
                std::swap(runKeys, rowKeys);
            }
        }
        result.push_back(materialize(entity, statement));
    }
    if (keyCount > 0)
        endRun();
    return result;
}

base::Status Context::runDictionaryFetch(const FetchRequest& request, std::vector<detail::ResultColumn>& columns,
    const std::function<bool(Statement&)>& readRow)
{
    if (auto failed = failedForTesting(request); !failed)
        return failed;
    detail::Query query;
    if (auto status = detail::buildDictionaryQuery(*model_, request, query, columns); !status)
        return status;
    if (request.includesPendingChanges())
        writeDeferred();
    Connection& connection = request.includesPendingChanges() ? store_->writer() : store_->reader();
    ++readCounts_.fetches;
    base::Status error;
    auto statement = prepareBound(connection, query.sql, query.parameters, error);
    if (!statement.isValid())
        return error;
    while (true) {
        auto step = statement.step();
        if (step == Statement::Step::Done)
            return {};
        if (step == Statement::Step::Error)
            return base::Status::other("fetch of " + request.entityName() + " failed: " + connection.lastError());
        if (!readRow(statement))
            return {};
    }
}

std::vector<Dictionary> Context::executeDictionaryFetchEx(const FetchRequest& request, base::Status& error)
{
    std::lock_guard lock(mutex_);
    std::vector<detail::ResultColumn> columns;
    std::vector<Dictionary> result;
    error = runDictionaryFetch(request, columns, [&](Statement& statement) {
        Dictionary row;
        for (std::size_t i = 0; i < columns.size(); ++i)
            row.emplace(columns[i].name, detail::readColumn(statement, static_cast<int>(i), columns[i].type));
        result.push_back(std::move(row));
        return true;
    });
    if (!error)
        result.clear();
    return result;
}

ValueRows Context::executeValueRowsFetchEx(const FetchRequest& request, base::Status& error)
{
    std::lock_guard lock(mutex_);
    std::vector<detail::ResultColumn> columns;
    ValueRows result;
    error = runDictionaryFetch(request, columns, [&](Statement& statement) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            result.values.push_back(detail::readColumn(statement, static_cast<int>(i), columns[i].type));
        return true;
    });
    if (!error) {
        result.values.clear();
        return result;
    }
    for (auto& column : columns)
        result.columns.push_back(std::move(column.name));
    return result;
}

base::Status Context::executeValueRowsFetchInBatches(
    const FetchRequest& request, std::size_t batchSize, const std::function<bool(const ValueRows&)>& onBatch)
{
    assert(batchSize > 0);
    std::lock_guard lock(mutex_);
    std::vector<detail::ResultColumn> columns;
    ValueRows batch;
    auto status = runDictionaryFetch(request, columns, [&](Statement& statement) {
        if (batch.columns.empty()) {
            for (const auto& column : columns)
                batch.columns.push_back(column.name);
            batch.values.reserve(batchSize * columns.size());
        }
        for (std::size_t i = 0; i < columns.size(); ++i)
            batch.values.push_back(detail::readColumn(statement, static_cast<int>(i), columns[i].type));
        if (batch.size() < batchSize)
            return true;
        const bool more = onBatch(batch);
        batch.values.clear();
        return more;
    });
    if (status && batch.size() > 0)
        (void)onBatch(batch);
    return status;
}

int ValueRows::columnIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::int64_t> Context::countForFetchRequest(const FetchRequest& request, base::Status& error)
{
    std::lock_guard lock(mutex_);
    error = base::Status::ok();
    detail::Query query;
    if (auto status = detail::buildCountQuery(*model_, request, query); !status) {
        error = status;
        return std::nullopt;
    }
    if (request.includesPendingChanges())
        writeDeferred();
    Connection& connection = request.includesPendingChanges() ? store_->writer() : store_->reader();
    ++readCounts_.fetches;
    auto statement = prepareBound(connection, query.sql, query.parameters, error);
    if (!statement.isValid())
        return std::nullopt;
    if (statement.step() != Statement::Step::Row) {
        error = base::Status::other("count of " + request.entityName() + " failed: " + connection.lastError());
        return std::nullopt;
    }
    return statement.integer(0);
}

std::optional<std::int64_t> Context::lastRowKey(std::string_view entityName, base::Status& error)
{
    std::lock_guard lock(mutex_);
    error = base::Status::ok();
    const Entity* entity = model_->entity(entityName);
    assert(entity);
    if (!entity) {
        error = base::Status::other("the model has no entity " + std::string(entityName));
        return std::nullopt;
    }
    writeDeferred();
    ++readCounts_.fetches;
    auto statement = store_->writer().prepare("SELECT MAX(\"_id\") FROM " + quoteName(entity->name()), error);
    if (!statement.isValid())
        return std::nullopt;
    if (statement.step() != Statement::Step::Row) {
        error = base::Status::other(
            "the last key of " + entity->name() + " could not be read: " + store_->writer().lastError());
        return std::nullopt;
    }
    return statement.isNull(0) ? 0 : statement.integer(0);
}

// MARK: Saving

Context::ReadCounts Context::readCounts() const
{
    std::lock_guard lock(mutex_);
    return readCounts_;
}

bool Context::hasChanges() const
{
    std::lock_guard lock(mutex_);
    return rowsInserted_ || !inserted_.empty() || !updated_.empty() || !deleted_.empty();
}

base::Status Context::writeFailure() const
{
    std::lock_guard lock(mutex_);
    return writeError_;
}

base::Status Context::beginIfNeeded()
{
    if (inTransaction_)
        return {};
    if (auto followed = followFiles(); !followed)
        return followed;
    auto status = store_->writer().execute("BEGIN IMMEDIATE");
    if (status)
        inTransaction_ = true;
    return status;
}

base::Status Context::checkTextSize(const Entity& entity, const Attribute& attribute, const Value& value) const
{
    const auto bound = model_->maxTextBytes();
    const auto* text = attribute.type == AttributeType::Text ? value.text() : nullptr;
    if (bound == 0 || !text || text->size() <= bound)
        return {};
    return base::Status::other(entity.name() + "." + attribute.name + " holds " + std::to_string(text->size())
        + " bytes, more than the " + std::to_string(bound) + " a text may have");
}

base::Status Context::validateForSave() const
{
    auto check = [this](const std::shared_ptr<Object>& object) -> base::Status {
        const auto& attributes = object->entity().attributes();
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            if (attributes[i].optionality == Optionality::Required && object->values_[i].isNull())
                return base::Status::other(
                    "cannot save: " + object->entityName() + "." + attributes[i].name + " is required but not set");
            if (auto status = checkTextSize(object->entity(), attributes[i], object->values_[i]); !status)
                return status.withPrefix("cannot save: ");
        }
        return {};
    };
    for (const auto& object : inserted_) {
        if (auto status = check(object); !status)
            return status;
    }
    for (const auto& object : updated_) {
        if (auto status = check(object); !status)
            return status;
    }
    return {};
}

base::Status Context::save()
{
    bool committed = false;
    auto status = commit(committed);
    // Outside the lock this call took (a caller may still hold it through performAndWait).
    if (committed)
        base::NotificationCenter::defaultCenter().post(kDidSaveNotification, static_cast<const Context*>(this));
    return status;
}

base::Status Context::commit(bool& committed)
{
    std::lock_guard lock(mutex_);
    if (!inTransaction_ && inserted_.empty() && updated_.empty() && deleted_.empty()) {
        writeError_ = base::Status::ok(); // a failed write with nothing pending spoiled nothing
        return {};
    }
    writeDeferred();
    if (!writeError_)
        return writeError_.withSuffix("; roll back to continue");
    if (auto status = validateForSave(); !status)
        return status;
    if (store_->hasFilesChanged()) {
        // Committed, the changes would go to a file that is no longer at the store's path, or to a
        // log another program removed.
        const bool replaced = store_->isFileReplaced();
        (void)store_->writer().execute("ROLLBACK");
        inTransaction_ = false;
        rollback();
        auto followed = followFiles();
        auto refused = !followed ? followed
            : replaced           ? base::Status::replaced("the store file was replaced")
                                 : base::Status::other("another program removed the store's log; what it held is in "
                                                                 "the file, and this change was not written");
        return refused.withPrefix("cannot save: ").withSuffix("; the unsaved changes were discarded");
    }
    if (beforeCommit_)
        beforeCommit_();
    if (auto status = store_->writer().execute("COMMIT"); !status) {
        if (store_->writer().isInTransaction())
            return status.withPrefix("cannot save: ");
        // SQLite gave the transaction up on its own, and the pending changes with it. Say so,
        // and bring the objects back to what the file holds, rather than keep changes that no
        // later save could write.
        inTransaction_ = false;
        rollback();
        return status.withPrefix("cannot save: ").withSuffix("; the unsaved changes were discarded");
    }
    inTransaction_ = false;
    const std::uint64_t commit = store_->noteCommit();
    const std::uint64_t generation = store_->fileGeneration();
    store_->recordLog();
    keepSavedKeys();
    rowsInserted_ = false;
    for (const auto& object : inserted_)
        object->isInserted_ = false;
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    for (auto& [entity, state] : entities_)
        state->pendingDeleted.clear();
    // The commit is flushed to disk, and goes into the file, with every level of the lock this
    // thread holds let go: a slow disk keeps no reader of the context waiting meanwhile, the
    // window's included. The save is not answered before the disk holds it.
    const int levels = mutex_.unlockAll();
    auto flushed = store_->flushCommits(commit);
    mutex_.relock(levels);
    // The log is emptied, with no flush, so that no save lives only in the log. One that cannot be
    // (a reader of another program is in the way) stays in the log, flushed, beside its file, and
    // goes into the file at a later look. A commit that could not be flushed outside the lock (the
    // files at the path were not the store's own) is flushed here.
    const bool unflushed = !flushed && flushed.kind() == base::Status::Kind::Unavailable;
    if (auto folded = store_->foldCommits(unflushed); unflushed)
        flushed = folded;
    // A log removed meanwhile is folded into the file now, with this commit. A file put at the
    // path meanwhile (after the look above) did not get the commit: that is no save, also when
    // another thread followed the files while the lock was let go.
    if (auto followed = followFiles(); !followed)
        return followed.withPrefix("cannot save: ");
    if (store_->fileGeneration() != generation)
        return base::Status::replaced("cannot save: another program replaced the store file " + store_->path().string()
            + " as the change was saved; the store has the new file open now, and " + "the change is not in it");
    committed = true;
    if (!flushed)
        return flushed.withPrefix("cannot save: the disk did not take the change: ");
    return {};
}

void Context::setBeforeCommitForTesting(std::function<void()> hook)
{
    std::lock_guard lock(mutex_);
    beforeCommit_ = std::move(hook);
}

void Context::keepSavedKeys()
{
    if (savedInsertKeys_.empty())
        return;
    for (const auto& object : inserted_) {
        if (auto kept = savedInsertKeys_.find(&object->entity()); kept != savedInsertKeys_.end())
            kept->second.insert(object->id());
    }
    for (auto& [entity, keys] : unsavedRowKeys_)
        savedInsertKeys_[entity].insert(keys.begin(), keys.end());
    unsavedRowKeys_.clear();
    for (const auto& object : deleted_) {
        if (auto kept = savedInsertKeys_.find(&object->entity()); kept != savedInsertKeys_.end())
            kept->second.erase(object->id());
    }
}

void Context::keepSavedInsertKeys(std::string_view entityName)
{
    std::lock_guard lock(mutex_);
    const Entity* entity = model_->entity(entityName);
    assert(entity);
    if (entity)
        savedInsertKeys_.try_emplace(entity);
}

std::vector<std::int64_t> Context::savedInsertKeys(std::string_view entityName) const
{
    std::lock_guard lock(mutex_);
    const Entity* entity = model_->entity(entityName);
    auto kept = entity ? savedInsertKeys_.find(entity) : savedInsertKeys_.end();
    if (kept == savedInsertKeys_.end())
        return {};
    return { kept->second.begin(), kept->second.end() };
}

void Context::forgetSavedInsertKeys(std::string_view entityName)
{
    std::lock_guard lock(mutex_);
    const Entity* entity = model_->entity(entityName);
    if (auto kept = entity ? savedInsertKeys_.find(entity) : savedInsertKeys_.end(); kept != savedInsertKeys_.end())
        kept->second.clear();
}

std::int64_t Context::dataVersion()
{
    std::lock_guard lock(mutex_);
    return store_->dataVersion();
}

base::Status Context::followStoreFiles()
{
    std::lock_guard lock(mutex_);
    return followFiles();
}

base::Status Context::followFiles()
{
    if (inTransaction_)
        return {};
    switch (store_->followFiles()) {
    case Store::FileChange::None:
    case Store::FileChange::LogFolded:
        return {};
    case Store::FileChange::Displaced:
        return store_->displaced();
    case Store::FileChange::LogUnfolded:
        return store_->foldFailure();
    case Store::FileChange::Replaced:
        break;
    }
    // The rows are another file's now: objects read what it holds, and the keys of rows this
    // context inserted in the old file say nothing of the new one.
    reloadLiveObjects();
    for (auto& [entity, keys] : savedInsertKeys_)
        keys.clear();
    unsavedRowKeys_.clear();
    return base::Status::replaced("another program replaced the store file " + store_->path().string()
        + "; the store has the new file open now, and this write was not made");
}

bool Context::noticeChangesElsewhere()
{
    {
        std::lock_guard lock(mutex_);
        (void)followFiles();
        if (inTransaction_ || !store_->takeChangesElsewhere())
            return false;
        reloadLiveObjects();
        store_->recordLog();
        ++changesElsewhere_;
    }
    // Outside the lock this call took, as after a save.
    base::NotificationCenter::defaultCenter().post(kDidSaveNotification, static_cast<const Context*>(this));
    return true;
}

std::uint64_t Context::changesElsewhere() const
{
    std::lock_guard lock(mutex_);
    return changesElsewhere_;
}

void Context::rollback()
{
    std::lock_guard lock(mutex_);
    if (inTransaction_) {
        (void)store_->writer().execute("ROLLBACK");
        inTransaction_ = false;
    }
    for (const auto& object : deleted_) {
        object->isDeleted_ = false;
        stateFor(object->entity()).live[object->id()] = object;
    }
    rowsInserted_ = false;
    unsavedRowKeys_.clear();
    for (const auto& object : unwritten_)
        object->hasUnwrittenValues_ = false;
    unwritten_.clear();
    unwrittenColumns_.clear();
    for (const auto& object : inserted_) {
        object->isDeleted_ = true;
        object->isInserted_ = false;
        stateFor(object->entity()).live.erase(object->id());
    }
    for (auto& [entity, state] : entities_)
        state->pendingDeleted.clear();
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    writeError_ = base::Status::ok();
    reloadLiveObjects();
}

// Reads every live object's row again. A row that is gone (possible only after an outside
// change) leaves its object deleted.
void Context::reloadLiveObjects()
{
    for (auto& [entity, state] : entities_) {
        std::vector<Key> gone;
        for (auto& [key, weak] : state->live) {
            auto object = weak.lock();
            if (!object)
                continue;
            base::Status error;
            auto statement = store_->writer().prepare(state->selectByKey, error);
            if (!statement.isValid())
                continue;
            statement.bind(1, Value(key));
            if (statement.step() != Statement::Step::Row) {
                object->isDeleted_ = true;
                gone.push_back(key);
                continue;
            }
            int column = 1;
            for (std::size_t i = 0; i < entity->attributes().size(); ++i)
                object->values_[i] = detail::readColumn(statement, column++, entity->attributes()[i].type);
            for (std::size_t i = 0; i < entity->toOneRelationships().size(); ++i, ++column)
                object->toOnes_[i] = statement.isNull(column) ? 0 : statement.integer(column);
        }
        for (Key key : gone)
            state->live.erase(key);
    }
}

// MARK: Threads

void Context::performAndWait(const std::function<void()>& work)
{
    std::lock_guard lock(mutex_);
    work();
}

base::Status Context::performWriting(const std::function<void()>& work)
{
    // Each slice holds the context's lock while SQLite tries for the write lock; between slices the
    // lock is left for a moment, so that a thread waiting for it (the window's) gets it.
    constexpr auto kSlice = std::chrono::milliseconds(5);
    constexpr auto kBetweenSlices = std::chrono::microseconds(200);
    constexpr auto kGiveWayAtMost = std::chrono::milliseconds(100);
    const auto deadline = Connection::Clock::now() + Store::writeWaitBound();
    while (true) {
        {
            std::lock_guard lock(mutex_);
            base::Status begun;
            if (!inTransaction_)
                begun = followFiles(); // may open the store's connections afresh
            if (!inTransaction_ && begun) {
                store_->writer().setWaitSlice(std::min(deadline, Connection::Clock::now() + kSlice));
                begun = beginIfNeeded();
                store_->writer().clearWaitSlice();
            }
            if (begun) {
                work();
                endEmptyTransaction();
                return {};
            }
            if (begun.kind() != base::Status::Kind::Unavailable)
                return begun;
            if (Connection::Clock::now() >= deadline)
                return base::Status::unavailable("another program has held the store's write lock for "
                    + std::to_string(Store::writeWaitBound().count()) + " ms: " + begun.message());
        }
        // Give way to the threads that asked for the context meanwhile, for a while at most.
        std::this_thread::sleep_for(kBetweenSlices);
        const auto givingWayUntil = Connection::Clock::now() + kGiveWayAtMost;
        while (mutex_.waiting() > 0 && Connection::Clock::now() < givingWayUntil)
            std::this_thread::sleep_for(kBetweenSlices);
    }
}

void Context::endEmptyTransaction()
{
    if (!inTransaction_ || rowsInserted_ || !inserted_.empty() || !updated_.empty() || !deleted_.empty()
        || !unwritten_.empty())
        return;
    (void)store_->writer().execute("ROLLBACK");
    inTransaction_ = false;
}

void Context::perform(std::function<void()> work)
{
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(work));
        if (!worker_.joinable())
            worker_ = std::thread([this] { runQueue(); });
    }
    queueChanged_.notify_one();
}

// The worker runs queued work in order and, when the context goes, finishes what is queued. Work
// may hold the context (a close keeps it until the close is done): when the work let go of the
// last reference, the context ended on this very thread and the worker stops at once.
void Context::runQueue()
{
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(queueMutex_);
            queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        performAndWait(work);
        work = nullptr;
        if (workerOutlivedItsContext)
            return;
    }
}

} // namespace data
