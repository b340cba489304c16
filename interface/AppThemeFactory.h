#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"

// Builds themes from the theme table, the resource "theme_colors.json":
//
//   { "app_themes": { "<name>": { "foreground_color_set": { "theme_font_color", "text_font_color",
//                                                           "detail_text_font_color" },
//                                 "background_color_set": { "text_bg_color", "non_text_bg_color",
//                                                           "popup_bg_color" },
//                                 "common_color_set": { "selection_color", "selection_border_color" } } } }
//
// with every value a hex colour text (see HexColor.h). The highlight colour is not in the table: it is
// black at alpha 0.1 on light themes and white at alpha 0.1 on dark ones. Main thread.
class AppThemeFactory {
public:
    // The theme called `name`:
    // - table missing or unreadable: ClassicLightTheme;
    // - name not in the table: "Tallibo Light" when the main screen's style is light, else "Tallibo Dark",
    //   saved as the new choice (ThemeSettings);
    // - a colour text that is not a colour, a set missing, or the default name itself missing from the
    //   table: ClassicLightTheme.
    // Never returns nothing.
    std::shared_ptr<AppTheme> createTheme(std::string_view name);

    // Sets the app's status-bar style (AppThemeConfig) for `theme`: dark content on light themes,
    // light content otherwise.
    static void statusbarColor(const AppTheme& theme);
    static AppStatusBarStyle statusBarStyleFor(const AppTheme& theme);

    // The parsed theme table, or nothing when the file is missing or is not a JSON object.
    static std::optional<nlohmann::json> JSONFromFile();
};
