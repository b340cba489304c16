#include "interface/AppThemeConfig.h"

#include "platform/base/NoDestructor.h"

#include "interface/AppThemeFactory.h"
#include "interface/ThemeSettings.h"

AppThemeConfig& AppThemeConfig::instance()
{
    static base::NoDestructor<AppThemeConfig> config;
    return *config;
}

std::shared_ptr<AppTheme> AppThemeConfig::getTheme()
{
    if (!appTheme_)
        setTheme(ThemeSettings::getThemeName());
    return appTheme_;
}

void AppThemeConfig::setTheme(std::string_view name)
{
    ThemeSettings::setThemeName(name);
    appTheme_ = AppThemeFactory().createTheme(name);
}

bool AppThemeConfig::isDarkThemeSelected() const
{
    return !appTheme_ || !appTheme_->isLight();
}

void AppThemeConfig::statusbarColor()
{
    if (appTheme_)
        AppThemeFactory::statusbarColor(*appTheme_);
    else
        statusBarStyle_ = AppStatusBarStyle::LightContent;
}

void AppThemeConfig::reset()
{
    appTheme_.reset();
    statusBarStyle_ = AppStatusBarStyle::Default;
}
