#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

// Texts the host tests compare against: rectangles and lists of lines in one line.
namespace hosttest {

// "x,y wxh" with at most one decimal, trailing zeros dropped ("10,20.5 300x44").
inline std::string describe(const ui::Rect& r)
{
    auto num = [](double v) {
        std::string text = std::to_string(std::round(v * 10) / 10);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    };
    return num(r.x()) + "," + num(r.y()) + " " + num(r.width()) + "x" + num(r.height());
}

// The lines joined by "; " (or by `separator`).
inline std::string joined(const std::vector<std::string>& lines, std::string_view separator = "; ")
{
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty())
            text += separator;
        text += line;
    }
    return text;
}

} // namespace hosttest
