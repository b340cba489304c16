#pragma once

#include <string>
#include <string_view>

// Remembers the chosen theme's name in the standard defaults under "kAppThemeName". Main thread.
class ThemeSettings {
public:
    static constexpr std::string_view kAppThemeNameKey = "kAppThemeName";

    // Stores `name` and writes the defaults to disk.
    static void setThemeName(std::string_view name);
    // The stored name; stores "Tallibo Light" first when there is none.
    static std::string getThemeName();
};
