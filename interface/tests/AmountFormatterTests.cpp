#include <gtest/gtest.h>

#include "platform/base/Decimal.h"
#include "platform/base/Locale.h"
#include "platform/ui/Screen.h"
#include "interface/AmountFormatter.h"
#include "interface/DeviceInfo.h"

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

TEST(DeviceInfo, DeviceClassByHeightAndScale)
{
    struct Case {
        bool pad;
        double height;
        double scale;
        const char* expected;
    };
    const Case cases[] = {
        { false, 480, 2, "iPhone" },
        { false, 568, 2, "iPhone 5" },
        { false, 667, 2, "iPhone 6" },
        { false, 812, 3, "iPhone X" },
        { false, 812, 2, "iPhone X" },
        { false, 736, 3, "iPhone 6 Plus" },
        { false, 896, 2, "iPhone 5" },
        { false, 896, 3, "iPhone 6 Plus" },
        { true, 1024, 2, "iPad" },
        { true, 768, 2, "iPad" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceInfo::deviceTypeFor(c.pad, c.height, c.scale), c.expected) << c.height << "@" << c.scale;
}

TEST(DeviceInfo, TheClassIsKeptFromTheFirstCall)
{
    DeviceInfo::resetForTesting();
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iPhone 6"));
    EXPECT_EQ(DeviceInfo::getDeviceType(), "iPhone 6");
    EXPECT_EQ(DeviceInfo::getDeviceByWidth(), "iPhone_4.7in");
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iPad"));
    EXPECT_EQ(DeviceInfo::getDeviceType(), "iPhone 6");
    EXPECT_EQ(DeviceInfo::getDeviceByWidth(), "iPad");
    DeviceInfo::resetForTesting();
    EXPECT_EQ(DeviceInfo::getDeviceType(), "iPad");
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iPhone 6"));
    DeviceInfo::resetForTesting();
}

} // namespace
