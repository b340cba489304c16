#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Value.h"

namespace {

using base::Value;

Value::Data bytes(std::initializer_list<int> list)
{
    Value::Data data;
    for (int b : list)
        data.push_back(static_cast<std::uint8_t>(b));
    return data;
}

TEST(Value, JsonFormIsStableForEveryKind)
{
    struct Case {
        Value value;
        const char* json;
    };
    const Case cases[] = {
        { Value(), "null" },
        { Value(true), "true" },
        { Value(-42), "-42" },
        { Value(3.0), "3.0" }, // a double keeps its point, so it reads back as a double
        { Value("Food & \"Drinks\" \xE2\x82\xAC"), R"("Food & \"Drinks\" €")" },
        { Value(base::Date(1768478400.5)), R"({"$date":1768478400.5})" },
        { Value(bytes({})), R"({"$data":""})" },
        { Value(bytes({ 0 })), R"({"$data":"AA=="})" },
        { Value(bytes({ 0, 255 })), R"({"$data":"AP8="})" },
        { Value(bytes({ 'M', 'a', 'n' })), R"({"$data":"TWFu"})" },
        { Value(*base::Decimal::fromString("-12.05")), R"({"$decimal":"-12.05"})" },
        { Value(Value::Array { 1, "two", Value() }), R"([1,"two",null])" },
        // Keys that look like tags are escaped, and escaped keys escaped again.
        { Value(Value::Dictionary { { "$date", 5 }, { "$$x", 1 }, { "plain", false } }),
            R"({"$$$x":1,"$$date":5,"plain":false})" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toJSON(), c.json);
        auto back = Value::fromJSON(c.json);
        ASSERT_TRUE(back) << c.json;
        EXPECT_EQ(*back, c.value) << c.json;
    }
}

TEST(Value, DeepRoundTripKeepsEveryType)
{
    Value::Dictionary nested {
        { "amounts",
            Value::Array { *base::Decimal::fromString("0.1"), *base::Decimal::fromString("99999999999999999999.99") } },
        { "blob", bytes({ 1, 2, 3, 4, 5, 250 }) },
        { "when", base::Date(-86400.25) },
        { "big", Value(std::int64_t(9007199254740993)) }, // not representable as a double
        { "ratio", 0.1 },
        { "empty", Value::Dictionary {} },
    };
    Value value(Value::Dictionary { { "root", nested }, { "list", Value::Array { nested, nested } } });
    for (int indent : { -1, 2 }) {
        auto back = Value::fromJSON(value.toJSON(indent));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, value);
        EXPECT_EQ(back->member("root")->member("big")->toInteger(), 9007199254740993);
    }
}

TEST(Value, MalformedJsonIsRefused)
{
    const char* cases[] = {
        "",
        "{",
        "[1,",
        "{\"a\":1,}",
        R"({"$date":"yesterday"})",
        R"({"$data":"abc"})", // not whole groups of four
        R"({"$data":"a==="})", // too much padding
        R"({"$data":"AA=A"})", // padding in the middle
        R"({"$data":"A*=="})", // not the alphabet
        R"({"$decimal":"1e3"})",
        R"({"$decimal":12})",
        R"([1, {"$date":null}])", // deep inside
        R"({"a":{"b":{"$data":7}}})",
    };
    for (const char* json : cases)
        EXPECT_FALSE(Value::fromJSON(json)) << json;
}

std::string nestedArrays(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string nestedObjects(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

TEST(Value, ReadingIsBoundedInNestingAndSize)
{
    struct Case {
        std::string json;
        base::JSONLimits limits;
        const char* problem; // "" when the text is accepted
    };
    const base::JSONLimits defaults;
    const Case cases[] = {
        { nestedArrays(256), defaults, "" }, { nestedArrays(257), defaults, "it is nested deeper than 256 levels" },
        { nestedArrays(7000), defaults, "it is nested deeper than 256 levels" },
        { nestedObjects(7000), defaults, "it is nested deeper than 256 levels" },
        { nestedArrays(100000), defaults, "it is nested deeper than 256 levels" },
        { "{\"a\":" + nestedArrays(200000) + "}", defaults, "it is nested deeper than 256 levels" },
        // Tagged values count as a level of their own.
        { "[[{\"$date\": 1}]]", { 1024, 3 }, "" },
        { "[[{\"$date\": 1}]]", { 1024, 2 }, "it is nested deeper than 2 levels" },
        { nestedObjects(3), { 1024, 3 }, "" }, { nestedObjects(4), { 1024, 3 }, "it is nested deeper than 3 levels" },
        { "\"" + std::string(100, 'x') + "\"", { 102, 8 }, "" },
        { "\"" + std::string(101, 'x') + "\"", { 102, 8 }, "it is larger than 102 bytes" },
        { "[1,", defaults, "it is not valid JSON" },
        { R"([{"$date":"x"}])", defaults, R"(it holds a malformed "$date" value)" },
        { R"({"$$date":"x"})", defaults, "" }, // an escaped key, no tag
    };
    for (const auto& c : cases) {
        std::string problem = "unset";
        auto value = Value::fromJSON(c.json, c.limits, &problem);
        auto label = c.json.substr(0, 40);
        EXPECT_EQ(value.has_value(), std::string(c.problem).empty()) << label;
        EXPECT_EQ(problem, c.problem) << label;
    }
    // The deepest accepted value comes back whole.
    auto deepest = Value::fromJSON(nestedObjects(256));
    ASSERT_TRUE(deepest);
    const Value* inner = &*deepest;
    for (int i = 0; i < 256; ++i)
        inner = inner->member("a");
    EXPECT_EQ(inner->toInteger(), 1);
}

TEST(Value, PartialDictionaryKeepsWhatCanBeRead)
{
    struct Case {
        std::string json;
        std::vector<std::string> kept;
        std::vector<std::string> unreadable;
        const char* problem; // of the whole text; nullptr when no dictionary comes back at all
    };
    const Case cases[] = {
        { R"({"a": 1, "b": [2]})", { "a", "b" }, {}, "" },
        { R"({"a": 1, "bad": {"$date": "x"}, "c": 3})", { "a", "c" }, { "bad" },
            R"(it holds a malformed "$date" value)" },
        { R"({"a": 1, "bad": [[{"x": {"$decimal": 12}}], 4], "c": 3})", { "a", "c" }, { "bad" },
            R"(it holds a malformed "$decimal" value)" },
        { R"({"$$bad": {"$data": "*"}, "c": 3})", { "c" }, { "$bad" }, R"(it holds a malformed "$data" value)" },
        { "{\"deep\": " + nestedArrays(7000) + ", \"c\": 3, \"also\": " + nestedObjects(300) + ", \"d\": [4]}",
            { "c", "d" }, { "deep", "also" }, "it is nested deeper than 256 levels" },
        // Used to go wrong: valid JSON with a number too large for a double (1e400) stopped the
        // reading there, and every member after it was lost. Only the member holding it is.
        { R"({"a": 1, "big": 1e400, "c": 3})", { "a", "c" }, { "big" }, "it holds a number out of range" },
        { R"({"big": -2.5E+999, "n": null, "s": "1e400", "in": [null, {"x": 1e999}], "m": 1e-400, "c": 3})",
            { "c", "m", "n", "s" }, { "big", "in" }, "it holds a number out of range" },
        { "{\"wide\": 1" + std::string(400, '0') + ", \"c\": 3}", { "c" }, { "wide" },
            "it holds a number out of range" },
        { R"({"a": 1e400, "b": tru)", {}, { "a" }, "it holds a number out of range" },
        // Used to go wrong: an integer past the 64-bit range (10^29) was read as a double, then
        // cut to the largest integer by whoever read it as one. Only the member holding it is
        // lost; the largest integers and doubles written with a point or an exponent stay.
        { R"({"a": 1, "big": 100000000000000000000000000000, "c": 3})", { "a", "c" }, { "big" },
            "it holds an integer out of range" },
        { R"({"up": 9223372036854775808, "down": -9223372036854775809, "max": 9223372036854775807,)"
          R"( "min": -9223372036854775808, "d": 1e29, "p": 100000000000000000000000000000.0, "c": 3})",
            { "c", "d", "max", "min", "p" }, { "up", "down" }, "it holds an integer out of range" },
        // After a syntax error, the members read before it stay.
        { R"({"a": 1, "b": [2, 3], "c": tru)", { "a", "b" }, {}, "it is not valid JSON" },
        { R"({"a": 1, "b": [2, 3)", { "a" }, {}, "it is not valid JSON" },
        { R"({"a": 1} trailing)", { "a" }, {}, "it is not valid JSON" },
        { "{", {}, {}, "it is not valid JSON" },
        { "", {}, {}, nullptr },
        { "[1, 2]", {}, {}, nullptr },
        { R"({"$date": 5})", {}, {}, nullptr }, // a date, not a dictionary
        { R"({"$date": "x"})", {}, {}, nullptr },
    };
    for (const auto& c : cases) {
        std::string problem;
        auto read = Value::dictionaryFromJSON(c.json, {}, &problem);
        auto label = c.json.substr(0, 60);
        ASSERT_EQ(read.has_value(), c.problem != nullptr) << label << ": " << problem;
        if (!read)
            continue;
        std::vector<std::string> kept;
        for (const auto& [key, value] : read->members)
            kept.push_back(key);
        EXPECT_EQ(kept, c.kept) << label;
        EXPECT_EQ(read->unreadableKeys, c.unreadable) << label;
        EXPECT_EQ(read->problem, c.problem) << label;
    }
    auto read = Value::dictionaryFromJSON(R"({"a": {"$decimal": "1.50"}, "bad": {"$date": null}, "c": [true]})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->members.at("a"), Value(*base::Decimal::fromString("1.50")));
    EXPECT_EQ(read->members.at("c"), Value(Value::Array { true }));

    std::string problem;
    EXPECT_FALSE(Value::dictionaryFromJSON(R"({"a": 1})", { 4, 8 }, &problem));
    EXPECT_EQ(problem, "it is larger than 4 bytes");
    EXPECT_FALSE(Value::dictionaryFromJSON("[1]", {}, &problem));
    EXPECT_EQ(problem, "it holds a array, not a dictionary");
}

TEST(Value, AccessorsAreStrictExceptThatIntegersReadAsDoubles)
{
    EXPECT_EQ(Value(7).toDouble(), 7.0);
    EXPECT_EQ(Value(7.5).toInteger(), std::nullopt);
    EXPECT_EQ(Value("7").toInteger(), std::nullopt);
    EXPECT_EQ(Value(1).toBool(), std::nullopt);
    EXPECT_EQ(Value("x").data(), nullptr);
    EXPECT_EQ(Value(Value::Array {}).dictionary(), nullptr);
    EXPECT_EQ(Value(3).member("a"), nullptr);
    EXPECT_EQ(Value(base::Date(5)).toDate(), base::Date(5));

    // Numbers beyond the integer range arrive as doubles rather than wrapping.
    auto huge = Value::fromJSON("18446744073709551615");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->type(), Value::Type::Double);
    EXPECT_EQ(huge->typeName(), "double");
    EXPECT_EQ(Value(UINT64_MAX).toDouble(), 18446744073709551615.0);
    EXPECT_EQ(Value(std::uint64_t(INT64_MAX)).toInteger(), INT64_MAX);
    EXPECT_EQ(Value(std::uint32_t(4000000000u)).toInteger(), 4000000000);
}

} // namespace
