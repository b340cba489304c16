#include "interface/HexColor.h"

#include <string>

namespace {

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::string upperWithoutHashes(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '#')
            continue;
        result.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    return result;
}

// The component as 0..255; a single digit stands for itself written twice.
std::optional<int> componentByte(std::string_view text, std::size_t start, std::size_t length)
{
    if ((length != 1 && length != 2) || start > text.size() || text.size() - start < length)
        return std::nullopt;
    auto high = hexDigit(text[start]);
    auto low = hexDigit(text[start + length - 1]);
    if (!high || !low)
        return std::nullopt;
    return *high * 16 + *low;
}

} // namespace

std::optional<double> colorComponentFrom(std::string_view text, std::size_t start, std::size_t length)
{
    auto byte = componentByte(text, start, length);
    if (!byte)
        return std::nullopt;
    return *byte / 255.0;
}

std::optional<ui::Color> colorWithHexString(std::string_view text)
{
    const std::string digits = upperWithoutHashes(text);
    // Where each component starts, in the order alpha, red, green, blue; -1 for "opaque".
    struct Layout {
        int alpha, red, green, blue;
        std::size_t width;
    };
    Layout layout {};
    switch (digits.size()) {
    case 3:
        layout = { -1, 0, 1, 2, 1 };
        break;
    case 4:
        layout = { 0, 1, 2, 3, 1 };
        break;
    case 6:
        layout = { -1, 0, 2, 4, 2 };
        break;
    case 8:
        layout = { 0, 2, 4, 6, 2 };
        break;
    default:
        return std::nullopt;
    }
    auto red = componentByte(digits, std::size_t(layout.red), layout.width);
    auto green = componentByte(digits, std::size_t(layout.green), layout.width);
    auto blue = componentByte(digits, std::size_t(layout.blue), layout.width);
    auto alpha
        = layout.alpha < 0 ? std::optional<int>(255) : componentByte(digits, std::size_t(layout.alpha), layout.width);
    if (!red || !green || !blue || !alpha)
        return std::nullopt;
    return ui::Color::fromRGBA8(*red, *green, *blue, *alpha);
}

ui::Color hexColor(std::string_view text, ui::Color fallback)
{
    return colorWithHexString(text).value_or(fallback);
}
