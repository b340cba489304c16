#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Screen.h"

#include "interface/AppThemeConfig.h"
#include "interface/AppThemeFactory.h"
#include "interface/HexColor.h"
#include "interface/ThemeSettings.h"

namespace {

std::string savedThemeName()
{
    return base::Defaults::standard().stringForKey(ThemeSettings::kAppThemeNameKey).value_or("<none>");
}

std::string analyticsLog()
{
    std::ifstream file(services::Analytics::logFile());
    return std::string(std::istreambuf_iterator<char>(file), {});
}

nlohmann::json realTable()
{
    std::ifstream file(base::Paths::resources() / "theme_colors.json");
    return nlohmann::json::parse(file);
}

// Points the resources at a folder of the test holding `table` as theme_colors.json (or no file at all).
void useThemeTable(const std::optional<std::string>& table)
{
    auto folder = base::testing::testHome() / "resources";
    std::filesystem::create_directories(folder);
    if (table)
        std::ofstream(folder / "theme_colors.json") << *table;
    base::Paths::setEnvironment("TALLIBO_RESOURCES", folder);
}

const ClassicLightTheme kClassic;

} // namespace

TEST(ThemeModel, FreshInstallGetsTalliboLight)
{
    auto& config = AppThemeConfig::instance();
    EXPECT_TRUE(config.isDarkThemeSelected()); // nothing built yet

    auto theme = config.getTheme();
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->theme_name_, "Tallibo Light");
    EXPECT_EQ(savedThemeName(), "Tallibo Light");
    EXPECT_EQ(theme->common_color_set_.tablecell_highlight_color_, ui::Color::withWhite(0, 0.1));
    EXPECT_FALSE(config.isDarkThemeSelected());
    EXPECT_EQ(config.statusBarStyle(), AppStatusBarStyle::DarkContent);
    EXPECT_NE(analyticsLog().find("Current_AppTheme_Light"), std::string::npos);
    EXPECT_EQ(config.getTheme(), theme) << "built once, then kept";
}

TEST(ThemeModel, SetThemeReadsEveryColourOfItsEntry)
{
    const auto table = realTable();
    for (const auto& [name, entry] : table["app_themes"].items()) {
        AppThemeConfig::instance().setTheme(name);
        auto theme = AppThemeConfig::instance().getTheme();
        EXPECT_EQ(theme->theme_name_, name);
        EXPECT_EQ(savedThemeName(), name);
        auto hex = [&entry = entry](const char* set, const char* key) {
            return *colorWithHexString(entry[set][key].get<std::string>());
        };
        EXPECT_EQ(theme->fg_color_set_.theme_font_color_, hex("foreground_color_set", "theme_font_color")) << name;
        EXPECT_EQ(theme->fg_color_set_.text_font_color_, hex("foreground_color_set", "text_font_color")) << name;
        EXPECT_EQ(theme->fg_color_set_.detail_text_font_color_, hex("foreground_color_set", "detail_text_font_color"))
            << name;
        EXPECT_EQ(theme->bg_color_set_.text_bg_color_, hex("background_color_set", "text_bg_color")) << name;
        EXPECT_EQ(theme->bg_color_set_.non_text_bg_color_, hex("background_color_set", "non_text_bg_color")) << name;
        EXPECT_EQ(theme->bg_color_set_.popup_bg_color_, hex("background_color_set", "popup_bg_color")) << name;
        EXPECT_EQ(theme->common_color_set_.selection_color_, hex("common_color_set", "selection_color")) << name;
        EXPECT_EQ(theme->common_color_set_.selection_border_color_, hex("common_color_set", "selection_border_color"))
            << name;

        const bool light = name == "Tallibo Light" || name == "Purple Light" || name == "Purplest";
        EXPECT_EQ(AppThemeConfig::instance().isDarkThemeSelected(), !light) << name;
        EXPECT_EQ(theme->common_color_set_.tablecell_highlight_color_, ui::Color::withWhite(light ? 0 : 1, 0.1))
            << name;
        EXPECT_EQ(AppThemeConfig::instance().statusBarStyle(),
            light ? AppStatusBarStyle::DarkContent : AppStatusBarStyle::LightContent)
            << name;
    }
}

TEST(ThemeModel, UnknownSavedNameBecomesTheDefaultOfTheSystemStyle)
{
    struct Case {
        ui::UserInterfaceStyle style;
        const char* expected;
        const char* event;
    };
    const Case cases[] = {
        { ui::UserInterfaceStyle::Dark, "Tallibo Dark", "Default_AppTheme_Dark" },
        { ui::UserInterfaceStyle::Light, "Tallibo Light", "Default_AppTheme_Light" },
    };
    for (const auto& c : cases) {
        AppThemeConfig::instance().reset();
        ui::Screen::main().setUserInterfaceStyle(c.style);
        ThemeSettings::setThemeName("Sepia Retired");
        auto theme = AppThemeConfig::instance().getTheme();
        EXPECT_EQ(theme->theme_name_, c.expected);
        EXPECT_EQ(savedThemeName(), c.expected);
        EXPECT_NE(analyticsLog().find(c.event), std::string::npos) << c.event;
    }
}

// A damaged or incomplete table used to end the process (a bad colour text) or recurse without end (the
// default theme missing); every such table now gives the classic light theme, which counts as light.
TEST(ThemeModel, UnusableTableGivesTheClassicLightTheme)
{
    auto tableWith = [](const char* name, const char* themeColour) {
        nlohmann::json entry = realTable()["app_themes"]["Emerald Dark"];
        entry["foreground_color_set"]["theme_font_color"] = themeColour;
        nlohmann::json table;
        table["app_themes"][name] = entry;
        return table.dump();
    };
    struct Case {
        const char* why;
        std::optional<std::string> table;
        const char* requested;
    };
    const Case cases[] = {
        { "no table", std::nullopt, "Emerald Dark" },
        { "not JSON", "{ \"app_themes\": ", "Emerald Dark" },
        { "not an object", "[1, 2]", "Emerald Dark" },
        { "bad colour text", tableWith("Emerald Dark", "#12345"), "Emerald Dark" },
        { "non-hex colour", tableWith("Emerald Dark", "GGHHII"), "Emerald Dark" },
        { "unknown name, no defaults", tableWith("Emerald Dark", "2ECC71"), "Gone" },
        { "set missing", R"({"app_themes": {"Aqua Dark": {"foreground_color_set": {}}}})", "Aqua Dark" },
    };
    for (const auto& c : cases) {
        AppThemeConfig::instance().reset();
        useThemeTable(c.table);
        AppThemeConfig::instance().setTheme(c.requested);
        auto theme = AppThemeConfig::instance().getTheme();
        ASSERT_TRUE(dynamic_cast<ClassicLightTheme*>(theme.get())) << c.why;
        EXPECT_EQ(theme->fg_color_set_, kClassic.fg_color_set_) << c.why;
        EXPECT_EQ(theme->bg_color_set_, kClassic.bg_color_set_) << c.why;
        EXPECT_EQ(theme->theme_name_, "") << c.why;
        EXPECT_FALSE(AppThemeConfig::instance().isDarkThemeSelected()) << c.why;
    }
}

TEST(ThemeModel, ClassicThemesHaveTheirFixedColours)
{
    const ClassicDarkTheme dark;
    EXPECT_EQ(kClassic.fg_color_set_.theme_font_color_.hexString(), "#E55B17");
    EXPECT_EQ(kClassic.bg_color_set_.non_text_bg_color_.hexString(), "#FAFAFA");
    EXPECT_EQ(dark.fg_color_set_.theme_font_color_.hexString(), "#F0FA2F");
    EXPECT_EQ(dark.bg_color_set_.text_bg_color_.hexString(), "#2E2E2E");
    EXPECT_EQ(dark.common_color_set_.selection_border_color_.hexString(), "#99BAC5");
    EXPECT_TRUE(kClassic.isLight());
    EXPECT_FALSE(dark.isLight());
}

namespace {

double luminance(ui::Color c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(ui::Color a, ui::Color b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The shipped table: all twelve themes, dark ones dark and light ones light, text readable on its background.
TEST(ThemeModel, ShippedTableIsCompleteAndReadable)
{
    const char* names[] = { "Tallibo Dark", "Tangerine Dark", "Tangerine High Contrast", "Emerald Dark",
        "Emerald High Contrast", "Aqua Dark", "Aqua High Contrast", "Fuchsia Dark", "Fuchsia High Contrast",
        "Tallibo Light", "Purple Light", "Purplest" };
    EXPECT_EQ(realTable()["app_themes"].size(), std::size(names));
    for (const char* name : names) {
        AppThemeConfig::instance().setTheme(name);
        auto theme = AppThemeConfig::instance().getTheme();
        ASSERT_EQ(theme->theme_name_, name) << "missing from the table";
        const auto& fg = theme->fg_color_set_;
        const auto& bg = theme->bg_color_set_;
        EXPECT_GE(contrast(fg.text_font_color_, bg.text_bg_color_), 7.0) << name;
        EXPECT_GE(contrast(fg.detail_text_font_color_, bg.text_bg_color_), 4.5) << name;
        EXPECT_GE(contrast(fg.theme_font_color_, bg.text_bg_color_), 4.5) << name;
        EXPECT_GE(contrast(fg.text_font_color_, bg.popup_bg_color_), 7.0) << name;
        if (theme->isLight())
            EXPECT_GT(luminance(bg.non_text_bg_color_), 0.7) << name;
        else
            EXPECT_LT(luminance(bg.non_text_bg_color_), 0.05) << name;
    }
}
