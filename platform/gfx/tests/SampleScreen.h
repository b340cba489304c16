#pragma once

// A sample screen drawn with gfx alone: a gradient header, two rounded cards with shadows, labels in three fonts
// (one shrinking to fit), a tinted template icon from the icon font and a donut chart of four slices. The
// rendering test checks its pixels and writes it as a PNG; the benchmark redraws it.

#include <array>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"

namespace gfx::testing {

class SampleScreen {
public:
    static constexpr Size kSize { 375, 667 };
    static constexpr Rect kHeader { 0, 0, 375, 150 };
    static constexpr Rect kBalanceCard { 16, 120, 343, 150 };
    static constexpr Rect kChartCard { 16, 290, 343, 300 };
    static constexpr Rect kIcon { 303, 136, 40, 40 };
    static constexpr Rect kBalanceLabel { 32, 170, 200, 44 }; // narrow on purpose: the amount must shrink
    static constexpr Point kDonutCenter { 187.5, 440 };
    static constexpr double kDonutOuterRadius = 110;
    static constexpr double kDonutInnerRadius = 62;
    static constexpr Color kBackground = Color::fromRGBA8(0xfa, 0xfa, 0xfa);
    static constexpr Color kAccent = Color::fromRGBA8(0xe5, 0x5b, 0x17);
    static constexpr Color kHeaderTop = Color::fromRGBA8(0xe5, 0x5b, 0x17);
    static constexpr Color kHeaderBottom = Color::fromRGBA8(0x8e, 0x44, 0xad);
    static constexpr std::array<double, 4> kSliceValues { 40, 25, 20, 15 };
    static constexpr std::array<Color, 4> kSliceColors { Color::fromRGBA8(0xe5, 0x5b, 0x17),
        Color::fromRGBA8(0x2e, 0x86, 0xde), Color::fromRGBA8(0x10, 0xac, 0x84), Color::fromRGBA8(0xf3, 0x9c, 0x12) };
    static constexpr double kFirstSliceAngle = 3 * 3.14159265358979323846 / 2; // slices start at the top

    // Renders the icon glyph once, at `iconScale`.
    explicit SampleScreen(double iconScale = 2);

    // Draws the whole screen. Returns how the shrinking balance label was set.
    TextMetrics draw(Context& context) const;

    // The angle through the middle of slice `index`.
    static double sliceMiddleAngle(int index);

private:
    Bitmap icon_;
};

} // namespace gfx::testing
