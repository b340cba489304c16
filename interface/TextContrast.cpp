#include "interface/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The colour as the window draws it, in 8-bit channels: a colour that reads at 4.50:1 in exact
// arithmetic can be drawn at 4.48:1.
ui::Color drawn(ui::Color color)
{
    auto channel = [](double value) { return int(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    return ui::Color::fromRGBA8(channel(color.r), channel(color.g), channel(color.b));
}

} // namespace

double relativeLuminance(ui::Color color)
{
    return 0.2126 * linearChannel(color.r) + 0.7152 * linearChannel(color.g) + 0.0722 * linearChannel(color.b);
}

double contrastRatio(ui::Color first, ui::Color second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ui::Color composited(ui::Color text, ui::Color background)
{
    const double alpha = std::clamp(text.a, 0.0, 1.0);
    auto mix = [alpha](double over, double under) { return over * alpha + under * (1 - alpha); };
    return { mix(text.r, background.r), mix(text.g, background.g), mix(text.b, background.b), 1 };
}

bool isThinText(const ui::Font& font)
{
    return font.pointSize() <= kThinTextSize || font.description().weight <= gfx::FontWeight::Light;
}

namespace {

ui::Color readableAt(ui::Color background, ui::Color preferred, double minimum)
{
    const auto seen = composited(preferred, background);
    if (contrastRatio(drawn(seen), drawn(background)) >= minimum)
        return preferred;
    // Towards whichever end reads better on the background, in small steps, so the colour keeps
    // as much of its hue as it can (a green stays a green, only darker).
    const auto end = contrastRatio(ui::Color::black(), background) >= contrastRatio(ui::Color::white(), background)
        ? ui::Color::black()
        : ui::Color::white();
    constexpr int kSteps = 20;
    for (int step = 1; step < kSteps; ++step) {
        const double share = double(step) / kSteps;
        const auto mixed = drawn({ seen.r + (end.r - seen.r) * share, seen.g + (end.g - seen.g) * share,
            seen.b + (end.b - seen.b) * share, 1 });
        if (contrastRatio(mixed, drawn(background)) >= minimum)
            return mixed;
    }
    return end;
}

} // namespace

ui::Color readableTextColor(ui::Color background, ui::Color preferred)
{
    return readableAt(background, preferred, kMinimumTextContrast);
}

ui::Color readableTextColor(ui::Color background, ui::Color preferred, const ui::Font& font)
{
    return readableAt(background, preferred, isThinText(font) ? kMinimumThinTextContrast : kMinimumTextContrast);
}

ui::Color readableTextColor(std::initializer_list<ui::Color> backgrounds, ui::Color preferred, double minimum)
{
    // Each pass moves the colour only where one background asks; the backgrounds of one control are
    // of one side (all light or all dark), so the moves go one way and a pass over all settles it.
    auto color = preferred;
    for (std::size_t pass = 0; pass <= backgrounds.size(); ++pass) {
        bool settled = true;
        for (const auto background : backgrounds) {
            const auto moved = readableAt(background, color, minimum);
            settled = settled && moved == color;
            color = moved;
        }
        if (settled)
            break;
    }
    return color;
}

ui::Color ringColor(std::initializer_list<ui::Color> backgrounds, std::initializer_list<ui::Color> candidates)
{
    auto worst = [&](ui::Color ring) {
        double least = 21;
        for (const auto& background : backgrounds)
            least = std::min(least, contrastRatio(ring, background));
        return least;
    };
    for (const auto& candidate : candidates) {
        if (worst(candidate) >= kMinimumRingContrast)
            return candidate;
    }
    return worst(ui::Color::black()) >= worst(ui::Color::white()) ? ui::Color::black() : ui::Color::white();
}
