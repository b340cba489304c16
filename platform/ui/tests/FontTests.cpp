#include <gtest/gtest.h>

#include "platform/gfx/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontTable.h"

namespace {

using gfx::FontWeight;
using ui::Font;

TEST(Font, DesignNamesMapToLatoWeightForWeight)
{
    struct Case {
        const char* name;
        FontWeight weight;
    } cases[] = {
        { "Avenir-Light", FontWeight::Light },
        { "Avenir-Book", FontWeight::Regular },
        { "Avenir-Roman", FontWeight::Regular },
        { "Avenir-Medium", FontWeight::Medium },
        { "Avenir-Heavy", FontWeight::Heavy },
        { "Avenir-Black", FontWeight::Black },
        { "HelveticaNeue-Thin", FontWeight::UltraLight }, // the face fontconfig calls "Lato Thin"
        { "HelveticaNeue-Light", FontWeight::Light },
        { "HelveticaNeue", FontWeight::Regular },
        { "HelveticaNeue-Medium", FontWeight::Medium },
        { "HelveticaNeue-Bold", FontWeight::Bold },
    };
    for (const auto& c : cases) {
        Font font = Font::named(c.name, 17);
        EXPECT_TRUE(Font::isKnownName(c.name)) << c.name;
        EXPECT_EQ(font.name(), c.name);
        EXPECT_EQ(font.description().family, "Lato") << c.name;
        EXPECT_EQ(font.description().weight, c.weight) << c.name;
        EXPECT_EQ(font.pointSize(), 17);
    }
    EXPECT_EQ(std::size(cases), ui::fontTable().size()) << "every table entry is checked above";
}

TEST(Font, SystemFontsAndUnknownNames)
{
    Font system = Font::systemFontOfSize(15);
    EXPECT_EQ(system.name(), "System");
    EXPECT_EQ(system.description().family, "Noto Sans");
    EXPECT_EQ(system.description().weight, FontWeight::Regular);

    Font bold = Font::boldSystemFontOfSize(9);
    EXPECT_EQ(bold.name(), "System-Bold");
    EXPECT_EQ(bold.description().weight, FontWeight::Bold);
    // A font's name leads back to the same face, at any size.
    EXPECT_EQ(Font::named(bold.name(), 16), bold.withSize(16));
    EXPECT_EQ(Font::named(Font::systemFontOfSize(12, FontWeight::Light).name(), 12),
        Font::systemFontOfSize(12, FontWeight::Light));

    for (const char* unknown : { "Avenir-Nonexistent", "", "System-", "System-Fat", "avenir-book" }) {
        EXPECT_FALSE(Font::isKnownName(unknown)) << unknown;
        EXPECT_EQ(Font::named(unknown, 13), Font::systemFontOfSize(13)) << unknown;
    }
}

TEST(Font, FacesAreInstalledAndDiffer)
{
    // Were a family missing, fontconfig would quietly substitute another and these widths would coincide.
    auto width = [](const Font& font) {
        gfx::TextStyle style;
        style.font = font.description();
        return gfx::measureText("Groceries and Household 1234567890", style, { 1e6, 1e6 }).size.width;
    };
    double light = width(Font::named("Avenir-Light", 20));
    double book = width(Font::named("Avenir-Book", 20));
    double heavy = width(Font::named("Avenir-Heavy", 20));
    double system = width(Font::systemFontOfSize(20));
    EXPECT_LT(light, book);
    EXPECT_LT(book, heavy);
    EXPECT_GT(std::abs(system - book), 1);

    Font font = Font::named("Avenir-Medium", 20);
    EXPECT_GT(font.ascender(), 10);
    EXPECT_GT(font.descender(), 2);
    EXPECT_GE(font.lineHeight(), font.ascender() + font.descender() - 0.5);
}

} // namespace
