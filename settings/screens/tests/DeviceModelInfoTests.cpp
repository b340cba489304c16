#include <gtest/gtest.h>

#include "platform/ui/Screen.h"

#include "settings/screens/DeviceModelInfo.h"

TEST(DeviceModelInfo, NamesListedIdentifiersExactly)
{
    const struct {
        const char* identifier;
        const char* name;
    } cases[] = {
        { "iPhone7,1", "iPhone 6 Plus" },
        { "iPhone7,2", "iPhone 6" },
        { "iPad5,3", "iPad Air2" }, // no space, as listed
        { "iPad6,7", "iPad Pro(12.9)" },
        { "iPad13,11", "iPad Pro 5th Gen(12.9)" },
        { "iPad1,1", "iPad" },
        { "iPhone5,4", "iPhone 5c" },
        { "iPod9,1", "iPod 7" },
        { "iPhone15,3", "iPhone 14 Pro Max" },
    };
    for (const auto& c : cases) {
        auto model = DeviceModelInfo::modelFor(c.identifier);
        EXPECT_EQ(model.deviceModelStr_, c.name) << c.identifier;
        EXPECT_EQ(model.deviceModel_, c.identifier);
    }
    EXPECT_EQ(DeviceModelInfo::knownIdentifierCount(), 122u);
}

// Unlisted identifiers (newer models, a desktop's machine name, near misses) fall back by layout.
TEST(DeviceModelInfo, UnlistedIdentifiersFallBackByLayout)
{
    for (const char* device : { "iPhone 6", "iPad" }) {
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed(device));
        std::string expected = std::string(device) == "iPad" ? "iPad" : "iPhone";
        for (const char* identifier : { "x86_64", "iPhone99,1", "iphone7,1", "iPhone7,1 ", "" }) {
            auto model = DeviceModelInfo::modelFor(identifier);
            EXPECT_EQ(model.deviceModelStr_, expected) << device << " " << identifier;
            EXPECT_EQ(model.deviceModel_, identifier) << "the identifier is kept as read";
        }
    }
    EXPECT_EQ(DeviceModelInfo::getDeviceModel().deviceModel_, DeviceModelInfo::platform());
    EXPECT_FALSE(DeviceModelInfo::platform().empty());
}
