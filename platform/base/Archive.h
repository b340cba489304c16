#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Status.h"
#include "platform/base/Value.h"

namespace base {

class ArchiveWriter;
class ArchiveReader;

// A record that can go into an archive: it writes its fields by key, and reads them back.
//
//   struct AccountDetails {
//       std::string name_;
//       void encode(base::ArchiveWriter& writer) const { writer.encode("name_", name_); }
//       static std::optional<AccountDetails> decode(const base::ArchiveReader& reader)
//       {
//           AccountDetails details;
//           details.name_ = reader.decodeText("name_").value_or("");
//           return details;
//       }
//   };
template <typename T>
concept Archivable = requires(const T& record, ArchiveWriter& writer, const ArchiveReader& reader)
{
    record.encode(writer);
    {
        T::decode(reader)
        } -> std::same_as<std::optional<T>>;
};

// Collects one record's fields by key. Texts, integers, doubles, bools, dates, exact decimals and
// bytes go in as base::Value; records and arrays (of records or of those values) nest; an empty
// std::optional is stored as null, which reads back as "absent".
class ArchiveWriter {
public:
    void encode(std::string_view key, Value value) { fields_.insert_or_assign(std::string(key), std::move(value)); }

    template <Archivable Record> void encode(std::string_view key, const Record& record)
    {
        encode(key, Value(encodeRecord(record)));
    }

    template <typename Element> void encode(std::string_view key, const std::vector<Element>& elements)
    {
        if constexpr (std::same_as<Element, std::uint8_t>) {
            encode(key, Value(elements));
        } else {
            Value::Array array;
            array.reserve(elements.size());
            for (const auto& element : elements) {
                if constexpr (Archivable<Element>)
                    array.emplace_back(encodeRecord(element));
                else
                    array.emplace_back(element);
            }
            encode(key, Value(std::move(array)));
        }
    }

    template <typename T> void encode(std::string_view key, const std::optional<T>& value)
    {
        if (value)
            encode(key, *value);
        else
            encode(key, Value());
    }

    template <Archivable Record> static Value::Dictionary encodeRecord(const Record& record)
    {
        ArchiveWriter writer;
        record.encode(writer);
        return std::move(writer.fields_);
    }

private:
    Value::Dictionary fields_;
};

// Reads one record's fields by key, checking their types. A key that is absent or null gives
// nullopt; a key that holds another type also gives nullopt, and marks the whole archive as
// failed, so that Archive::unarchive refuses it. A record's decode() can therefore read every
// field with value_or() and leave the type checks to the reader. Lives only during decode().
class ArchiveReader {
public:
    std::optional<std::string> decodeText(std::string_view key) const { return decode<std::string>(key); }
    std::optional<std::int64_t> decodeInteger(std::string_view key) const { return decode<std::int64_t>(key); }
    std::optional<double> decodeDouble(std::string_view key) const { return decode<double>(key); } // integers too
    std::optional<bool> decodeBool(std::string_view key) const { return decode<bool>(key); }
    std::optional<Date> decodeDate(std::string_view key) const { return decode<Date>(key); }
    std::optional<Decimal> decodeDecimal(std::string_view key) const { return decode<Decimal>(key); }
    std::optional<Value::Data> decodeData(std::string_view key) const { return decode<Value::Data>(key); }

    template <Archivable Record> std::optional<Record> decodeRecord(std::string_view key) const
    {
        return decode<Record>(key);
    }
    // An array of records or of the types above; one element of the wrong type fails it.
    template <typename Element> std::optional<std::vector<Element>> decodeArray(std::string_view key) const
    {
        return decode<std::vector<Element>>(key);
    }

    // True when `key` holds something other than null.
    bool contains(std::string_view key) const;
    // Ok, or the first type mismatch met anywhere in this archive.
    Status status() const;

private:
    friend class Archive;

    // Reads `fields`, reporting mismatches to `failure` under the path `path`.
    ArchiveReader(const Value::Dictionary& fields, std::shared_ptr<std::string> failure, std::string path);

    // The value converted to T, or nullopt after reporting a mismatch at `where`.
    template <typename T> std::optional<T> convert(const Value& value, const std::string& where) const;

    template <typename T> std::optional<T> decode(std::string_view key) const
    {
        const Value* value = find(key);
        if (!value)
            return std::nullopt;
        return convert<T>(*value, path_ + std::string(key));
    }

    const Value* find(std::string_view key) const; // nullptr for absent and null
    void fail(const std::string& where, const Value& value, std::string_view expected) const;

    const Value::Dictionary& fields_;
    std::shared_ptr<std::string> failure_; // shared with the readers of nested records
    const std::string path_; // "" or "parent.", for messages
};

namespace detail {
    template <typename T> struct IsVector : std::false_type {
    };
    template <typename T> struct IsVector<std::vector<T>> : std::true_type {
        using Element = T;
    };
} // namespace detail

template <typename T> std::optional<T> ArchiveReader::convert(const Value& value, const std::string& where) const
{
    std::optional<T> result;
    std::string_view expected;
    if constexpr (std::same_as<T, std::string>) {
        expected = "text";
        if (value.text())
            result = *value.text();
    } else if constexpr (std::same_as<T, std::int64_t>) {
        expected = "integer";
        result = value.toInteger();
    } else if constexpr (std::same_as<T, double>) {
        expected = "double";
        result = value.toDouble();
    } else if constexpr (std::same_as<T, bool>) {
        expected = "bool";
        result = value.toBool();
    } else if constexpr (std::same_as<T, Date>) {
        expected = "date";
        result = value.toDate();
    } else if constexpr (std::same_as<T, Decimal>) {
        expected = "decimal";
        result = value.toDecimal();
    } else if constexpr (std::same_as<T, Value::Data>) {
        expected = "data";
        if (value.data())
            result = *value.data();
    } else if constexpr (Archivable<T>) {
        expected = "record";
        if (value.dictionary()) {
            ArchiveReader nested(*value.dictionary(), failure_, where + ".");
            result = T::decode(nested);
        }
    } else {
        static_assert(detail::IsVector<T>::value, "not a type an archive holds");
        expected = "array";
        if (const auto* array = value.array()) {
            T elements;
            elements.reserve(array->size());
            for (std::size_t i = 0; i < array->size(); ++i) {
                auto element = convert<typename detail::IsVector<T>::Element>(
                    (*array)[i], where + "[" + std::to_string(i) + "]");
                if (!element)
                    return std::nullopt;
                elements.push_back(std::move(*element));
            }
            result = std::move(elements);
        }
    }
    if (!result && !(value.dictionary() && expected == "record"))
        fail(where, value, expected);
    return result;
}

// Turns records into bytes and back: the bytes are JSON, {"version": 1, "root": ...}, with the
// root a record (a dictionary of its fields) or an array of records. Any thread.
class Archive {
public:
    static constexpr std::int64_t kVersion = 1;

    template <Archivable Record> static Value::Data archivedData(const Record& root)
    {
        return wrap(Value(ArchiveWriter::encodeRecord(root)));
    }
    template <Archivable Record> static Value::Data archivedData(const std::vector<Record>& roots)
    {
        Value::Array array;
        for (const auto& root : roots)
            array.emplace_back(ArchiveWriter::encodeRecord(root));
        return wrap(Value(std::move(array)));
    }

    // What unarchive() accepts unless its caller says otherwise: archives are small records.
    static constexpr JSONLimits kDefaultLimits { 16 * 1024 * 1024, 128 };

    // The root record, or nullopt when the bytes are no archive, pass `limits`, a field has the
    // wrong type or the record's decode() refused; `status`, when given, then says why.
    template <Archivable Record>
    static std::optional<Record> unarchive(
        const Value::Data& data, Status* status = nullptr, const JSONLimits& limits = kDefaultLimits)
    {
        return unwrapAs<Record>(data, status, limits);
    }
    template <Archivable Record>
    static std::optional<std::vector<Record>> unarchiveArray(
        const Value::Data& data, Status* status = nullptr, const JSONLimits& limits = kDefaultLimits)
    {
        return unwrapAs<std::vector<Record>>(data, status, limits);
    }

private:
    static Value::Data wrap(Value root);
    static std::optional<Value> unwrap(const Value::Data& data, Status* status, const JSONLimits& limits);
    static void report(Status* status, Status result);

    template <typename T>
    static std::optional<T> unwrapAs(const Value::Data& data, Status* status, const JSONLimits& limits)
    {
        auto root = unwrap(data, status, limits);
        if (!root)
            return std::nullopt;
        auto failure = std::make_shared<std::string>();
        Value::Dictionary none;
        ArchiveReader reader(none, failure, "");
        auto result = reader.convert<T>(*root, "root");
        if (!failure->empty()) {
            report(status, Status::other(*failure));
            return std::nullopt;
        }
        if (!result) {
            report(status, Status::other("The archived record was refused by its type"));
            return std::nullopt;
        }
        report(status, Status::ok());
        return result;
    }
};

} // namespace base
