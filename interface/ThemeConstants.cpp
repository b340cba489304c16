#include "interface/ThemeConstants.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"

#include "interface/AppThemeFactory.h"
#include "interface/HexColor.h"

namespace {

std::string textAt(const nlohmann::json& table, const std::string& name, const char* set, const char* key)
{
    const auto pointer = nlohmann::json::json_pointer("/app_themes/" + name + "/" + set + "/" + key);
    if (!table.contains(pointer) || !table.at(pointer).is_string())
        return {};
    return table.at(pointer).get<std::string>();
}

} // namespace

const std::vector<std::string>& ThemeConstants::darkThemeNames()
{
    static const std::vector<std::string> kNames
        = { "Tallibo Dark", "Tangerine Dark", "Tangerine High Contrast", "Emerald Dark", "Emerald High Contrast",
              "Aqua Dark", "Aqua High Contrast", "Fuchsia Dark", "Fuchsia High Contrast" };
    return kNames;
}

const std::vector<std::string>& ThemeConstants::lightThemeNames()
{
    static const base::NoDestructor<std::vector<std::string>> kNames(
        std::vector<std::string> { "Tallibo Light", "Purple Light", "Purplest" });
    return *kNames;
}

void ThemeConstants::getColorsFromDict(const nlohmann::json& table, const std::string& name)
{
    themeColor_ = textAt(table, name, "foreground_color_set", "theme_font_color");
    textBgColor_ = textAt(table, name, "background_color_set", "text_bg_color");
}

std::array<std::vector<ColorData>, 2> ThemeConstants::getColorData()
{
    std::array<std::vector<ColorData>, 2> lists;
    auto table = AppThemeFactory::JSONFromFile();
    if (!table)
        return lists;
    const std::vector<std::string>* names[] = { &darkThemeNames(), &lightThemeNames() };
    for (std::size_t list = 0; list < lists.size(); ++list) {
        for (const auto& name : *names[list]) {
            getColorsFromDict(*table, name);
            auto accent = colorWithHexString(themeColor_);
            auto background = colorWithHexString(textBgColor_);
            if (!accent || !background) {
                base::log("Theme \"" + name + "\" is missing from the theme table or has a bad colour; not listed");
                continue;
            }
            lists[list].push_back({ name, *accent, *background });
        }
    }
    return lists;
}
