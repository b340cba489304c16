#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Value.h"

namespace data {

// Attribute types. The numbers belong to nothing on disk, but keep them stable anyway.
enum class AttributeType {
    Text = 1,
    Integer = 2,
    Decimal = 3, // stored as exact text ("12.5"); never a double
    Date = 4, // stored as seconds since 1970
    Boolean = 5, // stored as 0 or 1
    Double = 6,
    Binary = 7,
};

enum class Optionality { Optional, Required };

struct Attribute {
    std::string name;
    AttributeType type = AttributeType::Text;
    Optionality optionality = Optionality::Optional; // a required attribute must be set before save
    Value defaultValue; // what a new object starts with; decimals default to 0
};

struct Relationship {
    std::string name;
    std::string destination; // entity name
    bool isToMany = false;
    std::string inverse; // name of the inverse relationship in the destination, or ""
};

// One entity of the model: a table in the store, with a column per attribute and per to-one
// relationship. A to-many relationship has no column; it is the set of destination rows whose
// inverse to-one points here, so it requires an inverse.
class Entity {
public:
    explicit Entity(std::string name);

    // Builders, for declaring a model in code:
    //     model.addEntity("Expense")
    //         .attribute("amount", data::AttributeType::Decimal)
    //         .attribute("date", data::AttributeType::Date, data::Optionality::Required)
    //         .toOne("account", "Account", "expense");
    Entity& attribute(
        std::string name, AttributeType type, Optionality optionality = Optionality::Optional, Value defaultValue = {});
    Entity& toOne(std::string name, std::string destination, std::string inverse = {});
    Entity& toMany(std::string name, std::string destination, std::string inverse);
    // An index over attributes and to-one relationships, in order, for the queries that select
    // by them (`.index({"account", "date"})`). Named "<entity>_<key>_<key>_index" in the store.
    Entity& index(std::vector<std::string> keys);

    const std::string& name() const { return name_; }
    const std::vector<Attribute>& attributes() const { return attributes_; }
    const std::vector<Relationship>& relationships() const { return relationships_; }

    // Lookups by name; nullptr when the entity has no such property.
    const Attribute* findAttribute(std::string_view name) const;
    const Relationship* findRelationship(std::string_view name) const;
    int attributeIndex(std::string_view name) const; // position in attributes(), or -1
    int toOneIndex(std::string_view name) const; // position among the to-one relationships, or -1
    const std::vector<const Relationship*>& toOneRelationships() const { return toOnes_; }
    const std::vector<std::vector<std::string>>& indexes() const { return indexes_; }
    static std::string indexName(std::string_view entity, const std::vector<std::string>& keys);

private:
    friend class Model;

    std::string name_;
    std::vector<Attribute> attributes_;
    std::vector<Relationship> relationships_;
    std::vector<const Relationship*> toOnes_; // rebuilt by Model::finish()
    std::vector<std::vector<std::string>> indexes_;
};

// The object model of a store: its entities and its schema version. Declared once in code, then
// shared read-only (std::shared_ptr<const Model>) by the store, its context and their objects.
// Build it on one thread; after finish() any thread may read it.
//
// The version is written to the store file. Raise it whenever entities, attributes or indexes
// are added; opening an older store then adds the new tables, columns and indexes and keeps every
// row.
class Model {
public:
    explicit Model(int version);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Requires: `name` is new in this model.
    Entity& addEntity(std::string name);

    // Checks names (letters, digits and '_', not starting with '_'), relationship destinations
    // and inverses. Call once after the last addEntity(); a model that fails is not usable.
    [[nodiscard]] base::Status finish();

    int version() const { return version_; }
    // The most bytes a value of a text attribute may hold: saving (or inserting) a longer one
    // fails and names it. 0, the default, bounds nothing. Set it before finish().
    void setMaxTextBytes(std::size_t bytes) { maxTextBytes_ = bytes; }
    std::size_t maxTextBytes() const { return maxTextBytes_; }
    const Entity* entity(std::string_view name) const; // nullptr when there is none
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }

private:
    const int version_;
    std::size_t maxTextBytes_ = 0;
    std::vector<std::unique_ptr<Entity>> entities_;
};

} // namespace data
