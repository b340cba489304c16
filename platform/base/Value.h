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
#include "platform/base/Status.h"

namespace base {

// Bounds on what a JSON reader accepts, so that hostile or damaged input costs neither the stack
// nor minutes: texts longer than maxBytes and arrays or objects nested deeper than maxDepth (the
// outermost counts 1) are refused. Each reader chooses the bounds fit for what it reads.
struct JSONLimits {
    std::size_t maxBytes = 64 * 1024 * 1024;
    std::size_t maxDepth = 256;
};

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
    // Parses the JSON form above; nullopt for anything that is not valid JSON, holds a malformed
    // tagged member (a "$date" that is not a number, a "$data" that is not base64 ...) or passes
    // `limits`. `problem`, when given, then says why ("it is not valid JSON", "it is nested deeper
    // than 256 levels" ...). Never recurses on the input, so any input is safe to read.
    static std::optional<Value> fromJSON(
        std::string_view json, const JSONLimits& limits = {}, std::string* problem = nullptr);
    // The same, with the failure as a status saying why: of kind Damaged for a text that is not
    // valid JSON, Refused for a valid one that passes `limits` or holds a malformed tagged member.
    static std::optional<Value> fromJSON(std::string_view json, const JSONLimits& limits, Status& failure);

    // A JSON object read member by member, for files that should lose as little as possible.
    struct PartialDictionary {
        Dictionary members; // every member that could be read
        std::vector<std::string> unreadableKeys; // members left out: a malformed or too deeply nested value
        std::string problem; // "" when the whole text was read, else the first thing wrong with it
        // The text was read to its end: unreadableKeys are all the members it lost. False when a
        // syntax error stopped the reading, and the members after it are unknown.
        bool readToTheEnd = true;
    };
    // Like fromJSON(), but a member whose value cannot be read is left out rather than failing the
    // whole object, and after a syntax error the members read before it are kept. An integer
    // (written without a point or an exponent) beyond the 64-bit range is such a value here. nullopt (with
    // `problem` filled in) when the text passes maxBytes or holds no object at all.
    static std::optional<PartialDictionary> dictionaryFromJSON(
        std::string_view json, const JSONLimits& limits = {}, std::string* problem = nullptr);

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Data, Decimal, Array, Dictionary>
        storage_;
};

} // namespace base
