#include "settings/InAppSettings.h"

#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

void InAppSettings::setCanShowIntroAppThemeAlert(const std::string& value)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(value), kCanShowIntroAppThemeAlert);
    if (!defaults.synchronize())
        base::log("The theme intro setting could not be saved");
}

std::string InAppSettings::canShowIntroAppThemeAlert()
{
    if (auto stored = base::Defaults::standard().stringForKey(kCanShowIntroAppThemeAlert))
        return *stored;
    setCanShowIntroAppThemeAlert("true");
    return "true";
}

std::string InAppSettings::shortenedVersionNumberString(std::string_view version)
{
    while (version.ends_with(".0"))
        version.remove_suffix(2);
    return std::string(version);
}
