#include <gtest/gtest.h>

#include "platform/gfx/Color.h"
#include "platform/gfx/tests/PixelTesting.h"

namespace {

using gfx::Color;
using gfx::testing::colorNear;

TEST(Color, ReadsHexTexts)
{
    struct Case {
        const char* text;
        Color color;
    } cases[] = {
        { "#FF0000", Color::red() },
        { "00ff00", Color::green() },
        { "#e55b17", Color::fromRGBA8(0xe5, 0x5b, 0x17) },
        { "#0000FF80", Color::fromRGBA8(0, 0, 255, 128) }, // the last pair is alpha
        { "FFFFFF00", Color::rgb(1, 1, 1, 0) },
    };
    for (const auto& c : cases) {
        auto color = Color::fromHex(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_TRUE(colorNear(*color, c.color, 1e-9)) << c.text;
    }
    EXPECT_EQ(Color::fromHex("FFFFFF00")->r, 1.0);
}

TEST(Color, RefusesMalformedHexTexts)
{
    for (const char* text : { "", "#", "#FFF", "12345", "#1234567", "#GG0000", "##FF0000", "FF 000", "#FF00000000" })
        EXPECT_FALSE(Color::fromHex(text)) << '"' << text << '"';
}

TEST(Color, HexStringRoundTrips)
{
    for (const char* text : { "#000000", "#E55B17", "#12345678", "#FFFFFF" }) {
        auto color = Color::fromHex(text);
        ASSERT_TRUE(color) << text;
        EXPECT_EQ(color->hexString(), text);
    }
}

TEST(Color, BrightnessChangeKeepsHueAndAlpha)
{
    Color orange = Color::fromRGBA8(255, 128, 0, 200);
    EXPECT_TRUE(colorNear(orange.adjustedBrightness(0.5), Color::fromRGBA8(128, 64, 0, 200), 0.005));
    // Lightening stops at full brightness; a grey stays grey.
    EXPECT_TRUE(colorNear(orange.adjustedBrightness(3), Color::fromRGBA8(255, 128, 0, 200), 0.005));
    EXPECT_TRUE(colorNear(Color::withWhite(0.4).adjustedBrightness(1.5), Color::withWhite(0.6), 1e-9));
    EXPECT_TRUE(colorNear(Color::fromRGBA8(0, 100, 200).adjustedBrightness(0), Color::black(), 1e-9));
}

TEST(Color, FromHueSaturationBrightness)
{
    struct Case {
        double h, s, v;
        Color color;
    } cases[] = {
        { 0, 1, 1, Color::red() },
        { 1.0 / 3, 1, 1, Color::green() },
        { 2.0 / 3, 1, 1, Color::blue() },
        { 1, 1, 1, Color::red() }, // the hue wraps around
        { 0.5, 0, 0.91, Color::withWhite(0.91) },
        { 1.0 / 12, 1, 1, Color::rgb(1, 0.5, 0) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(colorNear(Color::fromHSB(c.h, c.s, c.v), c.color, 1e-9)) << c.h << " " << c.s << " " << c.v;
}

} // namespace
