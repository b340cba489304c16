#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Image.h"

#include "interface/ColorImage.h"
#include "interface/HexColor.h"

TEST(ColorImage, FillsTheFrameSizeWithTheColour)
{
    const auto colour = hexColor("2ECC71");
    auto image = setBackgroundImageByColor(colour, { { 40, 80 }, { 120, 60 } });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size { 120, 60 })) << "the origin does not matter";
    const auto& bitmap = *image->bitmap();
    for (ui::Point p : { ui::Point { 0, 0 }, ui::Point { 119.5, 59.5 }, ui::Point { 60, 30 } })
        EXPECT_EQ(bitmap.colorAt(p), colour) << p.x << "," << p.y;

    auto swatch = imageWithColor(ui::Color::red());
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->size(), (ui::Size { 1, 1 }));
    EXPECT_EQ(swatch->bitmap()->colorAt({ 0.5, 0.5 }), ui::Color::red());

    EXPECT_FALSE(setBackgroundImageByColor(colour, { { 0, 0 }, { 0, 10 } }));
    EXPECT_FALSE(setBackgroundImageByColor(colour, { { 0, 0 }, { 10, -1 } }));
}
