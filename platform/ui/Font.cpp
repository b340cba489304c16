#include "platform/ui/Font.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/ui/FontTable.h"

namespace ui {
namespace {

    using gfx::FontWeight;

    constexpr std::string_view kSystemName = "System";

    constexpr std::array<std::pair<FontWeight, std::string_view>, 9> kWeightNames { {
        { FontWeight::Thin, "Thin" },
        { FontWeight::UltraLight, "UltraLight" },
        { FontWeight::Light, "Light" },
        { FontWeight::Regular, "Regular" },
        { FontWeight::Medium, "Medium" },
        { FontWeight::Semibold, "Semibold" },
        { FontWeight::Bold, "Bold" },
        { FontWeight::Heavy, "Heavy" },
        { FontWeight::Black, "Black" },
    } };

    std::string systemName(FontWeight weight)
    {
        if (weight == FontWeight::Regular)
            return std::string(kSystemName);
        for (const auto& [known, name] : kWeightNames)
            if (known == weight)
                return std::string(kSystemName) + "-" + std::string(name);
        return std::string(kSystemName);
    }

    // The weight of a system font name ("System", "System-Bold" ...), or nothing for any other name.
    std::optional<FontWeight> systemWeight(std::string_view name)
    {
        if (name == kSystemName)
            return FontWeight::Regular;
        if (!name.starts_with(kSystemName) || name.size() <= kSystemName.size() + 1 || name[kSystemName.size()] != '-')
            return std::nullopt;
        std::string_view suffix = name.substr(kSystemName.size() + 1);
        for (const auto& [weight, weightName] : kWeightNames)
            if (weightName == suffix)
                return weight;
        return std::nullopt;
    }

} // namespace

Font::Font(std::string name, gfx::FontDescription description)
    : name_(std::move(name))
    , description_(std::move(description))
{
}

Font Font::named(std::string_view name, double size)
{
    if (const FontTableEntry* entry = findFontEntry(name))
        return Font(std::string(name), { std::string(entry->family), entry->weight, size, entry->italic });
    if (auto weight = systemWeight(name))
        return systemFontOfSize(size, *weight);
    return systemFontOfSize(size);
}

bool Font::isKnownName(std::string_view name)
{
    return findFontEntry(name) || systemWeight(name);
}

Font Font::systemFontOfSize(double size, gfx::FontWeight weight)
{
    return Font(systemName(weight), { std::string(kSystemFontFamily), weight, size, false });
}

Font Font::boldSystemFontOfSize(double size)
{
    return systemFontOfSize(size, FontWeight::Bold);
}

Font Font::withSize(double size) const
{
    return Font(name_, description_.withSize(size));
}

double Font::ascender() const
{
    return gfx::fontMetrics(description_).ascent;
}

double Font::descender() const
{
    return gfx::fontMetrics(description_).descent;
}

double Font::lineHeight() const
{
    return gfx::fontMetrics(description_).lineHeight;
}

} // namespace ui
