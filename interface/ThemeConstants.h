#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Color.h"

// One entry of the theme chooser: a theme's name with its accent and text background colours.
struct ColorData {
    std::string name_;
    ui::Color fgColor_;
    ui::Color bgColor_;
};

// Reads the theme table for the theme chooser. Main thread.
class ThemeConstants {
public:
    // The dark themes, then the light themes, each in the chooser's order. A theme the table lacks, or
    // whose colours are not colour texts, is left out; without a table both lists are empty.
    std::array<std::vector<ColorData>, 2> getColorData();

    // Remembers the accent and text background hex texts of `name` in `table` (empty texts when absent).
    void getColorsFromDict(const nlohmann::json& table, const std::string& name);

    // `color` with its alpha replaced.
    static ui::Color getColor(ui::Color color, double alpha) { return color.withAlpha(alpha); }

    static const std::vector<std::string>& darkThemeNames();
    static const std::vector<std::string>& lightThemeNames();

    const std::string& textBgColor() const { return textBgColor_; }

private:
    std::string themeColor_; // hex text of the last theme's accent
    std::string textBgColor_; // hex text of the last theme's text background
};
