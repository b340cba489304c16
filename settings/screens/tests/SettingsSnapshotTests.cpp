#include <algorithm>
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/base/QueuedFiles.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include "SettingsFixture.h"
#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/ThemeConstants.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/AccountSettingsViewController.h"
#include "settings/screens/CurrencyListTableViewCtrl.h"
#include "settings/screens/GeneralSettingsViewCtrl.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/SettingsViewController.h"
#include "settings/screens/ThemesViewController.h"
#include "settings/screens/UtilsViewCtrl.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"
#include "store/VXCurrencyList.h"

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

// The App Themes screen with its previews in each of the twelve themes.
TEST_F(SettingsSnapshotTest, ThemesScreenInEveryTheme)
{
    auto names = ThemeConstants::darkThemeNames();
    names.insert(names.end(), ThemeConstants::lightThemeNames().begin(), ThemeConstants::lightThemeNames().end());
    ASSERT_EQ(names.size(), 12u);
    for (const auto& name : names) {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
        std::string slug = name;
        std::replace(slug.begin(), slug.end(), ' ', '-');
        snap(make<ThemesViewController>(), "settings-themes-" + slug + ".png");
    }
}

// The passcode step in a light and a dark theme, and the lock over the tablet's split view.
TEST_F(SettingsSnapshotTest, PasscodeScreens)
{
    PasscodeStore::useFastHashingForTesting(true);
    for (const char* theme : { "Tallibo Light", "Emerald Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        CustomThemes::setCustomThemes();
        auto step = std::make_shared<VlxPasscodeViewCtrl>();
        step->setPassViewType_(VlxPasscodeViewCtrl::kPasscodeViewTypeNew);
        show(step);
        ASSERT_TRUE(driver.typeText("12").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        ASSERT_TRUE(
            driver.snapshot(std::string("settings-passcode-") + (theme[8] == 'L' ? "light" : "dark") + ".png").isOk());
    }
    ASSERT_TRUE(PasscodeStore::setPasscode("1234"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    host::Driver tablet("iPad");
    show(std::make_shared<ui::ViewController>());
    Passcode::instance().setWindow_(window);
    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(tablet.pumpUntilIdle());
    ASSERT_TRUE(driver.typeText("9").isOk());
    ASSERT_TRUE(tablet.snapshot("settings-lock-tablet.png").isOk());
    Passcode::instance().reset();
    PasscodeStore::useFastHashingForTesting(false);
}

// The lock screen telling a missing passcode file (phone, light and dark) and an unreadable one
// (tablet): the long message with its paths wraps below the boxes.
TEST_F(SettingsSnapshotTest, LockScreenTellingThePasscodeFilesProblem)
{
    PasscodeStore::useFastHashingForTesting(true);
    ASSERT_TRUE(PasscodeStore::setPasscode("1234"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(std::chrono::seconds(60))); // written off this thread
    auto kept = PasscodeStore::file();
    kept += ".kept";
    std::filesystem::rename(PasscodeStore::file(), kept);
    for (const char* theme : { "Tallibo Light", "Emerald Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        CustomThemes::setCustomThemes();
        Passcode::instance().reset();
        show(std::make_shared<ui::ViewController>());
        Passcode::instance().setWindow_(window);
        Passcode::instance().validateApplicationPasscodeSettings();
        ASSERT_TRUE(driver.pumpUntilIdle());
        ASSERT_TRUE(
            driver.snapshot(std::string("settings-lock-file-missing-") + (theme[8] == 'L' ? "light" : "dark") + ".png")
                .isOk());
    }
    std::filesystem::create_directory(PasscodeStore::file());
    Passcode::instance().reset();
    host::Driver tablet("iPad");
    show(std::make_shared<ui::ViewController>());
    Passcode::instance().setWindow_(window);
    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(tablet.pumpUntilIdle());
    ASSERT_TRUE(tablet.snapshot("settings-lock-file-unreadable-tablet.png").isOk());
    Passcode::instance().reset();
    std::filesystem::remove(PasscodeStore::file());
    std::filesystem::rename(kept, PasscodeStore::file());
    PasscodeStore::useFastHashingForTesting(false);
}

// Used to go wrong: the Chinese Yuan's symbol "CN㍐" was drawn as "CN" and a box, as no font of the
// stack had the square yuan. Every currency's symbol is drawn, in the list's own font, from fonts
// that have its glyphs; the pictures show the Yuan's row on the phone and the tablet, light and dark.
TEST_F(SettingsSnapshotTest, EveryCurrencySymbolIsDrawnFromAFontThatHasItsGlyphs)
{
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            const std::string name = std::string(device) + ", " + theme;
            host::Driver shape(device);
            AppCentral::instance().setAppScreenWidth(float(ui::Screen::main().bounds().size.width));
            AppThemeConfig::instance().setTheme(theme);
            CustomThemes::setCustomThemes();
            auto currencies = make<CurrencyListTableViewCtrl>();
            currencies->setAccount_(home);
            show(currencies);
            currencies->searchBarTextDidChange(*currencies->searchBar(), "Yuan");
            ASSERT_TRUE(driver.pumpUntilIdle());
            auto cell = currencies->tableView()->cellForRowAtIndexPath({ 0, 0 });
            ASSERT_TRUE(cell) << name;
            auto* symbol = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(2));
            ASSERT_TRUE(symbol) << name;
            EXPECT_EQ(symbol->text(), "CN\u3350") << name;
            gfx::TextStyle style;
            style.font = symbol->font().description();
            EXPECT_EQ(gfx::measureText(symbol->text(), style, { 1e6, 1e6 }).missingGlyphs, 0) << name;
            const std::string file = std::string("settings-currency-yuan-")
                + (device == std::string("iPad") ? "tablet" : "phone") + "-"
                + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            ASSERT_TRUE(driver.snapshot(file).isOk()) << name;

            std::string lacking;
            for (const auto& currency : VXCurrencyList::sharedManager().currencyArr_()) {
                if (gfx::measureText(currency.CurrencySymbol, style, { 1e6, 1e6 }).missingGlyphs > 0)
                    lacking += currency.CurrencyCode + " " + currency.CurrencySymbol + "; ";
            }
            EXPECT_EQ(lacking, "") << name;
        }
    }
}

// Used to go wrong: the Iranian Rial's symbol, written right to left, sat at the left of the
// right-aligned symbol column, while every other symbol ended at its right. Each symbol of the
// rials' rows ends at the column's right edge, on the phone and the tablet, light and dark.
TEST_F(SettingsSnapshotTest, EverySymbolEndsAtTheRightOfItsColumn)
{
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            const std::string name = std::string(device) + ", " + theme;
            host::Driver shape(device);
            AppCentral::instance().setAppScreenWidth(float(ui::Screen::main().bounds().size.width));
            AppThemeConfig::instance().setTheme(theme);
            CustomThemes::setCustomThemes();
            auto currencies = make<CurrencyListTableViewCtrl>();
            currencies->setAccount_(home);
            show(currencies);
            currencies->searchBarTextDidChange(*currencies->searchBar(), "Rial");
            ASSERT_TRUE(driver.pumpUntilIdle());
            std::string symbols;
            const int rows = currencies->tableView()->numberOfRowsInSection(0);
            ASSERT_GE(rows, 4) << name;
            for (int row = 0; row < rows; ++row) {
                auto cell = currencies->tableView()->cellForRowAtIndexPath({ 0, row });
                ASSERT_TRUE(cell) << name << ", row " << row;
                auto* symbol = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(2));
                ASSERT_TRUE(symbol) << name << ", row " << row;
                symbols += symbol->text() + " ";
                // The columns of the label's picture that hold ink.
                auto picture = driver.renderView(*symbol);
                int first = -1, last = -1;
                for (int x = 0; x < picture.pixelWidth(); ++x) {
                    for (int y = 0; y < picture.pixelHeight(); ++y) {
                        if (picture.pixel(x, y).a > 0.3) {
                            first = first < 0 ? x : first;
                            last = x;
                            break;
                        }
                    }
                }
                const double scale = picture.scale();
                const double width = symbol->bounds().size.width;
                ASSERT_GE(first, 0) << name << ": " << symbol->text() << " draws nothing";
                EXPECT_GT(last / scale, width - 4) << name << ": " << symbol->text() << " ends short of the right edge";
                EXPECT_GT(first / scale, width / 2) << name << ": " << symbol->text() << " starts at the left";
            }
            EXPECT_NE(symbols.find("\uFDFC"), std::string::npos) << name << ": " << symbols;
            const std::string file = std::string("settings-currency-rials-")
                + (device == std::string("iPad") ? "tablet" : "phone") + "-"
                + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            ASSERT_TRUE(driver.snapshot(file).isOk()) << name;
        }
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
