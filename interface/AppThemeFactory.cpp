#include "interface/AppThemeFactory.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/base/Bundle.h"
#include "platform/base/Log.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Screen.h"

#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "interface/ThemeSettings.h"

namespace {

// The colour `key` of `set`, or nothing when the key is missing or its text is not a colour.
std::optional<ui::Color> colorIn(const nlohmann::json& set, const char* key)
{
    auto it = set.find(key);
    if (it == set.end() || !it->is_string())
        return std::nullopt;
    return colorWithHexString(it->get<std::string>());
}

const nlohmann::json* objectIn(const nlohmann::json& parent, const char* key)
{
    auto it = parent.find(key);
    if (it == parent.end() || !it->is_object())
        return nullptr;
    return &*it;
}

// The entry of `name` under "app_themes", or nullptr.
const nlohmann::json* themeEntry(const nlohmann::json& table, std::string_view name)
{
    auto* themes = objectIn(table, "app_themes");
    if (!themes)
        return nullptr;
    auto it = themes->find(std::string(name));
    if (it == themes->end() || !it->is_object())
        return nullptr;
    return &*it;
}

// The theme of one table entry, or nothing when a set or a colour is missing or malformed.
std::shared_ptr<AppTheme> themeFromEntry(const nlohmann::json& entry, std::string_view name)
{
    auto* foreground = objectIn(entry, "foreground_color_set");
    auto* background = objectIn(entry, "background_color_set");
    auto* common = objectIn(entry, "common_color_set");
    if (!foreground || !background || !common)
        return nullptr;

    auto theme = colorIn(*foreground, "theme_font_color");
    auto text = colorIn(*foreground, "text_font_color");
    auto detail = colorIn(*foreground, "detail_text_font_color");
    auto textBackground = colorIn(*background, "text_bg_color");
    auto nonTextBackground = colorIn(*background, "non_text_bg_color");
    auto popupBackground = colorIn(*background, "popup_bg_color");
    auto selection = colorIn(*common, "selection_color");
    auto selectionBorder = colorIn(*common, "selection_border_color");
    if (!theme || !text || !detail || !textBackground || !nonTextBackground || !popupBackground || !selection
        || !selectionBorder)
        return nullptr;

    const bool light = isLightThemeName(name);
    const ui::Color highlight = ui::Color::withWhite(light ? 0 : 1, 0.1);
    return std::make_shared<AppTheme>(ForegroundColorSet { *text, *detail, *theme },
        BackgroundColorSet { *textBackground, *nonTextBackground, *popupBackground },
        CommonColorSet { highlight, *selection, *selectionBorder }, std::string(name));
}

} // namespace

std::optional<nlohmann::json> AppThemeFactory::JSONFromFile()
{
    auto path = base::Bundle::pathForResource("theme_colors", "json");
    if (!path) {
        base::log("Theme table theme_colors.json not found among the resources");
        return std::nullopt;
    }
    base::trace("Path " + path->string());
    std::ifstream file(*path, std::ios::binary);
    if (!file)
        return std::nullopt;
    auto table = nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
    if (table.is_discarded() || !table.is_object()) {
        base::log("Theme table " + path->string() + " is not a JSON object");
        return std::nullopt;
    }
    return table;
}

std::shared_ptr<AppTheme> AppThemeFactory::createTheme(std::string_view name)
{
    // 1. Without a table every name gives the fixed light theme; the status bar is left as it is.
    auto table = JSONFromFile();
    if (!table)
        return std::make_shared<ClassicLightTheme>();

    // 2. An unknown name becomes the default of the system's style, saved as the new choice. The
    //    default is looked up directly (not through setTheme) so a table that lacks it cannot loop.
    std::string chosen(name);
    const nlohmann::json* entry = themeEntry(*table, chosen);
    if (!entry) {
        const bool systemLight = ui::Screen::main().userInterfaceStyle() == ui::UserInterfaceStyle::Light;
        chosen = std::string(systemLight ? kTalliboLightThemeName : kTalliboDarkThemeName);
        services::Analytics::logEvent(systemLight ? "Default_AppTheme_Light" : "Default_AppTheme_Dark");
        ThemeSettings::setThemeName(chosen);
        entry = themeEntry(*table, chosen);
        if (!entry) {
            base::log("Theme table lacks the default theme \"" + chosen + "\"; using the classic theme");
            return std::make_shared<ClassicLightTheme>();
        }
    }

    // 3. The colour sets; a malformed entry gives the fixed light theme rather than a half-made one.
    auto theme = themeFromEntry(*entry, chosen);
    if (!theme) {
        base::log("Theme \"" + chosen + "\" in the theme table has a missing or bad colour; using the classic theme");
        return std::make_shared<ClassicLightTheme>();
    }
    services::Analytics::logEvent(theme->isLight() ? "Current_AppTheme_Light" : "Current_AppTheme_Dark");
    statusbarColor(*theme);
    return theme;
}

AppStatusBarStyle AppThemeFactory::statusBarStyleFor(const AppTheme& theme)
{
    return theme.isLight() ? AppStatusBarStyle::DarkContent : AppStatusBarStyle::LightContent;
}

void AppThemeFactory::statusbarColor(const AppTheme& theme)
{
    AppThemeConfig::instance().setStatusBarStyle(statusBarStyleFor(theme));
}
