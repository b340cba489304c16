#include "platform/data/Model.h"

#include <cassert>
#include <cctype>

namespace data {

namespace {

    bool isValidName(std::string_view name)
    {
        if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name.front()))))
            return false;
        for (char c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return false;
        }
        return true;
    }

    Value defaultFor(AttributeType type, Value given)
    {
        if (given.isNull() && type == AttributeType::Decimal)
            return base::Decimal::zero();
        return given;
    }

} // namespace

// MARK: Entity

Entity::Entity(std::string name)
    : name_(std::move(name))
{
}

Entity& Entity::attribute(std::string name, AttributeType type, Optionality optionality, Value defaultValue)
{
    attributes_.push_back({ std::move(name), type, optionality, defaultFor(type, std::move(defaultValue)) });
    return *this;
}

Entity& Entity::toOne(std::string name, std::string destination, std::string inverse)
{
    relationships_.push_back({ std::move(name), std::move(destination), false, std::move(inverse) });
    return *this;
}

Entity& Entity::toMany(std::string name, std::string destination, std::string inverse)
{
    relationships_.push_back({ std::move(name), std::move(destination), true, std::move(inverse) });
    return *this;
}

Entity& Entity::index(std::vector<std::string> keys)
{
    indexes_.push_back(std::move(keys));
    return *this;
}

std::string Entity::indexName(std::string_view entity, const std::vector<std::string>& keys)
{
    std::string name(entity);
    for (const auto& key : keys)
        name += "_" + key;
    return name + "_index";
}

const Attribute* Entity::findAttribute(std::string_view name) const
{
    int index = attributeIndex(name);
    return index < 0 ? nullptr : &attributes_[static_cast<std::size_t>(index)];
}

const Relationship* Entity::findRelationship(std::string_view name) const
{
    for (const auto& relationship : relationships_) {
        if (relationship.name == name)
            return &relationship;
    }
    return nullptr;
}

int Entity::attributeIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        if (attributes_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int Entity::toOneIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < toOnes_.size(); ++i) {
        if (toOnes_[i]->name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// MARK: Model

Model::Model(int version)
    : version_(version)
{
    assert(version >= 1);
}

Entity& Model::addEntity(std::string name)
{
    assert(!entity(name));
    entities_.push_back(std::make_unique<Entity>(std::move(name)));
    return *entities_.back();
}

const Entity* Model::entity(std::string_view name) const
{
    for (const auto& entity : entities_) {
        if (entity->name() == name)
            return entity.get();
    }
    return nullptr;
}

base::Status Model::finish()
{
    for (auto& entity : entities_) {
        const std::string where = "model entity " + entity->name();
        if (!isValidName(entity->name()))
            return base::Status::other(where + ": not a valid name");
        std::vector<std::string_view> names;
        auto addName = [&](const std::string& name) {
            for (auto seen : names) {
                if (seen == name)
                    return false;
            }
            names.push_back(name);
            return true;
        };
        for (const auto& attribute : entity->attributes()) {
            if (!isValidName(attribute.name) || !addName(attribute.name))
                return base::Status::other(where + ": bad or repeated attribute name '" + attribute.name + "'");
        }
        entity->toOnes_.clear();
        for (const auto& relationship : entity->relationships()) {
            if (!isValidName(relationship.name) || !addName(relationship.name))
                return base::Status::other(where + ": bad or repeated relationship name '" + relationship.name + "'");
            const Entity* destination = this->entity(relationship.destination);
            if (!destination)
                return base::Status::other(where + ": relationship '" + relationship.name
                    + "' leads to unknown entity '" + relationship.destination + "'");
            const Relationship* inverse
                = relationship.inverse.empty() ? nullptr : destination->findRelationship(relationship.inverse);
            if (!relationship.inverse.empty()
                && (!inverse || inverse->destination != entity->name() || inverse->inverse != relationship.name))
                return base::Status::other(
                    where + ": relationship '" + relationship.name + "' has no matching inverse");
            if (relationship.isToMany && (!inverse || inverse->isToMany))
                return base::Status::other(
                    where + ": to-many relationship '" + relationship.name + "' needs a to-one inverse");
            if (!relationship.isToMany)
                entity->toOnes_.push_back(&relationship);
        }
        for (const auto& keys : entity->indexes()) {
            for (const auto& key : keys) {
                if (entity->attributeIndex(key) < 0 && entity->toOneIndex(key) < 0)
                    return base::Status::other(where + ": index over '" + key + "', which is no attribute or to-one");
            }
            if (keys.empty())
                return base::Status::other(where + ": an index over nothing");
        }
    }
    return {};
}

} // namespace data
