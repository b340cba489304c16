#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"

namespace data {

class Context;
class Entity;
class Model;

// The live object of one row. A context keeps one object per row (two fetches of a row give the
// same pointer), hands it out as std::shared_ptr<Object>, and guards it with its own lock: every
// member may be called from any thread.
//
//     auto expense = context->insertNewObject("Expense");
//     expense->setValue("amount", base::Decimal::fromString("12.50").value());
//     expense->setValue("account", account);        // account->objects("expense") now includes it
//     base::Decimal amount = expense->decimal("amount");
//     std::shared_ptr<data::Object> owner = expense->object("account");
//
// Keys are the model's attribute and relationship names; a key the entity does not have is a
// caller's bug (asserted). Typed readers answer a zero value for null (0, "", the 1970 date,
// false, empty bytes, nullptr); use valueForKey() to tell null apart.
//
// A deleted object stays readable (it keeps the values it had, or a rollback restores it) but
// is no longer returned by fetches and ignores setValue(). An object whose context is gone keeps
// its last values and ignores setValue().
class Object : public std::enable_shared_from_this<Object> {
public:
    const Entity& entity() const { return *entity_; }
    const std::string& entityName() const;
    std::int64_t id() const { return id_; } // the row's key; stable for the object's life

    std::shared_ptr<Context> context() const; // empty once the context is gone

    bool isDeleted() const;
    bool isInserted() const; // inserted and not saved yet

    // The attribute's value, the to-one relationship's object (null when unset), or the to-many
    // relationship's objects as an Array of objects.
    Value valueForKey(std::string_view key) const;
    // The attribute's value of each object, in order, read under one lock of their context: for
    // readers of many rows, where a lock per value would cost more than the reading (objects of
    // several contexts are read one by one). Requires: each object's entity has the attribute.
    static std::vector<Value> valuesForKey(const std::vector<std::shared_ptr<Object>>& objects, std::string_view key);
    // Follows to-one relationships: "account.accountId". Null when a step is unset or names a
    // key the entity does not have (in-memory filters may name keys of other records).
    Value valueForKeyPath(std::string_view keyPath) const;

    // Sets an attribute (the value is converted to the attribute's type: integers, doubles,
    // booleans and decimals convert to each other; anything else is asserted) or a to-one
    // relationship (an object of the destination entity, or null). The inverse to-many
    // relationship follows at once.
    void setValue(std::string_view key, Value value);

    std::string text(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    double real(std::string_view key) const;
    bool boolean(std::string_view key) const;
    base::Decimal decimal(std::string_view key) const;
    base::Date date(std::string_view key) const;
    Bytes bytes(std::string_view key) const;
    std::shared_ptr<Object> object(std::string_view key) const; // to-one
    std::vector<std::shared_ptr<Object>> objects(std::string_view key) const; // to-many, oldest first

    // Made by Context only.
    struct Private {
        explicit Private() = default;
    };
    Object(const Private&, std::shared_ptr<const Model> model, const Entity& entity, std::weak_ptr<Context> context,
        std::int64_t id);

private:
    friend class Context;

    // The context (while it lives) and its lock, held for the length of one call.
    struct Access;
    Access access() const;

    const std::shared_ptr<const Model> model_; // keeps entity_ alive
    const Entity* const entity_;
    const std::weak_ptr<Context> context_;
    const std::int64_t id_;

    // Guarded by the context's lock.
    std::vector<Value> values_; // one per attribute, in the entity's order
    std::vector<std::int64_t> toOnes_; // one row key per to-one relationship; 0 for none
    bool isDeleted_ = false;
    bool isInserted_ = false;
    bool hasUnwrittenValues_ = false; // changed since its row was last written
};

using ObjectPtr = std::shared_ptr<Object>;

} // namespace data
