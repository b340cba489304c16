#include <gtest/gtest.h>

#include "interface/HexColor.h"

TEST(HexColor, ReadsEveryLengthWithAlphaFirst)
{
    struct Case {
        const char* text;
        ui::Color color;
    };
    const Case cases[] = {
        { "fff", ui::Color::white() },
        { "#fff", ui::Color::white() },
        { "FFFFFF", ui::Color::white() },
        { "#ffFFff", ui::Color::white() },
        { "0F0", ui::Color::green() },
        { "80FF0000", ui::Color::fromRGBA8(255, 0, 0, 128) }, // alpha leads
        { "#8F00", ui::Color::fromRGBA8(255, 0, 0, 0x88) }, // one digit each, doubled
        { "e55b17", ui::Color::fromRGBA8(0xe5, 0x5b, 0x17) },
        { "##1a#1a1a", ui::Color::fromRGBA8(0x1a, 0x1a, 0x1a) }, // every '#' goes
        { "00000000", ui::Color::clear() },
    };
    for (const auto& c : cases) {
        auto color = colorWithHexString(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(*color, c.color) << c.text << " read as " << color->hexString();
    }
}

TEST(HexColor, BadTextsGiveNothing)
{
    const char* bad[] = { "", "#", "ff", "#12345", "1234567", "123456789", "GG0000", "12 456", "-12345", "0xFFFF" };
    for (const char* text : bad)
        EXPECT_FALSE(colorWithHexString(text)) << '"' << text << '"';
    EXPECT_EQ(hexColor("#12345", ui::Color::red()), ui::Color::red());
    EXPECT_EQ(hexColor("zzz"), ui::Color::black());
}

TEST(HexColor, ComponentsReadOneOrTwoDigits)
{
    EXPECT_DOUBLE_EQ(*colorComponentFrom("A0", 0, 2), 160 / 255.0);
    EXPECT_DOUBLE_EQ(*colorComponentFrom("A0", 0, 1), 170 / 255.0);
    EXPECT_DOUBLE_EQ(*colorComponentFrom("A0", 1, 1), 0.0);
    EXPECT_FALSE(colorComponentFrom("A0", 1, 2)); // runs past the end
    EXPECT_FALSE(colorComponentFrom("A0", 3, 1));
    EXPECT_FALSE(colorComponentFrom("A0", 0, 3));
    EXPECT_FALSE(colorComponentFrom("a0", 0, 2)); // expects upper case
}
