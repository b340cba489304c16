#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Appearance.h"

#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/HexColor.h"
#include "interface/TextContrast.h"
#include "interface/ThemeConstants.h"

namespace {

std::string namesOf(const std::vector<ColorData>& list)
{
    std::string text;
    for (const auto& entry : list)
        text += (text.empty() ? "" : ", ") + entry.name_;
    return text;
}

} // namespace

TEST(ThemeList, ListsDarkThenLightThemesWithTheirColours)
{
    ThemeConstants constants;
    auto lists = constants.getColorData();
    EXPECT_EQ(namesOf(lists[0]),
        "Tallibo Dark, Tangerine Dark, Tangerine High Contrast, Emerald Dark, Emerald High Contrast, Aqua Dark, "
        "Aqua High Contrast, Fuchsia Dark, Fuchsia High Contrast");
    EXPECT_EQ(namesOf(lists[1]), "Tallibo Light, Purple Light, Purplest");

    for (const auto& list : lists) {
        for (const auto& entry : list) {
            AppThemeConfig::instance().setTheme(entry.name_);
            auto theme = AppThemeConfig::instance().getTheme();
            EXPECT_EQ(entry.fgColor_, theme->fg_color_set_.theme_font_color_) << entry.name_;
            EXPECT_EQ(entry.bgColor_, theme->bg_color_set_.text_bg_color_) << entry.name_;
        }
    }
    EXPECT_EQ(colorWithHexString(constants.textBgColor()), lists[1].back().bgColor_) << "remembers the last theme read";
}

// Without a table the list used to end the process on the empty colour text; it is now empty.
TEST(ThemeList, MissingOrPartialTableListsWhatItCan)
{
    auto folder = base::testing::testHome() / "resources";
    std::filesystem::create_directories(folder);
    base::Paths::setEnvironment("TALLIBO_RESOURCES", folder);
    auto lists = ThemeConstants().getColorData();
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(lists[1].empty());

    std::ofstream(folder / "theme_colors.json") << R"({"app_themes": {
        "Purplest": {"foreground_color_set": {"theme_font_color": "5B2A9E"}, "background_color_set": {"text_bg_color": "#FFF"}},
        "Aqua Dark": {"foreground_color_set": {"theme_font_color": "nope"}, "background_color_set": {"text_bg_color": "000"}}}})";
    lists = ThemeConstants().getColorData();
    EXPECT_EQ(namesOf(lists[0]), "");
    EXPECT_EQ(namesOf(lists[1]), "Purplest");
    EXPECT_EQ(lists[1][0].bgColor_, ui::Color::white());
}

TEST(ThemeList, CustomThemesFollowTheCurrentTheme)
{
    ui::Appearance::reset();
    AppThemeConfig::instance().setTheme("Tallibo Light");
    CustomThemes::setCustomThemes();
    auto light = AppThemeConfig::instance().getTheme();
    EXPECT_EQ(ui::Appearance::segmentedControl().selectedSegmentTintColor, light->bg_color_set_.text_bg_color_);
    EXPECT_EQ(ui::Appearance::tableViewCell().selectedBackgroundColor, ui::Color::withWhite(0, 0.1));
    EXPECT_EQ(ui::Appearance::navigationBar().tintColor, light->fg_color_set_.theme_font_color_);

    AppThemeConfig::instance().setTheme("Aqua Dark");
    CustomThemes::setCustomThemes();
    auto dark = AppThemeConfig::instance().getTheme();
    const auto& bar = ui::Appearance::navigationBar();
    EXPECT_EQ(ui::Appearance::segmentedControl().selectedSegmentTintColor, hexColor("666666"));
    EXPECT_EQ(ui::Appearance::tableViewCell().selectedBackgroundColor, ui::Color::withWhite(1, 0.1));
    EXPECT_EQ(ui::Appearance::tableViewCell().backgroundColor, dark->bg_color_set_.text_bg_color_);
    EXPECT_EQ(bar.barTintColor, dark->bg_color_set_.text_bg_color_);
    EXPECT_EQ(bar.tintColor, dark->fg_color_set_.theme_font_color_);
    EXPECT_EQ(bar.titleTextAttributes.color, dark->fg_color_set_.text_font_color_);
    EXPECT_EQ(bar.translucent, false);
    EXPECT_EQ(ui::Appearance::switchControl().onTintColor, dark->fg_color_set_.theme_font_color_);
    // The chosen segment's title is the theme's accent as far as it reads on the selection's grey.
    EXPECT_EQ(ui::Appearance::segmentedControl().selectedTitleTextAttributes.color,
        readableTextColor(hexColor("666666"), dark->fg_color_set_.theme_font_color_));
    EXPECT_EQ(ui::Appearance::barButtonItem().normalTitleTextAttributes.color, dark->fg_color_set_.text_font_color_);
    EXPECT_EQ(ui::Appearance::tableView().backgroundColor, ui::Color::clear());
    ui::Appearance::reset();
}
