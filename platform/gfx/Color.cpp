#include "platform/gfx/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gfx {
namespace {

    std::optional<int> hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return std::nullopt;
    }

    int to8Bits(double component)
    {
        return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
    }

} // namespace

Color Color::fromHSB(double hue, double saturation, double brightness, double alpha)
{
    hue -= std::floor(hue);
    double sector = hue * 6;
    int index = static_cast<int>(sector) % 6;
    double fraction = sector - std::floor(sector);
    double p = brightness * (1 - saturation);
    double q = brightness * (1 - saturation * fraction);
    double t = brightness * (1 - saturation * (1 - fraction));
    double v = brightness;
    switch (index) {
    case 0:
        return { v, t, p, alpha };
    case 1:
        return { q, v, p, alpha };
    case 2:
        return { p, v, t, alpha };
    case 3:
        return { p, q, v, alpha };
    case 4:
        return { t, p, v, alpha };
    default:
        return { v, p, q, alpha };
    }
}

std::optional<Color> Color::fromHex(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    int components[4] = { 0, 0, 0, 255 };
    for (size_t i = 0; i < text.size(); i += 2) {
        auto high = hexDigit(text[i]);
        auto low = hexDigit(text[i + 1]);
        if (!high || !low)
            return std::nullopt;
        components[i / 2] = *high * 16 + *low;
    }
    return fromRGBA8(components[0], components[1], components[2], components[3]);
}

std::string Color::hexString() const
{
    char buffer[10];
    if (to8Bits(a) == 255)
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", to8Bits(r), to8Bits(g), to8Bits(b));
    else
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", to8Bits(r), to8Bits(g), to8Bits(b), to8Bits(a));
    return buffer;
}

Color Color::adjustedBrightness(double factor) const
{
    // To HSB and back, so that the hue and saturation stay put while the brightness moves.
    double maximum = std::max({ r, g, b });
    double minimum = std::min({ r, g, b });
    double delta = maximum - minimum;
    double hue = 0;
    if (delta > 0) {
        if (maximum == r)
            hue = std::fmod((g - b) / delta, 6.0);
        else if (maximum == g)
            hue = (b - r) / delta + 2;
        else
            hue = (r - g) / delta + 4;
        hue /= 6;
    }
    double saturation = maximum > 0 ? delta / maximum : 0;
    double brightness = std::clamp(maximum * factor, 0.0, 1.0);
    return fromHSB(hue, saturation, brightness, a);
}

} // namespace gfx
