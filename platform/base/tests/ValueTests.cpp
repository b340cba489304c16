#include <gtest/gtest.h>

#include <string>
#include <vector>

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
