#include "interface/ThemeSettings.h"

#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

#include "interface/AppTheme.h"

void ThemeSettings::setThemeName(std::string_view name)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(name), kAppThemeNameKey);
    if (!defaults.synchronize())
        base::log("Could not write the chosen theme to the defaults");
}

std::string ThemeSettings::getThemeName()
{
    if (auto name = base::Defaults::standard().stringForKey(kAppThemeNameKey))
        return *name;
    setThemeName(kTalliboLightThemeName);
    return std::string(kTalliboLightThemeName);
}
