#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Screen.h"

#include "SettingsFixture.h"
#include "interface/AppSettingManager.h"
#include "settings/InAppSettings.h"
#include "settings/ReminderAlertSettings.h"
#include "settings/screens/AlertServices.h"
#include "settings/screens/EmailSubscriptionView.h"
#include "settings/screens/FacebookAlert.h"
#include "settings/screens/FacebookAlertView.h"
#include "settings/screens/FirstTimeAppInstall.h"
#include "settings/screens/IntroAppThemeAlert.h"
#include "settings/screens/IntroAppThemesView.h"
#include "settings/screens/IntroGuideAppThemesView.h"

namespace {

class PromptsTest : public SettingsTest {
protected:
    void TearDown() override
    {
        services::UrlOpener::setLauncher({});
        SettingsTest::TearDown();
    }

    // Shows `popup` over an empty screen and writes its picture.
    void snapPopup(const std::shared_ptr<ui::View>& popup, const std::string& name)
    {
        show(std::make_shared<ui::ViewController>());
        window->addSubview(popup);
        ASSERT_TRUE(driver.pumpUntilIdle());
        ASSERT_TRUE(driver.snapshot(name).isOk()) << name;
    }
};

} // namespace

// The share prompt's schedule counts from the install date by 14, 14 and 30 days; each passed date
// is used once, and the popup shows only when switched on.
TEST_F(PromptsTest, ShareScheduleAndPopup)
{
    AppSettingManager::setAppInstallDate(local(2026, 3, 1, 10));
    FirstTimeAppInstall::setFacebookAlertArray();
    auto records = ReminderAlertSettings::facebookReminderArray();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0].fireDate_, local(2026, 3, 15, 10));
    EXPECT_EQ((*records)[1].fireDate_, local(2026, 3, 29, 10));
    EXPECT_EQ((*records)[2].fireDate_, local(2026, 4, 28, 10));
    for (const auto& record : *records)
        EXPECT_FALSE(record.isFired_);

    show(std::make_shared<ui::ViewController>());
    AlertServices services(window.get(), {});
    base::Clock::set(local(2026, 3, 16, 9));
    EXPECT_FALSE(services.showFacebookAlert()) << "off unless switched on";
    EXPECT_FALSE(ReminderAlertSettings::facebookReminderArray()->front().isFired_) << "the date is not used when off";

    ReminderAlertSettings::setFacebookAlertShowAgain(true);
    EXPECT_TRUE(services.showFacebookAlert());
    EXPECT_FALSE(services.showFacebookAlert()) << "the next date has not come";
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_NE(driver.findId("FacebookAlertView"), nullptr);

    std::vector<std::string> opened;
    services::UrlOpener::setLauncher([&opened](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.empty() ? "" : arguments.back());
        return base::Status::ok();
    });
    ASSERT_TRUE(driver.tapId("FacebookAlertView.share").isOk());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("tallibo.app"), std::string::npos) << opened[0];
    driver.advance(1.5);
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(driver.findId("FacebookAlertView"), nullptr) << "the popup fades out after sharing";
}

TEST_F(PromptsTest, ThemeIntroShowsTheGuideOnlyInLightMode)
{
    EXPECT_TRUE(IntroAppThemeAlert().canShowIntro());
    base::Clock::set(local(2022, 9, 24, 7));
    EXPECT_FALSE(IntroAppThemeAlert().canShowIntro()) << "three whole days are not enough";
    base::Clock::set(local(2022, 9, 24, 9));
    EXPECT_TRUE(IntroAppThemeAlert().canShowIntro());

    for (auto style : { ui::UserInterfaceStyle::Light, ui::UserInterfaceStyle::Dark }) {
        ui::Screen::main().setUserInterfaceStyle(style);
        show(std::make_shared<ui::ViewController>());
        EXPECT_EQ(InAppSettings::canShowIntroAppThemeAlert(), "true");
        std::make_shared<IntroAppThemeAlert>()->showIntroView();
        ASSERT_TRUE(driver.pumpUntilIdle());
        ASSERT_TRUE(driver.tapId("IntroAppThemesView.ok").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(InAppSettings::canShowIntroAppThemeAlert(), "false");
        EXPECT_EQ(driver.findId("IntroAppThemesView.popup"), nullptr);
        bool guide = driver.findId("IntroGuideAppThemesView.popup") != nullptr;
        EXPECT_EQ(guide, style == ui::UserInterfaceStyle::Light);
        if (guide) {
            ASSERT_TRUE(driver.tapId("IntroGuideAppThemesView.ok").isOk());
            ASSERT_TRUE(driver.pumpUntilIdle());
            EXPECT_EQ(driver.findId("IntroGuideAppThemesView.popup"), nullptr);
        }
        InAppSettings::setCanShowIntroAppThemeAlert("true");
    }

    struct Case {
        const char* version;
        const char* shortened;
    };
    for (auto c : { Case { "2.0.0", "2" }, Case { "2.10", "2.10" }, Case { "3.1.0", "3.1" }, Case { "1", "1" } })
        EXPECT_EQ(InAppSettings::shortenedVersionNumberString(c.version), c.shortened) << c.version;
}

// The pictures to look at: the sign-up popup, the share popup and both theme intros, on the phone
// and the tablet.
TEST_F(PromptsTest, PromptPictures)
{
    for (std::string device : { std::string(ui::Screen::kDefaultDevice), std::string("iPad") }) {
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed(device));
        std::string suffix = device == "iPad" ? "-tablet" : "";
        auto bounds = ui::Screen::main().bounds();
        snapPopup(std::make_shared<EmailSubscriptionView>(bounds), "prompt-newsletter" + suffix + ".png");
        // The sign-up popup slid fully into place: its ground reaches the screen's lower corner.
        auto picture = driver.render();
        auto corner = picture.pixel(2, picture.pixelHeight() - 2);
        EXPECT_NEAR(corner.r, 0x16 / 255.0, 0.02) << device;
        EXPECT_NEAR(corner.b, 0x4F / 255.0, 0.02) << device;
        snapPopup(std::make_shared<FacebookAlertView>(bounds), "prompt-share" + suffix + ".png");
        snapPopup(std::make_shared<IntroAppThemesView>(bounds, nullptr), "prompt-theme-intro" + suffix + ".png");
        snapPopup(std::make_shared<IntroGuideAppThemesView>(bounds, nullptr), "prompt-theme-guide" + suffix + ".png");
    }
}
