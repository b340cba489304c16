#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "entry/CalcExpression.h"

namespace {

struct EvaluateCase {
    const char* text;
    const char* value;
};

TEST(CalcExpression, EvaluatesSmallSumsOverDecimals)
{
    const EvaluateCase cases[] = {
        { "12+3", "15" },
        { "100+50", "150" },
        { "7+", "7" }, // a trailing operator is dropped
        { "7*", "7" },
        { "5+.", "5" }, // a bare point reads as 0
        { "7.", "7" },
        { ".5", "0.5" },
        { "10.456", "10.46" },
        { "2.675", "2.68" }, // half-even on the exact decimal, not on a binary near-miss
        { "2.665", "2.66" },
        { "-2.665", "-2.66" },
        { "1/3", "0.33" },
        { "2/3", "0.67" },
        { "1/3*3", "1" }, // exact to 38 digits before the final rounding
        { "0.1+0.2", "0.3" },
        { "2+3*4", "14" }, // products before sums
        { "10-4-3", "3" }, // left to right
        { "8/4/2", "1" },
        { "-5+3", "-2" }, // unary signs
        { "5*-3", "-15" },
        { "5--3", "8" },
        { "+4", "4" },
        { " 1 + 2 ", "3" },
        { "0.004", "0" }, // rounds to zero, never "-0"
        { "-0.004", "0" },
        { "999999999999.99", "999999999999.99" }, // twelve integer digits fit
        { "007", "7" },
    };
    for (const auto& c : cases) {
        auto value = CalcExpression::evaluate(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(CalcExpression::text(*value), c.value) << c.text;
    }
}

TEST(CalcExpression, RefusesWhatItCannotRead)
{
    const char* refused[] = {
        "",
        "+",
        "-",
        "*",
        " ", // nothing to compute
        "1.5.2",
        "1.5+2.5.1", // two points in one number
        "10/0",
        "1/(0)",
        "5/0.00", // division by zero (and brackets are no part of it)
        "9999999999999",
        "999999999999.995", // past twelve integer digits, also by rounding
        "99999999999999999999*99999999999999999999", // past the decimal's range on the way
        "1e3",
        "abc",
        "2^3",
        "1,000",
        "NaN",
        "inf",
        "1+*2",
        "1*/2",
    };
    for (const char* text : refused)
        EXPECT_FALSE(CalcExpression::evaluate(text)) << "'" << text << "'";
}

// A refused sum used to be refused without a word; the keypads now show why, so the reason
// must name the real fault.
TEST(CalcExpression, NamesWhyASumIsRefused)
{
    using Refusal = CalcExpression::Refusal;
    struct Case {
        const char* text;
        std::optional<Refusal> refusal;
    };
    const Case cases[] = {
        { "10/0", Refusal::DivisionByZero }, { "5/0.00", Refusal::DivisionByZero },
        { "1+2/0*3", Refusal::DivisionByZero }, // inside a longer sum
        { "0/0", Refusal::DivisionByZero }, { "9999999999999", Refusal::TooLarge },
        { "999999999999.995", Refusal::TooLarge }, // by rounding
        { "999999999999*999999999999", Refusal::TooLarge },
        { "99999999999999999999*99999999999999999999", Refusal::TooLarge }, // past the decimal's range
        { "1.5.2", Refusal::Unreadable }, { "1+*2", Refusal::Unreadable }, { "", Refusal::Unreadable },
        { "abc", Refusal::Unreadable }, { "10/4", std::nullopt }, { "0", std::nullopt },
        { "5-5", std::nullopt }, // zero is a value; whether it may be saved is the form's question
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcExpression::refusalOf(c.text), c.refusal) << "'" << c.text << "'";
    EXPECT_EQ(CalcExpression::refusalMessage(Refusal::DivisionByZero), "Cannot divide by 0");
    EXPECT_EQ(CalcExpression::refusalMessage(Refusal::TooLarge), "The amount is too large");
    EXPECT_EQ(CalcExpression::refusalMessage(Refusal::Unreadable), "This is not an amount");
}

TEST(CalcExpression, ReadsPlainAmountsAsTyped)
{
    const EvaluateCase cases[] = {
        { "", "0" },
        { "-", "0" },
        { "-0", "0" },
        { "-0.00", "0" },
        { ".", "0" },
        { "12.", "12" },
        { "12.5", "12.5" },
        { "-7.25", "-7.25" },
    };
    for (const auto& c : cases) {
        auto value = CalcExpression::readAmount(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(CalcExpression::text(*value), c.value) << c.text;
        EXPECT_FALSE(value->isNegative() && value->isZero()) << c.text;
    }
    for (const char* text : { "12+3", "1.2.3", "--1", "1-", "a", "1,5" })
        EXPECT_FALSE(CalcExpression::readAmount(text)) << text;
}

TEST(CalcExpression, WritesFixedTwoPlacesAndLocalisedTexts)
{
    EXPECT_EQ(CalcExpression::fixedTwoPlaces(base::Decimal(-12)), "-12.00");
    EXPECT_EQ(CalcExpression::fixedTwoPlaces(*base::Decimal::fromString("2.5")), "2.50");
    EXPECT_EQ(CalcExpression::fixedTwoPlaces(*base::Decimal::fromString("-0.001")), "0.00");
    EXPECT_EQ(CalcExpression::decimalSeparator(base::Locale("en_US")), ".");
    EXPECT_EQ(CalcExpression::decimalSeparator(base::Locale("de_DE")), ",");
    EXPECT_EQ(CalcExpression::localised("1234.5+2", ","), "1234,5+2");
}

// Sums, differences, products and quotients of two random amounts agree with the decimal's own checked arithmetic.
TEST(CalcExpression, AgreesWithDecimalArithmetic)
{
    std::mt19937 random(19);
    std::uniform_int_distribution<std::int64_t> cents(-99999999, 99999999);
    const char operators[] = { '+', '-', '*', '/' };
    for (int i = 0; i < 2000; ++i) {
        auto a = base::Decimal(cents(random)) / base::Decimal(100);
        auto b = base::Decimal(cents(random)) / base::Decimal(100);
        char op = operators[i % 4];
        std::string text = a.toString() + op + b.toString();
        std::optional<base::Decimal> expected;
        switch (op) {
        case '+':
            expected = a.adding(b);
            break;
        case '-':
            expected = a.subtracting(b);
            break;
        case '*':
            expected = a.multiplying(b);
            break;
        default:
            expected = a.dividing(b);
            break;
        }
        auto value = CalcExpression::evaluate(text);
        if (expected)
            expected = expected->rounded(2, base::RoundingMode::HalfEven);
        if (!expected || CalcExpression::integerDigits(*expected) > CalcExpression::kMaxIntegerDigits) {
            EXPECT_FALSE(value) << text;
            continue;
        }
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(*value, *expected) << text;
    }
}

} // namespace
