#include "platform/data/Object.h"

#include <algorithm>
#include <cassert>
#include <mutex>

#include "platform/data/Context.h"
#include "platform/data/Model.h"
#include "platform/data/detail/Coercion.h"

namespace data {

struct Object::Access {
    std::shared_ptr<Context> context;
    std::unique_lock<detail::ContextMutex> lock;
};

Object::Object(const Private&, std::shared_ptr<const Model> model, const Entity& entity, std::weak_ptr<Context> context,
    std::int64_t id)
    : model_(std::move(model))
    , entity_(&entity)
    , context_(std::move(context))
    , id_(id)
{
}

const std::string& Object::entityName() const
{
    return entity_->name();
}

std::shared_ptr<Context> Object::context() const
{
    return context_.lock();
}

Object::Access Object::access() const
{
    Access result { context_.lock(), {} };
    if (result.context)
        result.lock = std::unique_lock(result.context->mutex_);
    return result;
}

bool Object::isDeleted() const
{
    auto access = this->access();
    return isDeleted_;
}

bool Object::isInserted() const
{
    auto access = this->access();
    return isInserted_;
}

Value Object::valueForKey(std::string_view key) const
{
    auto access = this->access();
    if (int index = entity_->attributeIndex(key); index >= 0)
        return values_[static_cast<std::size_t>(index)];
    const Relationship* relationship = entity_->findRelationship(key);
    assert(relationship && "valueForKey: the entity has no such key");
    if (!relationship || !access.context)
        return Value();
    if (!relationship->isToMany)
        return Value(object(key));
    Array objects;
    for (auto& object : this->objects(key))
        objects.emplace_back(std::move(object));
    return Value(std::move(objects));
}

std::vector<Value> Object::valuesForKey(const std::vector<std::shared_ptr<Object>>& objects, std::string_view key)
{
    std::vector<Value> values;
    values.reserve(objects.size());
    if (objects.empty())
        return values;
    // Objects of several contexts are read one by one, each under its own context's lock.
    const auto& first = objects.front()->context_;
    const bool oneContext = std::all_of(objects.begin(), objects.end(), [&first](const auto& object) {
        return !object->context_.owner_before(first) && !first.owner_before(object->context_);
    });
    if (!oneContext) {
        for (const auto& object : objects)
            values.push_back(object->valueForKey(key));
        return values;
    }
    auto access = objects.front()->access();
    const Entity* entity = nullptr;
    int index = -1;
    for (const auto& object : objects) {
        if (object->entity_ != entity) {
            entity = object->entity_;
            index = entity->attributeIndex(key);
            assert(index >= 0 && "valuesForKey: the entity has no such attribute");
        }
        values.push_back(index >= 0 ? object->values_[static_cast<std::size_t>(index)] : Value());
    }
    return values;
}

Value Object::valueForKeyPath(std::string_view keyPath) const
{
    auto dot = keyPath.find('.');
    std::string_view key = keyPath.substr(0, dot);
    if (!entity_->findAttribute(key) && !entity_->findRelationship(key))
        return Value(); // filters over mixed records may name keys an entity lacks
    Value value = valueForKey(key);
    if (dot == std::string_view::npos)
        return value;
    auto next = value.object();
    return next ? next->valueForKeyPath(keyPath.substr(dot + 1)) : Value();
}

void Object::setValue(std::string_view key, Value value)
{
    auto access = this->access();
    if (!access.context || isDeleted_)
        return;
    if (int index = entity_->attributeIndex(key); index >= 0) {
        const Attribute& attribute = entity_->attributes()[static_cast<std::size_t>(index)];
        auto converted = detail::toAttributeValue(value, attribute.type);
        assert(converted && "setValue: the value does not fit the attribute's type");
        if (!converted || *converted == values_[static_cast<std::size_t>(index)])
            return;
        access.context->writeAttribute(*this, index, std::move(*converted));
        return;
    }
    int index = entity_->toOneIndex(key);
    assert(index >= 0 && "setValue: the entity has no such attribute or to-one relationship");
    if (index < 0)
        return;
    auto target = value.object();
    assert((target || value.isNull()) && "setValue: a relationship takes an object or null");
    const Relationship& relationship = *entity_->toOneRelationships()[static_cast<std::size_t>(index)];
    assert((!target || target->entityName() == relationship.destination) && "setValue: object of the wrong entity");
    if (target && (target->entityName() != relationship.destination || target->context_.lock() != access.context))
        return;
    std::int64_t targetKey = target ? target->id() : 0;
    if (targetKey != toOnes_[static_cast<std::size_t>(index)])
        access.context->writeToOne(*this, index, targetKey);
}

std::string Object::text(std::string_view key) const
{
    Value value = valueForKey(key);
    return value.text() ? *value.text() : std::string();
}

std::int64_t Object::integer(std::string_view key) const
{
    Value value = valueForKey(key);
    if (auto* boolean = value.boolean())
        return *boolean ? 1 : 0;
    return value.integer() ? *value.integer() : 0;
}

double Object::real(std::string_view key) const
{
    Value value = valueForKey(key);
    if (auto* integer = value.integer())
        return static_cast<double>(*integer);
    return value.real() ? *value.real() : 0;
}

bool Object::boolean(std::string_view key) const
{
    Value value = valueForKey(key);
    if (auto* integer = value.integer())
        return *integer != 0;
    return value.boolean() && *value.boolean();
}

base::Decimal Object::decimal(std::string_view key) const
{
    Value value = valueForKey(key);
    return value.decimal() ? *value.decimal() : base::Decimal::zero();
}

base::Date Object::date(std::string_view key) const
{
    Value value = valueForKey(key);
    return value.date() ? *value.date() : base::Date();
}

Bytes Object::bytes(std::string_view key) const
{
    Value value = valueForKey(key);
    return value.bytes() ? *value.bytes() : Bytes();
}

std::shared_ptr<Object> Object::object(std::string_view key) const
{
    auto access = this->access();
    int index = entity_->toOneIndex(key);
    assert(index >= 0 && "object(): not a to-one relationship");
    if (index < 0 || !access.context)
        return nullptr;
    const Relationship& relationship = *entity_->toOneRelationships()[static_cast<std::size_t>(index)];
    return access.context->objectWithKey(
        *model_->entity(relationship.destination), toOnes_[static_cast<std::size_t>(index)]);
}

std::vector<std::shared_ptr<Object>> Object::objects(std::string_view key) const
{
    auto access = this->access();
    const Relationship* relationship = entity_->findRelationship(key);
    assert(relationship && relationship->isToMany && "objects(): not a to-many relationship");
    if (!relationship || !relationship->isToMany || !access.context || isDeleted_)
        return {};
    return access.context->objectsPointingAt(*this, *relationship);
}

} // namespace data
