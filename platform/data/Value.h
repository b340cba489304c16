#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

namespace data {

class Object;
class Value;

using Bytes = std::vector<std::uint8_t>;
using Array = std::vector<Value>;

// One value of the object store: an attribute's content, a predicate argument, or a field of a
// dictionary result. Null, a boolean, an integer, a double, a text, an exact decimal, a date,
// bytes, a reference to a live object, or an array of values (for IN). A regular value type;
// copies share the referenced object, nothing else. Any thread.
//
//     data::Value amount = base::Decimal::fromString("12.50").value();
//     if (auto* decimal = amount.decimal()) total += *decimal;
class Value {
public:
    enum class Type { Null, Boolean, Integer, Double, Text, Decimal, Date, Bytes, Object, Array };

    Value() = default; // null
    Value(std::nullptr_t) { } // NOLINT: implicit, so `{nullptr}` reads as an argument list
    Value(bool value)
        : storage_(value)
    {
    }
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
        Value(T value) // NOLINT: every integer type becomes a 64-bit integer
        : storage_(static_cast<std::int64_t>(value))
    {
    }
    Value(double value)
        : storage_(value)
    {
    }
    template <typename T> Value(T*) = delete; // a stray pointer would otherwise become a boolean
    Value(const char* text)
        : storage_(std::string(text))
    {
    }
    Value(std::string text)
        : storage_(std::move(text))
    {
    }
    Value(std::string_view text)
        : storage_(std::string(text))
    {
    }
    Value(base::Decimal value)
        : storage_(value)
    {
    }
    Value(base::Date value)
        : storage_(value)
    {
    }
    Value(Bytes bytes)
        : storage_(std::move(bytes))
    {
    }
    Value(std::shared_ptr<Object> object); // an empty pointer is null
    Value(Array values)
        : storage_(std::move(values))
    {
    }

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Typed views: the value when it holds that type, else nullptr. No conversion.
    const bool* boolean() const { return std::get_if<bool>(&storage_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&storage_); }
    const double* real() const { return std::get_if<double>(&storage_); }
    const std::string* text() const { return std::get_if<std::string>(&storage_); }
    const base::Decimal* decimal() const { return std::get_if<base::Decimal>(&storage_); }
    const base::Date* date() const { return std::get_if<base::Date>(&storage_); }
    const Bytes* bytes() const { return std::get_if<Bytes>(&storage_); }
    const Array* array() const { return std::get_if<Array>(&storage_); }
    std::shared_ptr<Object> object() const; // empty unless the value is an object

    // A short human-readable form for logs and test output: "null", "YES", "12", "12.5",
    // "'Food'", "@1768478400", "<Expense 3>", "(1, 2)".
    std::string description() const;

    // Equal types and contents; objects by identity. Numbers of different types are not equal
    // here (use the predicate's comparison for numeric equality across types).
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, base::Decimal, base::Date, Bytes,
        std::shared_ptr<Object>, Array>
        storage_;
};

// One row of a dictionary fetch, or a plain record filtered with a predicate: key to value.
using Dictionary = std::map<std::string, Value, std::less<>>;

} // namespace data
