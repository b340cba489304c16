#include <gtest/gtest.h>

#include "platform/base/Decimal.h"
#include "platform/base/Locale.h"

#include "accounts/AmountFormatter.h"

namespace {

std::string format(const char* code, const char* amount)
{
    return AmountFormatter().getNumberFormatter(code)->stringFromNumber(base::Decimal::fromString(amount).value());
}

TEST(AmountFormatter, UsesTheCurrencysLocaleExceptForTheTenDeviceLocales)
{
    // The device speaks German: a dollar account still shows en_US amounts, while a riyal account
    // (one of the ten ids) follows the device.
    base::Locale::setCurrent(base::Locale("de_DE"));
    EXPECT_EQ(format("USD", "1234.5"), "$1,234.50");
    auto riyal = format("SAR", "1234.5");
    EXPECT_NE(riyal.find("1.234,50"), std::string::npos) << riyal;
    EXPECT_NE(riyal.find("SAR"), std::string::npos) << riyal;
    EXPECT_EQ(AmountFormatter().getNumberFormatter("SAR")->currencyCode(), "SAR");

    auto riel = format("KHR", "10");
    EXPECT_NE(riel.find("KHR"), std::string::npos) << riel;
    EXPECT_EQ(riel.find("\u17DB"), std::string::npos) << riel; // not the riel sign

    // A code the table does not hold still formats, with its code.
    EXPECT_NE(format("QQQ", "1").find("QQQ"), std::string::npos);
}

// The riel is written with its code everywhere but in the entry forms, which show its sign; the
// choice touches no other currency.
TEST(AmountFormatter, TheRielShowsItsCodeOrItsSign)
{
    const struct {
        const char* code;
        RielSymbol riel;
        const char* text;
    } cases[] = {
        { "KHR", RielSymbol::Code, "1.234,50\u00A0KHR" },
        { "KHR", RielSymbol::Sign, "1.234,50\u17DB" },
        { "USD", RielSymbol::Code, "$1,234.50" },
        { "USD", RielSymbol::Sign, "$1,234.50" },
    };
    const auto amount = base::Decimal::fromString("1234.5").value();
    for (const auto& c : cases) {
        const char* asked = c.riel == RielSymbol::Code ? " with the code" : " with the sign";
        EXPECT_EQ(AmountFormatter().getNumberFormatter(c.code, c.riel)->stringFromNumber(amount), c.text)
            << c.code << asked;
    }
}

// A recipe is made once and handed out as copies: a formatter its owner changes leaves the next
// one as the recipe makes it, and a currency written in the device's locale follows that locale
// when it changes.
TEST(AmountFormatter, EachFormatterIsTheOwnersAndFollowsTheDevicesLocale)
{
    base::Locale::setCurrent(base::Locale("de_DE"));
    auto changed = AmountFormatter().getNumberFormatter("USD");
    changed->setMaximumFractionDigits(0);
    EXPECT_EQ(format("USD", "1234.5"), "$1,234.50");

    auto german = format("SAR", "1234.5");
    EXPECT_NE(german.find("1.234,50"), std::string::npos) << german;
    base::Locale::setCurrent(base::Locale("en_US"));
    auto american = format("SAR", "1234.5");
    EXPECT_NE(american.find("1,234.50"), std::string::npos) << american;
}

// With a formatter the amount is that formatter's text; with none at hand, the plain decimal,
// whatever the device's locale, never a currency guessed for it.
TEST(AmountFormatter, AmountTextUsesTheFormatterElseThePlainDecimal)
{
    base::Locale::setCurrent(base::Locale("de_DE"));
    const auto dollars = AmountFormatter().getNumberFormatter("USD");
    const struct {
        const base::NumberFormatter* formatter;
        const char* amount;
        std::string text;
    } cases[] = {
        { dollars.get(), "1234.5", "$1,234.50" },
        { dollars.get(), "-7", "-$7.00" },
        { nullptr, "1234.5", "1234.5" },
        { nullptr, "-7", "-7" },
        { nullptr, "0", "0" },
        { nullptr, "0.30", "0.3" },
        { nullptr, "12345678901234567890.12", "12345678901234567890.12" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountFormatter::amountText(c.formatter, base::Decimal::fromString(c.amount).value()), c.text)
            << c.amount << (c.formatter ? " with " + c.formatter->currencyCode() : " without a formatter");
}

} // namespace
