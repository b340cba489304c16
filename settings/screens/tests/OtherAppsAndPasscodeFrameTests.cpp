#include <set>

#include <gtest/gtest.h>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

#include "SettingsFixture.h"
#include "interface/DeviceInfo.h"
#include "settings/screens/GeneralSettingsViewCtrl.h"
#include "settings/screens/PasscodeViewFactory.h"
#include "settings/screens/TryAppsViewCtrl.h"

// The page shows once it has loaded and the indicator stops; a page that cannot load stops the
// indicator too and says so, instead of spinning for ever.
TEST_F(SettingsTest, OtherAppsPageShowsOnceLoadedOrSaysItCannot)
{
    struct Case {
        const char* page;
        bool shown;
        bool told;
    };
    const Case cases[] = {
        { TryAppsViewCtrl::kOtherAppsPage, true, false },
        { "tallibo-apps:unknown", false, true },
    };
    for (const auto& c : cases) {
        auto screen = std::make_shared<TryAppsViewCtrl>(c.page);
        show(screen);
        ASSERT_TRUE(screen->webView()) << c.page;
        EXPECT_EQ(screen->title(), "Try other apps");
        EXPECT_EQ(screen->webView()->url(), c.page);
        EXPECT_EQ(screen->webView()->isHidden(), !c.shown) << c.page;
        EXPECT_FALSE(screen->loadingView()->isAnimating()) << c.page;
        if (c.shown) {
            ASSERT_TRUE(driver.snapshot("settings-other-apps.png").isOk());
        }
        bool told = driver.dumpTree().find("The page of other apps could not be loaded.") != std::string::npos;
        EXPECT_EQ(told, c.told) << c.page;
        if (told) {
            ASSERT_TRUE(driver.tap("Ok").isOk());
        }
        window->setHidden(true);
    }
}

TEST_F(SettingsTest, GeneralSettingsOpensTheOtherAppsScreen)
{
    auto general = std::make_shared<GeneralSettingsViewCtrl>();
    show(general);
    // The row is the last one, below the fold on a phone.
    driver.scrollAt({ 187, 400 }, 0, 800);
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto status = driver.tapId("Row Try other apps");
    ASSERT_TRUE(status.isOk()) << status.message();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(topTitle(), "Try other apps");
    auto* screen = dynamic_cast<TryAppsViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->webView()->isHidden());
}

// Every device type, phone or tablet, gets the same passcode view rectangle.
TEST(PasscodeViewFactory, SameFrameOnEveryDeviceType)
{
    std::set<std::string> types;
    for (const char* device : { "iPhone 5", "iPhone 6", "iPhone 6 Plus", "iPhone X", "iPad" }) {
        ui::Screen::main().reset();
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed(device));
        DeviceInfo::resetForTesting();
        types.insert(DeviceInfo::getDeviceType());
        EXPECT_EQ(PasscodeViewFactory::createViewFrame(), (ui::Rect { { 0, 0 }, { 320, 240 } })) << device;
    }
    ui::Screen::main().reset();
    DeviceInfo::resetForTesting();
    EXPECT_GE(types.size(), 4u) << "the devices stand for different device types";
}
