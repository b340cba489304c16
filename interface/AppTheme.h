#pragma once

#include <string>
#include <string_view>

#include "interface/BackgroundColorSet.h"
#include "interface/CommonColorSet.h"
#include "interface/ForegroundColorSet.h"

// The names of the light themes. Every other name, and a theme from the table without a name, is dark.
inline constexpr std::string_view kTalliboLightThemeName = "Tallibo Light";
inline constexpr std::string_view kTalliboDarkThemeName = "Tallibo Dark";
bool isLightThemeName(std::string_view name);

// One theme: nine colours in three sets and the name under which the theme table lists it.
// Built by AppThemeFactory and held by AppThemeConfig; read by every screen when it makes its views.
// Main thread (the colour sets are plain values, so a copy may go anywhere).
class AppTheme {
public:
    // System orange accent, black text, grey detail text on black and dark grey; no name.
    // The common set starts as the classic theme's.
    AppTheme();
    AppTheme(ForegroundColorSet foreground, BackgroundColorSet background, CommonColorSet common, std::string name);
    virtual ~AppTheme() = default;

    // Whether the theme counts as light: its name is one of the light names. A nameless fixed theme
    // answers by its own colours (ClassicLightTheme is light).
    virtual bool isLight() const;

    ForegroundColorSet fg_color_set_;
    BackgroundColorSet bg_color_set_;
    CommonColorSet common_color_set_;
    std::string theme_name_; // empty for the fixed themes
};

// The fixed light theme, used when the theme table cannot be read or holds a bad colour.
class ClassicLightTheme : public AppTheme {
public:
    ClassicLightTheme();
    bool isLight() const override { return true; }
};

// The fixed dark twin of ClassicLightTheme.
class ClassicDarkTheme : public AppTheme {
public:
    ClassicDarkTheme();
    bool isLight() const override { return false; }
};
