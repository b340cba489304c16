#include <gtest/gtest.h>

#include "accounts/AmountFormatter.h"
#include "platform/base/Decimal.h"
#include "platform/base/Locale.h"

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

} // namespace
