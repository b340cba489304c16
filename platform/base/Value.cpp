#include "platform/base/Value.h"

#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace base {

namespace {

    using Json = nlohmann::json;

    constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    std::string encodeBase64(const Value::Data& bytes)
    {
        std::string text;
        text.reserve((bytes.size() + 2) / 3 * 4);
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            std::uint32_t chunk = std::uint32_t(bytes[i]) << 16;
            if (i + 1 < bytes.size())
                chunk |= std::uint32_t(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size())
                chunk |= bytes[i + 2];
            text += kBase64Alphabet[(chunk >> 18) & 63];
            text += kBase64Alphabet[(chunk >> 12) & 63];
            text += i + 1 < bytes.size() ? kBase64Alphabet[(chunk >> 6) & 63] : '=';
            text += i + 2 < bytes.size() ? kBase64Alphabet[chunk & 63] : '=';
        }
        return text;
    }

    // Strict: whole groups of four, padding only at the end, no whitespace.
    std::optional<Value::Data> decodeBase64(std::string_view text)
    {
        if (text.size() % 4 != 0)
            return std::nullopt;
        std::array<int, 256> digits;
        digits.fill(-1);
        for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i)
            digits[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int>(i);

        Value::Data bytes;
        bytes.reserve(text.size() / 4 * 3);
        for (std::size_t i = 0; i < text.size(); i += 4) {
            bool last = i + 4 == text.size();
            int padding = 0;
            std::uint32_t chunk = 0;
            for (std::size_t j = 0; j < 4; ++j) {
                char c = text[i + j];
                if (c == '=' && last && j >= 2) {
                    ++padding;
                    chunk <<= 6;
                    continue;
                }
                int digit = digits[static_cast<unsigned char>(c)];
                if (digit < 0 || padding > 0)
                    return std::nullopt;
                chunk = (chunk << 6) | static_cast<std::uint32_t>(digit);
            }
            bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
            if (padding < 2)
                bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
            if (padding < 1)
                bytes.push_back(static_cast<std::uint8_t>(chunk));
        }
        return bytes;
    }

    std::string escapedKey(const std::string& key)
    {
        return key.starts_with('$') ? "$" + key : key;
    }
    std::string unescapedKey(const std::string& key)
    {
        return key.starts_with("$$") ? key.substr(1) : key;
    }

    Json toJson(const Value& value)
    {
        switch (value.type()) {
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Bool:
            return *value.toBool();
        case Value::Type::Integer:
            return *value.toInteger();
        case Value::Type::Double: {
            double number = *value.toDouble();
            if (!std::isfinite(number))
                return nullptr;
            return number;
        }
        case Value::Type::Text:
            return *value.text();
        case Value::Type::Date:
            return Json { { "$date", value.toDate()->timeIntervalSince1970() } };
        case Value::Type::Data:
            return Json { { "$data", encodeBase64(*value.data()) } };
        case Value::Type::Decimal:
            return Json { { "$decimal", value.toDecimal()->toString() } };
        case Value::Type::Array: {
            Json result = Json::array();
            for (const auto& element : *value.array())
                result.push_back(toJson(element));
            return result;
        }
        case Value::Type::Dictionary: {
            Json result = Json::object();
            for (const auto& [key, element] : *value.dictionary())
                result[escapedKey(key)] = toJson(element);
            return result;
        }
        }
        return nullptr;
    }

    std::optional<Value> fromJson(const Json& json);

    // A one-member object whose key is a tag: the value it stands for, or nullopt when malformed.
    // Returns no value at all (an empty outer optional) when the object is not a tag.
    std::optional<std::optional<Value>> fromTag(const Json& object)
    {
        if (object.size() != 1)
            return std::nullopt;
        auto only = object.begin();
        const std::string& key = only.key();
        const Json& member = only.value();
        if (key == "$date") {
            if (!member.is_number())
                return std::optional<Value>();
            return std::optional<Value>(Date(member.get<double>()));
        }
        if (key == "$data") {
            auto bytes = member.is_string() ? decodeBase64(member.get_ref<const std::string&>()) : std::nullopt;
            return bytes ? std::optional<Value>(std::move(*bytes)) : std::optional<Value>();
        }
        if (key == "$decimal") {
            auto decimal
                = member.is_string() ? Decimal::fromString(member.get_ref<const std::string&>()) : std::nullopt;
            return decimal ? std::optional<Value>(*decimal) : std::optional<Value>();
        }
        return std::nullopt;
    }

    std::optional<Value> fromJson(const Json& json)
    {
        switch (json.type()) {
        case Json::value_t::null:
            return Value();
        case Json::value_t::boolean:
            return Value(json.get<bool>());
        case Json::value_t::number_integer:
            return Value(json.get<std::int64_t>());
        case Json::value_t::number_unsigned: {
            auto number = json.get<std::uint64_t>();
            if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return Value(static_cast<double>(number));
            return Value(static_cast<std::int64_t>(number));
        }
        case Json::value_t::number_float:
            return Value(json.get<double>());
        case Json::value_t::string:
            return Value(json.get<std::string>());
        case Json::value_t::array: {
            Value::Array array;
            array.reserve(json.size());
            for (const auto& element : json) {
                auto value = fromJson(element);
                if (!value)
                    return std::nullopt;
                array.push_back(std::move(*value));
            }
            return Value(std::move(array));
        }
        case Json::value_t::object: {
            if (auto tagged = fromTag(json))
                return *tagged;
            Value::Dictionary dictionary;
            for (const auto& [key, element] : json.items()) {
                auto value = fromJson(element);
                if (!value)
                    return std::nullopt;
                dictionary.insert_or_assign(unescapedKey(key), std::move(*value));
            }
            return Value(std::move(dictionary));
        }
        default:
            return std::nullopt; // binary and discarded values never come out of the parser
        }
    }

} // namespace

std::string_view Value::typeName() const
{
    static constexpr std::array<std::string_view, 10> kNames
        = { "null", "bool", "integer", "double", "text", "date", "data", "decimal", "array", "dictionary" };
    return kNames[storage_.index()];
}

std::optional<bool> Value::toBool() const
{
    if (auto* value = std::get_if<bool>(&storage_))
        return *value;
    return std::nullopt;
}

std::optional<std::int64_t> Value::toInteger() const
{
    if (auto* value = std::get_if<std::int64_t>(&storage_))
        return *value;
    return std::nullopt;
}

std::optional<double> Value::toDouble() const
{
    if (auto* value = std::get_if<double>(&storage_))
        return *value;
    if (auto* value = std::get_if<std::int64_t>(&storage_))
        return static_cast<double>(*value);
    return std::nullopt;
}

std::optional<Date> Value::toDate() const
{
    if (auto* value = std::get_if<Date>(&storage_))
        return *value;
    return std::nullopt;
}

std::optional<Decimal> Value::toDecimal() const
{
    if (auto* value = std::get_if<Decimal>(&storage_))
        return *value;
    return std::nullopt;
}

const Value* Value::member(std::string_view key) const
{
    auto* members = dictionary();
    if (!members)
        return nullptr;
    auto found = members->find(key);
    return found == members->end() ? nullptr : &found->second;
}

std::string Value::toJSON(int indent) const
{
    // Invalid UTF-8 in a text is replaced rather than thrown about.
    return toJson(*this).dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<Value> Value::fromJSON(std::string_view json)
{
    auto parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return fromJson(parsed);
}

} // namespace base
