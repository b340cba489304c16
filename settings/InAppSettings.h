#pragma once

#include <string>
#include <string_view>

// Whether the theme intro may show ("kCanShowIntroAppThemeAlert", a text: "true" until the intro
// was closed) and the short form of a version text. Any thread.
class InAppSettings {
public:
    static constexpr const char* kCanShowIntroAppThemeAlert = "kCanShowIntroAppThemeAlert";

    static void setCanShowIntroAppThemeAlert(const std::string& value);
    // Stores "true" first when nothing is stored.
    static std::string canShowIntroAppThemeAlert();
    // Drops every trailing ".0": "2.0.0" gives "2", "2.10" stays.
    static std::string shortenedVersionNumberString(std::string_view version);
};
