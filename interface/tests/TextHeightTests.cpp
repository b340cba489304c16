#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Font.h"

#include "interface/TextHeight.h"

namespace {

TEST(TextHeight, NoTextGivesThePointSizePlusFour)
{
    struct Case {
        const char* font;
        double size;
    };
    const Case cases[] = { { "Avenir-Book", 16 }, { "Avenir-Medium", 12 }, { "HelveticaNeue-Light", 40 } };
    for (const auto& c : cases)
        EXPECT_EQ(TextHeight::findHeightForText(std::nullopt, 300, ui::Font::named(c.font, c.size)), c.size + 4)
            << c.font << " " << c.size;
}

TEST(TextHeight, WrappedLinesAddTheirHeightAndOneLineNeverLessThanTheMinimum)
{
    const auto font = ui::Font::named("Avenir-Book", 16);
    const double line = font.lineHeight();
    // One line of a 16-point font: never less than 20.
    const double one = TextHeight::findHeightForText("Rent", 300, font);
    EXPECT_GE(one, 20);
    EXPECT_LT(one, 2 * line);

    // The same words wrapped into ever narrower columns take more lines, and the height follows.
    const std::string footer = "Backups are kept in your own cloud folder; this device keeps none of them, so a "
                               "lost phone loses nothing that was backed up.";
    const double wide = TextHeight::findHeightForText(footer, 2000, font);
    const double narrow = TextHeight::findHeightForText(footer, 200, font);
    const double narrower = TextHeight::findHeightForText(footer, 100, font);
    EXPECT_LT(wide, 2 * line) << "one line when the column is wide enough";
    EXPECT_GT(narrow, 3 * line);
    EXPECT_GT(narrower, narrow + line);
    // A bigger font needs more room for the same text at the same width.
    EXPECT_GT(TextHeight::findHeightForText(footer, 200, font.withSize(24)), narrow);
}

} // namespace
