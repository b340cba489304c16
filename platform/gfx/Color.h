#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// A colour in the device RGB space: red `r`, green `g`, blue `b` and alpha `a` from 0 to 1, not premultiplied.
// The default colour is opaque black. Any thread.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    static constexpr Color rgb(double red, double green, double blue, double alpha = 1)
    {
        return { red, green, blue, alpha };
    }
    // Components from 0 to 255, e.g. fromRGBA8(244, 24, 24).
    static constexpr Color fromRGBA8(int red, int green, int blue, int alpha = 255)
    {
        return { red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0 };
    }
    static constexpr Color withWhite(double white, double alpha = 1) { return { white, white, white, alpha }; }
    // Hue, saturation and brightness from 0 to 1; a hue outside 0..1 wraps around.
    static Color fromHSB(double hue, double saturation, double brightness, double alpha = 1);

    // Reads "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "RRGGBBAA" (hexadecimal digits in either case); nothing for any
    // other text.
    static std::optional<Color> fromHex(std::string_view text);
    // "#RRGGBB" for an opaque colour, else "#RRGGBBAA", in upper case; each component rounded to 8 bits.
    std::string hexString() const;

    static constexpr Color black() { return { 0, 0, 0, 1 }; }
    static constexpr Color white() { return { 1, 1, 1, 1 }; }
    static constexpr Color clear() { return { 0, 0, 0, 0 }; }
    static constexpr Color red() { return { 1, 0, 0, 1 }; }
    static constexpr Color green() { return { 0, 1, 0, 1 }; }
    static constexpr Color blue() { return { 0, 0, 1, 1 }; }
    static constexpr Color yellow() { return { 1, 1, 0, 1 }; }
    static constexpr Color orange() { return { 1, 0.5, 0, 1 }; }
    static constexpr Color gray() { return { 0.5, 0.5, 0.5, 1 }; }
    static constexpr Color lightGray() { return { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 }; }
    static constexpr Color darkGray() { return { 1.0 / 3, 1.0 / 3, 1.0 / 3, 1 }; }
    static constexpr Color systemOrange() { return { 1, 149 / 255.0, 0, 1 }; }

    constexpr Color withAlpha(double alpha) const { return { r, g, b, alpha }; }
    // The same hue and saturation with the brightness (HSB) multiplied by `factor` and kept within 0..1:
    // 0.8 darkens by a fifth, 1.2 lightens. Alpha is kept.
    Color adjustedBrightness(double factor) const;

    constexpr bool isOpaque() const { return a >= 1; }
    constexpr bool isClear() const { return a <= 0; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace gfx
