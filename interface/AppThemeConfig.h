#pragma once

#include <memory>
#include <string_view>

#include "platform/base/NoDestructor.h"

#include "interface/AppTheme.h"

// The app's status-bar content, by the numbers the settings of the window system use.
enum class AppStatusBarStyle { Default = 0, LightContent = 1, DarkContent = 3 };

// The name of the notification posted (with no object) after the theme has changed; the root
// controller, the split view and the side menu recolour themselves on it.
inline constexpr std::string_view kThemeChangedNotificationName = "kThemeChangedNotificationName";

// Holds the app's current theme. Screens read AppThemeConfig::instance().getTheme() when they make
// their views. Changing the theme is: setTheme(name), CustomThemes::setCustomThemes(), then post
// kThemeChangedNotificationName. Main thread.
class AppThemeConfig {
public:
    static AppThemeConfig& instance();

    // The current theme, built from the saved name (ThemeSettings) on first use. Never empty.
    std::shared_ptr<AppTheme> getTheme();
    // Saves `name` as the choice and builds the theme of that name (see AppThemeFactory::createTheme).
    void setTheme(std::string_view name);

    // False exactly when the current theme is light; true too while no theme is built yet.
    bool isDarkThemeSelected() const;

    // Sets the app's status-bar style from the current theme (light content on dark themes). The root
    // controller answers its preferredStatusBarStyle() with statusBarStyle().
    void statusbarColor();
    AppStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(AppStatusBarStyle style) { statusBarStyle_ = style; }

    // Replaces the current theme without saving a name.
    void setAppTheme_(std::shared_ptr<AppTheme> theme) { appTheme_ = std::move(theme); }

    // Forgets the current theme and the status-bar style (tests).
    void reset();

private:
    friend class base::NoDestructor<AppThemeConfig>; // made once, by instance()
    AppThemeConfig() = default;

    std::shared_ptr<AppTheme> appTheme_;
    AppStatusBarStyle statusBarStyle_ = AppStatusBarStyle::Default;
};
