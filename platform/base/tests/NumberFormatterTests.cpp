#include <string>

#include <gtest/gtest.h>

#include "platform/base/NumberFormatter.h"

namespace {

using base::Decimal;
using base::Locale;
using base::NumberFormatter;
using base::NumberStyle;
using base::RoundingMode;

// Expected texts are ICU's, read by a person: "\u00A0" is a no-break space, "\u202F" a narrow one.

Decimal number(const char* text)
{
    auto value = Decimal::fromString(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(Decimal());
}

NumberFormatter currencyFormatter(const char* locale, const char* code)
{
    NumberFormatter formatter(NumberStyle::Currency, Locale(locale));
    formatter.setCurrencyCode(code);
    return formatter;
}

TEST(NumberFormatter, WritesCurrencyTheWayEachLocaleDoes)
{
    struct Case {
        const char *locale, *code, *amount, *expected;
    };
    const Case cases[] = {
        { "en_US", "USD", "1234567.891", "$1,234,567.89" },
        { "en_US", "USD", "-0.5", "-$0.50" },
        { "en_US", "USD", "0", "$0.00" },
        { "de_DE", "EUR", "1234567.891", "1.234.567,89\u00A0€" },
        { "de_DE", "EUR", "-0.5", "-0,50\u00A0€" },
        { "ja_JP", "JPY", "1234567.891", "￥1,234,568" }, // no fraction digits for the yen
        { "hi_IN", "INR", "1234567.891", "₹12,34,567.89" }, // Indian grouping: lakhs and crores
        { "km_KH", "KHR", "1234567.891", "1.234.567,89៛" },
        { "fr_FR", "EUR", "1234567.891", "1\u202F234\u202F567,89\u00A0€" },
        // The currency code decides the symbol and digits, the locale the pattern.
        { "en_US", "EUR", "12.5", "€12.50" },
        { "de_DE", "USD", "12.5", "12,50\u00A0$" },
        { "en_US", "JPY", "12.5", "¥12" }, // half-even: 12.5 goes to the even 12
        // Exact to the last of 38 digits.
        { "en_US", "USD", "123456789012345678901234567890123456.78",
            "$123,456,789,012,345,678,901,234,567,890,123,456.78" },
    };
    for (const auto& c : cases) {
        auto formatter = currencyFormatter(c.locale, c.code);
        EXPECT_EQ(formatter.stringFromNumber(number(c.amount)), c.expected) << c.locale << " " << c.code;
    }
}

TEST(NumberFormatter, CurrencySymbolCanBeReplaced)
{
    auto riel = currencyFormatter("km_KH", "KHR");
    riel.setCurrencySymbol("KHR");
    EXPECT_EQ(riel.stringFromNumber(number("1234.5")), "1.234,50\u00A0KHR");
    EXPECT_EQ(riel.numberFromString("1.234,50\u00A0KHR"), number("1234.5"));
    riel.setCurrencySymbol(std::nullopt);
    EXPECT_EQ(riel.stringFromNumber(number("1234.5")), "1.234,50៛");

    // Until a code is set, the currency is the locale's own.
    EXPECT_EQ(NumberFormatter(NumberStyle::Currency, Locale("de_DE")).currencyCode(), "EUR");
    EXPECT_EQ(NumberFormatter(NumberStyle::Currency, Locale("de_DE")).stringFromNumber(3), "3,00\u00A0€");
}

TEST(NumberFormatter, RoundsTheDecimalItselfNotANearbyDouble)
{
    // 1.005 as a double is 1.00499999999999989..., which would always print 1.00.
    struct Case {
        const char* amount;
        RoundingMode mode;
        const char* expected;
    };
    const Case cases[] = {
        { "1.005", RoundingMode::HalfEven, "$1.00" },
        { "1.005", RoundingMode::Plain, "$1.01" },
        { "1.015", RoundingMode::HalfEven, "$1.02" },
        { "2.675", RoundingMode::HalfEven, "$2.68" },
        { "-1.005", RoundingMode::Plain, "-$1.01" },
        { "1.001", RoundingMode::Up, "$1.01" },
        { "1.009", RoundingMode::Down, "$1.00" },
        { "0.285", RoundingMode::HalfEven, "$0.28" },
    };
    for (const auto& c : cases) {
        auto formatter = currencyFormatter("en_US", "USD");
        formatter.setRoundingMode(c.mode);
        EXPECT_EQ(formatter.stringFromNumber(number(c.amount)), c.expected) << c.amount << " mode " << int(c.mode);
    }
}

TEST(NumberFormatter, DecimalStyleHonoursGroupingAndFractionDigits)
{
    NumberFormatter plain(NumberStyle::Decimal, Locale("en_US"));
    EXPECT_EQ(plain.stringFromNumber(number("1234567.8915")), "1,234,567.892"); // 3 digits at most by default
    EXPECT_EQ(plain.stringFromNumber(number("12.5")), "12.5");
    EXPECT_EQ(plain.stringFromNumber(number("-0.0004")), "-0");

    NumberFormatter twoDigits(NumberStyle::Decimal, Locale("en_US"));
    twoDigits.setMaximumFractionDigits(2);
    EXPECT_EQ(twoDigits.stringFromNumber(number("1234.565")), "1,234.56"); // half-even
    EXPECT_EQ(twoDigits.stringFromNumber(number("1234.5")), "1,234.5");
    twoDigits.setMinimumFractionDigits(2);
    EXPECT_EQ(twoDigits.stringFromNumber(number("7")), "7.00");
    twoDigits.setUsesGroupingSeparator(false);
    EXPECT_EQ(twoDigits.stringFromNumber(number("1234567")), "1234567.00");
    twoDigits.setMinimumFractionDigits(4); // raises the maximum with it
    EXPECT_EQ(twoDigits.stringFromNumber(number("1.23456")), "1.2346");

    NumberFormatter german(NumberStyle::Decimal, Locale("de_DE"));
    EXPECT_EQ(german.stringFromNumber(number("1234567.25")), "1.234.567,25");
    NumberFormatter indian(NumberStyle::Decimal, Locale("hi_IN"));
    EXPECT_EQ(indian.stringFromNumber(number("123456789")), "12,34,56,789");

    // A currency formatter told to drop the cents.
    auto wholeDollars = currencyFormatter("en_US", "USD");
    wholeDollars.setMaximumFractionDigits(0);
    EXPECT_EQ(wholeDollars.stringFromNumber(number("1234.5")), "$1,234");

    EXPECT_EQ(plain.stringFromNumber(Decimal(1) / 0), "NaN");
}

TEST(NumberFormatter, SurvivesLocalesAndCodesICUDoesNotKnow)
{
    const char* locales[] = { "xx_YY", "", "not a locale!!", "en_ZZ", "@@@" };
    for (const char* locale : locales) {
        auto formatter = currencyFormatter(locale, "USD");
        auto text = formatter.stringFromNumber(number("1234567.891"));
        std::string digits; // without symbol and grouping, which depend on the fallback
        for (char c : text) {
            if ((c >= '0' && c <= '9') || c == '.')
                digits += c;
        }
        EXPECT_EQ(digits, "1234567.89") << "'" << locale << "': " << text;
        EXPECT_EQ(formatter.numberFromString(text), number("1234567.89")) << "'" << locale << "': " << text;
        NumberFormatter decimal(NumberStyle::Decimal, Locale(locale));
        EXPECT_FALSE(decimal.stringFromNumber(number("12.5")).empty()) << locale;
    }
    // Not a currency code: the generic currency sign, the number intact.
    EXPECT_EQ(currencyFormatter("en_US", "ABCD").stringFromNumber(number("12.5")), "¤12.50");
    EXPECT_EQ(currencyFormatter("en_US", "").stringFromNumber(number("12.5")), "¤12.50");
    // A well-formed code ICU has no data for is shown as the code.
    EXPECT_EQ(currencyFormatter("en_US", "QQQ").stringFromNumber(number("12.5")), "QQQ\u00A012.50");
}

TEST(NumberFormatter, ReadsTextsOfItsOwnStyleBack)
{
    struct Case {
        NumberStyle style;
        const char *locale, *code, *text, *value;
    };
    const Case cases[] = {
        { NumberStyle::Currency, "en_US", "USD", "$1,234.50", "1234.5" },
        { NumberStyle::Currency, "en_US", "USD", "-$0.50", "-0.5" },
        { NumberStyle::Currency, "de_DE", "EUR", "1.234,50\u00A0€", "1234.5" },
        { NumberStyle::Currency, "ja_JP", "JPY", "￥1,235", "1235" },
        { NumberStyle::Currency, "hi_IN", "INR", "₹12,34,567.89", "1234567.89" },
        { NumberStyle::Decimal, "en_US", "", "1,234.5", "1234.5" },
        { NumberStyle::Decimal, "de_DE", "", "1.234,5", "1234.5" },
        { NumberStyle::Decimal, "en_US", "", "0.00001", "0.00001" },
        { NumberStyle::Decimal, "en_US", "", "1234567", "1234567" },
        // More digits than a double holds: the value comes back exact.
        { NumberStyle::Decimal, "en_US", "", "123,456,789,012,345,678.5", "123456789012345678.5" },
    };
    for (const auto& c : cases) {
        NumberFormatter formatter(c.style, Locale(c.locale));
        if (*c.code)
            formatter.setCurrencyCode(c.code);
        auto value = formatter.numberFromString(c.text);
        ASSERT_TRUE(value) << c.locale << " " << c.text;
        EXPECT_EQ(value->toString(), c.value) << c.locale << " " << c.text;
    }

    NumberFormatter english(NumberStyle::Decimal, Locale("en_US"));
    const char* mustFail[] = { "", "abc", "12abc", "1.2.3", "$", " " };
    for (const char* text : mustFail)
        EXPECT_FALSE(english.numberFromString(text)) << "'" << text << "'";
}

} // namespace

// The separator is kept per locale: asked again after another locale's, it is still its own.
TEST(NumberFormatter, EachLocaleHasItsOwnDecimalSeparator)
{
    struct Case {
        const char *locale, *separator;
    };
    const Case cases[] = {
        { "en_US", "." }, { "de_DE", "," }, { "fr_FR", "," }, { "en_US", "." }, { "de_DE", "," },
        { "xx_NOWHERE", "." }, // the root locale's
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormatter::decimalSeparator(Locale(c.locale)), c.separator) << c.locale;
}

// Formatters compare by their settings, whatever they were made from.
TEST(NumberFormatter, FormattersWithTheSameSettingsAreEqual)
{
    EXPECT_EQ(currencyFormatter("de_DE", "EUR"), currencyFormatter("de_DE", "EUR"));
    EXPECT_NE(currencyFormatter("de_DE", "EUR"), currencyFormatter("de_DE", "USD"));
    EXPECT_NE(currencyFormatter("de_DE", "EUR"), currencyFormatter("fr_FR", "EUR"));
    auto replaced = currencyFormatter("km_KH", "KHR");
    replaced.setCurrencySymbol("KHR");
    EXPECT_NE(replaced, currencyFormatter("km_KH", "KHR"));
    NumberFormatter decimal(NumberStyle::Decimal, Locale("en_US"));
    NumberFormatter fewer = decimal;
    fewer.setMaximumFractionDigits(1);
    EXPECT_NE(decimal, fewer);
    EXPECT_EQ(decimal, NumberFormatter(NumberStyle::Decimal, Locale("en_US")));
}
