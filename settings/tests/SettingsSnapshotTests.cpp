#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "platform/gfx/Bitmap.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "settings/AccountSettingsViewController.h"
#include "settings/CurrencyListTableViewCtrl.h"
#include "settings/GeneralSettingsViewCtrl.h"
#include "settings/SettingsViewController.h"
#include "settings/ThemesViewController.h"
#include "settings/UtilsViewCtrl.h"

namespace {

// The pictures to look at: each settings screen in a light and a dark theme. Each picture must
// show the theme's screen colour at its bottom corner (nothing left undrawn).
class SettingsSnapshotTest : public SettingsTest {
protected:
    void snap(const std::shared_ptr<ui::ViewController>& screen, const std::string& name)
    {
        show(screen);
        std::filesystem::path written;
        ASSERT_TRUE(driver.snapshot(name, &written).isOk()) << name;
        auto picture = driver.render();
        auto expected = AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_;
        auto pixel = picture.pixel(2, picture.pixelHeight() - 2);
        EXPECT_NEAR(pixel.r, expected.r, 0.02) << name;
        EXPECT_NEAR(pixel.g, expected.g, 0.02) << name;
        EXPECT_NEAR(pixel.b, expected.b, 0.02) << name;
    }

    template <typename Screen> std::shared_ptr<Screen> make()
    {
        auto screen = std::make_shared<Screen>();
        screen->setRootViewCtrl_(frame);
        return screen;
    }
};

} // namespace

TEST_F(SettingsSnapshotTest, MenusInLightAndDarkThemes)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        CustomThemes::setCustomThemes();
        std::string suffix = theme == std::string("Tallibo Light") ? "light" : "dark";
        snap(make<SettingsViewController>(), "settings-menu-" + suffix + ".png");
        snap(make<AccountSettingsViewController>(), "settings-account-" + suffix + ".png");
        snap(make<UtilsViewCtrl>(), "settings-utilities-" + suffix + ".png");
        snap(make<GeneralSettingsViewCtrl>(), "settings-general-" + suffix + ".png");
        snap(make<ThemesViewController>(), "settings-themes-" + suffix + ".png");
        auto currencies = make<CurrencyListTableViewCtrl>();
        currencies->setAccount_(home);
        snap(currencies, "settings-currencies-" + suffix + ".png");
    }
}

TEST_F(SettingsSnapshotTest, ThemePopupOnTablet)
{
    host::Driver tablet("iPad");
    AppCentral::instance().setAppScreenWidth(float(ui::Screen::main().bounds().size.width));
    AppThemeConfig::instance().setTheme("Aqua Dark");
    auto themes = make<ThemesViewController>();
    show(themes);
    themes->themeSelectionTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(driver.snapshot("settings-theme-popup-tablet.png").isOk());
}
