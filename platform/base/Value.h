#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

namespace base {

// A property-list value: null, bool, integer, double, text, date, bytes, exact decimal, or an array
// or dictionary of values. The currency of base::Defaults, of notification user info and of
// base::Archive. A regular value type (copies are deep), any thread.
//
// JSON form: null, booleans, numbers (integers without a point, doubles with one), texts, arrays
// and objects map to themselves; the types JSON lacks become one-member objects:
//   date    {"$date": 1768478400.5}     seconds since 1970
//   bytes   {"$data": "AAEC"}           base64
//   decimal {"$decimal": "12.50"}       exact text
// A dictionary key that starts with '$' is written with one more '$' in front, so no dictionary
// is ever mistaken for one of these. Doubles that are not finite have no JSON form and are written
// as null; bytes of a text that are not UTF-8 are written as U+FFFD.
class Value {
public:
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;
    using Data = std::vector<std::uint8_t>;

    // Numbers belong to the JSON form's meaning of "type" only, never to a file format.
    enum class Type { Null, Bool, Integer, Double, Text, Date, Data, Decimal, Array, Dictionary };

    Value() = default; // null
    Value(std::nullptr_t) { }
    Value(bool value)
        : storage_(value)
    {
    }
    // Unsigned numbers beyond the int64 range become doubles rather than wrapping.
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) Value(Integer value)
    {
        if constexpr (std::is_unsigned_v<Integer> && sizeof(Integer) >= sizeof(std::int64_t)) {
            if (value > static_cast<std::uint64_t>(INT64_MAX)) {
                storage_ = static_cast<double>(value);
                return;
            }
        }
        storage_ = static_cast<std::int64_t>(value);
    }
    template <std::floating_point Floating>
    Value(Floating value)
        : storage_(static_cast<double>(value))
    {
    }
    Value(const char* text)
        : storage_(std::string(text))
    {
    }
    Value(std::string_view text)
        : storage_(std::string(text))
    {
    }
    Value(std::string text)
        : storage_(std::move(text))
    {
    }
    Value(Date date)
        : storage_(date)
    {
    }
    Value(Data bytes)
        : storage_(std::move(bytes))
    {
    }
    Value(Decimal decimal)
        : storage_(decimal)
    {
    }
    Value(Array array)
        : storage_(std::move(array))
    {
    }
    Value(Dictionary dictionary)
        : storage_(std::move(dictionary))
    {
    }

    Type type() const { return static_cast<Type>(storage_.index()); }
    std::string_view typeName() const; // "null", "bool", "integer", "double", "text", ...
    bool isNull() const { return type() == Type::Null; }

    // Strict accessors: a value of another type gives nullopt or nullptr. The one widening is
    // toDouble(), which also answers for integers. Pointers stay valid while this value is unchanged.
    std::optional<bool> toBool() const;
    std::optional<std::int64_t> toInteger() const;
    std::optional<double> toDouble() const;
    std::optional<Date> toDate() const;
    std::optional<Decimal> toDecimal() const;
    const std::string* text() const { return std::get_if<std::string>(&storage_); }
    const Data* data() const { return std::get_if<Data>(&storage_); }
    const Array* array() const { return std::get_if<Array>(&storage_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&storage_); }
    Array* array() { return std::get_if<Array>(&storage_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&storage_); }

    // The member `key` of a dictionary, or nullptr (no such member, or not a dictionary).
    const Value* member(std::string_view key) const;

    // Compact JSON, or indented by `indent` spaces per level when indent >= 0.
    std::string toJSON(int indent = -1) const;
    // Parses the JSON form above; nullopt for anything that is not valid JSON or holds a malformed
    // tagged member (a "$date" that is not a number, a "$data" that is not base64 ...).
    static std::optional<Value> fromJSON(std::string_view json);

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Data, Decimal, Array, Dictionary>
        storage_;
};

} // namespace base
