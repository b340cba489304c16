#include "platform/data/Value.h"

#include <cstdio>

#include "platform/data/Model.h"
#include "platform/data/Object.h"

namespace data {

Value::Value(std::shared_ptr<Object> object)
{
    if (object)
        storage_ = std::move(object);
}

std::shared_ptr<Object> Value::object() const
{
    if (auto* object = std::get_if<std::shared_ptr<Object>>(&storage_))
        return *object;
    return nullptr;
}

std::string Value::description() const
{
    switch (type()) {
    case Type::Null:
        return "null";
    case Type::Boolean:
        return *boolean() ? "YES" : "NO";
    case Type::Integer:
        return std::to_string(*integer());
    case Type::Double: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", *real());
        return buffer;
    }
    case Type::Text:
        return "'" + *text() + "'";
    case Type::Decimal:
        return decimal()->toString();
    case Type::Date: {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "@%.17g", date()->timeIntervalSince1970());
        return buffer;
    }
    case Type::Bytes:
        return std::string("<").append(std::to_string(bytes()->size())).append(" bytes>");
    case Type::Object: {
        auto target = object();
        return "<" + target->entityName() + " " + std::to_string(target->id()) + ">";
    }
    case Type::Array: {
        std::string result = "(";
        for (const auto& element : *array()) {
            if (result.size() > 1)
                result += ", ";
            result += element.description();
        }
        return result + ")";
    }
    }
    return {};
}

bool Value::operator==(const Value& other) const
{
    return storage_ == other.storage_;
}

} // namespace data
