#include <gtest/gtest.h>

#include "platform/ui/Screen.h"

#include "interface/DeviceInfo.h"

namespace {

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
