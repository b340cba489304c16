#include "interface/AppTheme.h"

#include <array>

#include "interface/HexColor.h"

bool isLightThemeName(std::string_view name)
{
    static constexpr std::array<std::string_view, 3> kLightNames
        = { kTalliboLightThemeName, "Purplest", "Purple Light" };
    for (auto light : kLightNames) {
        if (name == light)
            return true;
    }
    return false;
}

namespace {

const CommonColorSet kClassicCommonColors {
    hexColor("d9d9d9"),
    hexColor("b9e4f1"),
    hexColor("99bac5"),
};

} // namespace

AppTheme::AppTheme()
    : fg_color_set_ { ui::Color::black(), ui::Color::gray(), ui::Color::systemOrange() }
    , bg_color_set_ { ui::Color::black(), ui::Color::black(), ui::Color::darkGray() }
    , common_color_set_ { kClassicCommonColors }
{
}

AppTheme::AppTheme(
    ForegroundColorSet foreground, BackgroundColorSet background, CommonColorSet common, std::string name)
    : fg_color_set_ { foreground }
    , bg_color_set_ { background }
    , common_color_set_ { common }
    , theme_name_ { std::move(name) }
{
}

bool AppTheme::isLight() const
{
    return isLightThemeName(theme_name_);
}

ClassicLightTheme::ClassicLightTheme()
    : AppTheme({ hexColor("1a1a1a"), hexColor("333333"), hexColor("e55b17") },
        { hexColor("ffffff"), hexColor("fafafa"), hexColor("ffffff") }, kClassicCommonColors, {})
{
}

ClassicDarkTheme::ClassicDarkTheme()
    : AppTheme({ hexColor("e5e5e5"), hexColor("cccccc"), hexColor("f0fa2f") },
        { hexColor("2e2e2e"), hexColor("292929"), hexColor("2e2e2e") }, kClassicCommonColors, {})
{
}
