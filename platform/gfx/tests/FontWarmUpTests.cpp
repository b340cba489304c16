#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/FontWarmUp.h"
#include "platform/gfx/Text.h"

namespace {

constexpr gfx::Size kUnboundedSize { 1e6, 1e6 };

gfx::TextStyle styleIn(const char* family, gfx::FontWeight weight, double size)
{
    gfx::TextStyle style;
    style.font.family = family;
    style.font.weight = weight;
    style.font.size = size;
    style.maximumLines = 0;
    return style;
}

// What a thread of its own measures of some texts in some fonts, with the fonts loaded ahead or
// not; each thread starts with no fonts of its own.
std::string measuredOnAFreshThread(bool loadAhead)
{
    const std::vector<gfx::TextStyle> styles { styleIn("Lato", gfx::FontWeight::Light, 50),
        styleIn("Lato", gfx::FontWeight::Medium, 15), styleIn("Noto Sans", gfx::FontWeight::Semibold, 17) };
    std::string measured;
    std::thread thread([&] {
        if (loadAhead) {
            std::vector<gfx::FontDescription> fonts;
            for (const auto& style : styles)
                fonts.push_back(style.font);
            gfx::FontWarmUp::start(fonts);
            gfx::FontWarmUp::adopt();
        }
        for (const auto& style : styles) {
            for (const char* text : { "$1,234.50", "Balance", "No expenses in this period\nJan 2026" }) {
                auto metrics = gfx::measureText(text, style, kUnboundedSize);
                measured += std::to_string(metrics.size.width) + "x" + std::to_string(metrics.size.height) + "/"
                    + std::to_string(metrics.lineCount) + " ";
            }
        }
    });
    thread.join();
    return measured;
}

} // namespace

// Fonts loaded ahead on another thread set text exactly as fonts looked up on first use do.
TEST(FontWarmUp, FontsLoadedAheadMeasureTextAsFontsLoadedOnFirstUse)
{
    auto loadedOnFirstUse = measuredOnAFreshThread(false);
    EXPECT_EQ(measuredOnAFreshThread(true), loadedOnFirstUse);
}

// The fonts a thread sets text in are noted while noting is on, each once, at the size used.
TEST(FontWarmUp, NotesEachFontTextIsSetIn)
{
    gfx::FontWarmUp::noteFontsLaidOut(true);
    (void)gfx::measureText("a", styleIn("Lato", gfx::FontWeight::Regular, 12), kUnboundedSize);
    (void)gfx::measureText("b", styleIn("Lato", gfx::FontWeight::Regular, 12), kUnboundedSize);
    (void)gfx::measureText("c", styleIn("Lato", gfx::FontWeight::Heavy, 12), kUnboundedSize);
    auto noted = gfx::FontWarmUp::fontsLaidOut();
    gfx::FontWarmUp::noteFontsLaidOut(false);
    (void)gfx::measureText("d", styleIn("Lato", gfx::FontWeight::Regular, 30), kUnboundedSize);

    ASSERT_EQ(noted.size(), 2u);
    EXPECT_EQ(noted[0], styleIn("Lato", gfx::FontWeight::Regular, 12).font);
    EXPECT_EQ(noted[1], styleIn("Lato", gfx::FontWeight::Heavy, 12).font);
    EXPECT_EQ(gfx::FontWarmUp::fontsLaidOut().size(), 2u) << "nothing noted while noting is off";
}
