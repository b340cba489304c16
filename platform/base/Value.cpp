#include "platform/base/Value.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace base {

namespace {

    using Json = nlohmann::json;

    // The JSON reader's error id of a number too large for a double.
    constexpr int kNumberOverflow = 406;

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

    bool isTag(std::string_view key)
    {
        return key == "$date" || key == "$data" || key == "$decimal";
    }

    // The value a tagged one-member object stands for, or nullopt when the member is malformed.
    std::optional<Value> fromTag(const std::string& key, const Value& member)
    {
        if (key == "$date") {
            auto seconds = member.toDouble();
            return seconds ? std::optional<Value>(Date(*seconds)) : std::nullopt;
        }
        if (key == "$data") {
            auto bytes = member.text() ? decodeBase64(*member.text()) : std::nullopt;
            return bytes ? std::optional<Value>(std::move(*bytes)) : std::nullopt;
        }
        auto decimal = member.text() ? Decimal::fromString(*member.text()) : std::nullopt;
        return decimal ? std::optional<Value>(*decimal) : std::nullopt;
    }

    // Members are collected under their keys as written; this gives them their real names.
    Value::Dictionary unescapedMembers(Value::Dictionary written)
    {
        bool anyEscaped = false;
        for (const auto& [key, member] : written)
            anyEscaped = anyEscaped || key.starts_with("$$");
        if (!anyEscaped)
            return written;
        Value::Dictionary members;
        for (auto& [key, member] : written)
            members.insert_or_assign(unescapedKey(key), std::move(member));
        return members;
    }

    // Builds a Value from the parser's events with a stack of its own, so neither reading nor the
    // value it builds ever nests deeper than the limit. In the partial mode a member of the
    // outermost object whose value cannot be read is skipped, and reading goes on after it.
    class ValueBuilder {
    public:
        enum class Mode { Whole, Partial };

        ValueBuilder(const JSONLimits& limits, Mode mode)
            : limits_(limits)
            , mode_(mode)
        {
        }

        bool null()
        {
            // A number out of range was read as null in its place (see numbersOutOfRangeAsNull).
            if (outOfRangeNulls_.contains(nullsSeen_++))
                return failValue("it holds a number out of range", 0);
            return add(Value());
        }
        bool boolean(bool value) { return add(Value(value)); }
        bool number_integer(std::int64_t value) { return add(Value(value)); }
        bool number_unsigned(std::uint64_t value)
        {
            if (mode_ == Mode::Partial && value > static_cast<std::uint64_t>(INT64_MAX))
                return failValue(kIntegerOutOfRange, 0);
            return add(Value(value));
        }
        bool number_float(double value, const std::string& written)
        {
            // An integer written without a point or an exponent that no 64-bit integer holds
            // (10^29, say) would be read as a double and cut to the largest integer; what reads
            // member by member (settings) leaves it out, as a value it cannot read.
            if (mode_ == Mode::Partial && written.find_first_of(".eE") == std::string::npos)
                return failValue(kIntegerOutOfRange, 0);
            return add(Value(value));
        }
        bool string(std::string& value) { return add(Value(std::move(value))); }
        bool binary(Json::binary_t&) { return failValue("it holds binary data", 0); } // JSON text has none
        bool start_object(std::size_t) { return open(false); }
        bool start_array(std::size_t) { return open(true); }
        bool end_object() { return close(); }
        bool end_array() { return close(); }
        bool key(std::string& key)
        {
            if (skipping_ == 0)
                stack_.back().key = std::move(key);
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error)
        {
            // Valid JSON, but a number too large for a double (1e400): the value cannot be read.
            if (error.id == kNumberOverflow) {
                numberOverflowed_ = true;
                note("it holds a number out of range");
                return false;
            }
            syntaxError_ = true;
            note("it is not valid JSON");
            return false;
        }

        // After parsing: the whole value, or nullopt when something failed.
        std::optional<Value> whole()
        {
            if (!problem_.empty() || !root_)
                return std::nullopt;
            return std::move(root_);
        }

        // After parsing in the partial mode: what could be read of the outermost object.
        std::optional<Value::PartialDictionary> partial()
        {
            Value::PartialDictionary result;
            result.unreadableKeys = std::move(unreadableKeys_);
            result.problem = problem_;
            result.readToTheEnd = !syntaxError_ && !numberOverflowed_;
            if (root_ && root_->dictionary()) {
                result.members = std::move(*root_->dictionary());
                return result;
            }
            if (root_) {
                problem_ = "it holds a " + std::string(root_->typeName()) + ", not a dictionary";
                return std::nullopt;
            }
            if ((syntaxError_ || numberOverflowed_) && !stack_.empty() && !stack_.front().isArray) {
                result.members = unescapedMembers(std::move(stack_.front().dictionary));
                return result;
            }
            return std::nullopt;
        }

        const std::string& problem() const { return problem_; }
        bool hadSyntaxError() const { return syntaxError_; }
        bool hadNumberOverflow() const { return numberOverflowed_; }
        // The `null`s of the text (counted from 0) that stand for numbers out of range.
        void setOutOfRangeNulls(std::set<std::size_t> nulls) { outOfRangeNulls_ = std::move(nulls); }

    private:
        struct Frame {
            bool isArray = false;
            Value::Array array;
            Value::Dictionary dictionary; // under the keys as written
            std::string key; // of the member being read
        };

        bool open(bool isArray)
        {
            if (skipping_ > 0) {
                ++skipping_;
                return true;
            }
            if (stack_.size() + 1 > limits_.maxDepth)
                return failValue("it is nested deeper than " + std::to_string(limits_.maxDepth) + " levels", 1);
            stack_.push_back(Frame { isArray, {}, {}, {} });
            return true;
        }

        bool close()
        {
            if (skipping_ > 0) {
                --skipping_;
                return true;
            }
            Frame frame = std::move(stack_.back());
            stack_.pop_back();
            if (frame.isArray)
                return add(Value(std::move(frame.array)));
            if (frame.dictionary.size() == 1 && isTag(frame.dictionary.begin()->first)) {
                const auto& [tag, member] = *frame.dictionary.begin();
                auto value = fromTag(tag, member);
                if (!value)
                    return failValue("it holds a malformed \"" + tag + "\" value", 0);
                return add(std::move(*value));
            }
            return add(Value(unescapedMembers(std::move(frame.dictionary))));
        }

        bool add(Value value)
        {
            if (skipping_ > 0)
                return true;
            if (stack_.empty()) {
                root_ = std::move(value);
                return true;
            }
            auto& top = stack_.back();
            if (top.isArray)
                top.array.push_back(std::move(value));
            else
                top.dictionary.insert_or_assign(top.key, std::move(value));
            return true;
        }

        // A value cannot be read; `opening` says whether the container that failed is still open
        // in the text. Stops the parse, or in the partial mode leaves out the outermost member
        // holding the value and skips the rest of it.
        bool failValue(const std::string& problem, std::size_t opening)
        {
            note(problem);
            if (mode_ == Mode::Whole || stack_.empty() || stack_.front().isArray)
                return false;
            unreadableKeys_.push_back(unescapedKey(stack_.front().key));
            skipping_ = stack_.size() - 1 + opening;
            stack_.resize(1);
            return true;
        }

        void note(const std::string& problem)
        {
            if (problem_.empty())
                problem_ = problem;
        }

        static constexpr const char* kIntegerOutOfRange = "it holds an integer out of range";

        const JSONLimits limits_;
        const Mode mode_;
        std::vector<Frame> stack_;
        std::optional<Value> root_;
        std::size_t skipping_ = 0; // containers still open inside a member being skipped
        std::vector<std::string> unreadableKeys_;
        std::string problem_;
        bool syntaxError_ = false;
        bool numberOverflowed_ = false;
        std::set<std::size_t> outOfRangeNulls_;
        std::size_t nullsSeen_ = 0;
    };

    // A number of JSON text too large for a double: the JSON reader stops at it.
    bool isOutOfRange(std::string_view number)
    {
        // Read as the JSON reader reads it, whatever the program's locale.
        static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        const std::string text(number);
        return std::isinf(strtod_l(text.c_str(), nullptr, cLocale));
    }

    // `json` with each number too large for a double replaced by `null` (padded with spaces to its
    // length), and the ordinals among the text's `null`s of those that replaced one. One pass over
    // the text, outside its strings.
    std::pair<std::string, std::set<std::size_t>> numbersOutOfRangeAsNull(std::string_view json)
    {
        std::string text(json);
        std::set<std::size_t> replaced;
        std::size_t nulls = 0;
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\')
                        ++i;
                }
                ++i;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                std::size_t end = i;
                while (
                    end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
                    ++end;
                // The shortest number out of range ("2e308") is longer than `null`.
                if (end - i >= 4 && isOutOfRange(std::string_view(text).substr(i, end - i))) {
                    text.replace(i, end - i, "null" + std::string(end - i - 4, ' '));
                    replaced.insert(nulls++);
                }
                i = end;
            } else if (std::string_view(text).substr(i, 4) == "null") {
                ++nulls;
                i += 4;
            } else {
                ++i;
            }
        }
        return { std::move(text), std::move(replaced) };
    }

    std::string tooLarge(const JSONLimits& limits)
    {
        return "it is larger than " + std::to_string(limits.maxBytes) + " bytes";
    }

    void parse(std::string_view json, ValueBuilder& builder)
    {
        static_cast<void>(Json::sax_parse(json.data(), json.data() + json.size(), &builder));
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

std::optional<Value> Value::fromJSON(std::string_view json, const JSONLimits& limits, std::string* problem)
{
    Status failure;
    auto value = fromJSON(json, limits, failure);
    if (problem)
        *problem = failure.message();
    return value;
}

std::optional<Value> Value::fromJSON(std::string_view json, const JSONLimits& limits, Status& failure)
{
    failure = Status::ok();
    if (json.size() > limits.maxBytes) {
        failure = Status::refused(tooLarge(limits));
        return std::nullopt;
    }
    ValueBuilder builder(limits, ValueBuilder::Mode::Whole);
    parse(json, builder);
    auto value = builder.whole();
    if (!value)
        failure = Status::error(
            builder.problem(), builder.hadSyntaxError() ? Status::Kind::Damaged : Status::Kind::Refused);
    return value;
}

std::optional<Value::PartialDictionary> Value::dictionaryFromJSON(
    std::string_view json, const JSONLimits& limits, std::string* problem)
{
    std::optional<PartialDictionary> result;
    std::string why;
    if (json.size() > limits.maxBytes) {
        why = tooLarge(limits);
    } else {
        ValueBuilder builder(limits, ValueBuilder::Mode::Partial);
        parse(json, builder);
        if (!builder.hadNumberOverflow()) {
            result = builder.partial();
            why = builder.problem();
        } else {
            // The reader stops at a number out of range: read again with each one in place of a
            // `null` that leaves out only its own member.
            auto [text, nulls] = numbersOutOfRangeAsNull(json);
            ValueBuilder again(limits, ValueBuilder::Mode::Partial);
            again.setOutOfRangeNulls(std::move(nulls));
            parse(text, again);
            result = again.partial();
            why = again.problem();
        }
    }
    if (problem)
        *problem = result ? std::string() : why;
    return result;
}

} // namespace base
