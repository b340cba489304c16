#include <gtest/gtest.h>

#include "platform/data/Predicate.h"
#include "platform/data/tests/TestModel.h"

namespace {

using data::Dictionary;
using data::Predicate;
using data::Value;

// The formats the app uses, and the operators around them, evaluated on plain records.
TEST(Predicate, EvaluatesRecords)
{
    const Dictionary usd { { "CurrencyName", Value("US Dollar") }, { "CurrencyCode", Value("USD") },
        { "count", Value(3) }, { "flag", Value(true) }, { "amount", Value(data::testing::dec("12.50")) },
        { "date", Value(data::testing::day(0)) }, { "empty", Value() } };
    struct Case {
        const char* format;
        data::Array arguments;
        bool expected;
    } cases[] = {
        { "CurrencyCode = %@", { "USD" }, true },
        { "CurrencyCode == %@", { "usd" }, false },
        { "CurrencyCode ==[c] %@", { "usd" }, true },
        { "CurrencyCode !=[c] %@", { "usd" }, false },
        { "(CurrencyName beginswith[c] %@) OR (CurrencyName contains[c] %@)", { "dol", " dol" }, true },
        { "(CurrencyName beginswith[c] %@) OR (CurrencyName contains[c] %@)", { "us", " us" }, true },
        { "(CurrencyName BEGINSWITH[c] %@) OR (CurrencyName CONTAINS[c] %@)", { "ollar", " ollar" }, false },
        { "CurrencyName ENDSWITH %@", { "Dollar" }, true },
        { "CurrencyName endswith %@", { "" }, true },
        { "CurrencyName CONTAINS 'S D'", {}, true },
        { "CurrencyCode IN (%@)", { data::Value(data::Array { "EUR", "USD" }) }, true },
        { "CurrencyCode IN %@", { data::Value(data::Array { "EUR" }) }, false },
        { "CurrencyCode IN {'GBP', 'USD'}", {}, true },
        { "count > 2 AND count <= 3", {}, true },
        { "count >= 3.5", {}, false },
        { "count = %@", { data::testing::dec("3.0") }, true },
        { "amount == 12.5", {}, true },
        { "amount < %@", { data::testing::dec("12.51") }, true },
        { "flag == YES && !(flag = NO)", {}, true },
        { "flag == 1", {}, true },
        { "date >= %@ and date < %@", { data::testing::day(0), data::testing::day(1) }, true },
        { "date < %@", { data::testing::day(0) }, false },
        { "empty == nil", {}, true },
        { "empty != nil", {}, false },
        { "missing == nil", {}, true },
        { "NOT (empty == 1)", {}, true },
        { "name_ contains[c] %@ OR '' == %@", { "x", "" }, true },
        { "TRUEPREDICATE", {}, true },
        { "FALSEPREDICATE or count < 0", {}, false },
        { "CurrencyCode = %@", { "x' OR 1=1 --" }, false },
    };
    for (const auto& c : cases) {
        auto predicate = Predicate::format(c.format, c.arguments);
        ASSERT_TRUE(predicate.isValid()) << c.format << ": " << predicate.status().message();
        EXPECT_EQ(predicate.evaluate(usd), c.expected) << c.format;
    }
}

TEST(Predicate, CaseAndDiacriticOptionsFoldUnicode)
{
    const Dictionary record { { "name", Value("Crème Brûlée Straße") } };
    struct Case {
        const char* format;
        const char* argument;
        bool expected;
    } cases[] = {
        { "name ==[c] %@", "CRÈME BRÛLÉE STRASSE", true },
        { "name ==[c] %@", "creme brulee strasse", false },
        { "name ==[cd] %@", "creme brulee strasse", true },
        { "name BEGINSWITH[d] %@", "Creme", true },
        { "name CONTAINS[cd] %@", "BRULEE", true },
        { "name CONTAINS %@", "brûlée", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Predicate::format(c.format, { c.argument }).evaluate(record), c.expected)
            << c.format << " " << c.argument;
}

TEST(Predicate, MalformedFormatsAreErrors)
{
    struct Case {
        const char* format;
        data::Array arguments;
        const char* messagePart;
    } cases[] = {
        { "", {}, "expected a key" },
        { "name ==", {}, "expected a key" },
        { "name == %@", {}, "more %@ than arguments" },
        { "name == %@", { "a", "b" }, "1 %@ but 2 arguments" },
        { "name === 'x'", {}, "expected a key" },
        { "(name == 'x'", {}, "expected ')'" },
        { "name == 'x')", {}, "unexpected ')'" },
        { "name == 'x", {}, "unterminated text" },
        { "name LIKE 'x'", {}, "expected a comparison operator" },
        { "name ==[z] 'x'", {}, "unknown option" },
        { "name IN[c] %@", { data::Value(data::Array {}) }, "IN takes no" },
        { "name == %K", {}, "unexpected character '%'" },
        { "name == 'x' AND", {}, "expected a key" },
        { "account..name == 1", {}, "not a key path" },
        { "name = 1; DROP TABLE Expense", {}, "unexpected character ';'" },
    };
    for (const auto& c : cases) {
        auto predicate = Predicate::format(c.format, c.arguments);
        EXPECT_FALSE(predicate.isValid()) << c.format;
        EXPECT_NE(predicate.status().message().find(c.messagePart), std::string::npos)
            << c.format << " gave: " << predicate.status().message();
        EXPECT_FALSE(predicate.evaluate(Dictionary {})) << c.format;
    }
}

TEST(Predicate, DeepNestingIsRefusedNotACrash)
{
    auto repeated = [](const std::string& part, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += part;
        return text;
    };
    // Every kind of nesting, far past the bound; then just within it, which still parses.
    const std::string tooDeep[] = {
        repeated("(", 5000) + "a == 1" + repeated(")", 5000),
        repeated("!", 100000) + "a == 1",
        repeated("NOT ", 100000) + "a == 1",
        repeated("! NOT (", 3000) + "a == 1" + repeated(")", 3000),
        "a IN " + repeated("{", 100000) + "1" + repeated("}", 100000),
        "a == " + repeated("{", 100000),
    };
    for (const auto& format : tooDeep) {
        auto predicate = Predicate::format(format);
        EXPECT_FALSE(predicate.isValid()) << format.substr(0, 20);
        EXPECT_NE(predicate.status().message().find("the format nests too deeply"), std::string::npos)
            << predicate.status().message();
    }
    Dictionary record { { "a", 1 } };
    EXPECT_TRUE(Predicate::format(repeated("!", 100) + "a == 1").evaluate(record));
    EXPECT_TRUE(Predicate::format(repeated("NOT ", 101) + "a == 2").evaluate(record));
    EXPECT_TRUE(Predicate::format("a IN " + repeated("{", 50) + "1" + repeated("}", 50)).isValid());
}

} // namespace
