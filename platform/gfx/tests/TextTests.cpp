#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/detail/TextLayout.h"
#include "platform/gfx/tests/PixelTesting.h"

namespace {

using gfx::Color;
using gfx::Rect;
using gfx::Size;
using gfx::TextStyle;
using gfx::Truncation;

constexpr Size kUnbounded { 1e6, 1e6 };
constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog again and again";

TextStyle style(double size = 17, int lines = 1)
{
    TextStyle s;
    s.font.family = "Lato";
    s.font.size = size;
    s.maximumLines = lines;
    return s;
}

// The columns of `bitmap` (at row range y0..y1) that hold any ink.
std::pair<int, int> inkColumns(const gfx::Bitmap& bitmap, int y0, int y1)
{
    int first = -1, last = -1;
    for (int x = 0; x < bitmap.pixelWidth(); ++x)
        for (int y = y0; y < y1; ++y)
            if (bitmap.pixel(x, y).a > 0.3) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return { first, last };
}

TEST(Text, MeasuresByFontSizeAndWeight)
{
    auto small = gfx::measureText("Balance 1,234.50", style(12), kUnbounded);
    auto large = gfx::measureText("Balance 1,234.50", style(24), kUnbounded);
    EXPECT_GT(small.size.width, 40);
    EXPECT_NEAR(large.size.width / small.size.width, 2, 0.05);
    EXPECT_NEAR(large.size.height / small.size.height, 2, 0.1);
    EXPECT_EQ(small.lineCount, 1);
    EXPECT_FALSE(small.isTruncated);

    TextStyle heavy = style(24);
    heavy.font.weight = gfx::FontWeight::Black;
    EXPECT_GT(gfx::measureText("Balance 1,234.50", heavy, kUnbounded).size.width, large.size.width);
    EXPECT_EQ(gfx::measureText("", style(), kUnbounded).size.width, 0);
}

// Used to go wrong: the Chinese Yuan's symbol "CN㍐" showed "CN" and a box, as no font of the stack had
// the square yuan. Text a font lacks is drawn from the fonts the font stack falls back to, and the
// layout counts what no font has.
TEST(Text, CharactersTheFontLacksComeFromTheFontsItFallsBackTo)
{
    struct Case {
        const char* text;
        int missing;
    };
    const Case cases[] = {
        { "Balance 1,234.50", 0 }, { "CN\u3350", 0 }, // the square yuan, which Lato lacks
        { "\ufdfc", 0 }, // the rial sign
        { "\u20b9 \u20ae \u20b5", 0 }, // rupee, tugrik, cedi
        { "a\U000F0001b\U000F0002", 2 }, // private use: no font has these
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::measureText(c.text, style(), kUnbounded).missingGlyphs, c.missing) << c.text;
}

TEST(Text, WrapsWithinWidthAndLimitsLines)
{
    double oneLine = gfx::measureText(kSentence, style(), kUnbounded).size.height;
    auto wrapped = gfx::measureText(kSentence, style(17, 0), { 120, 1e6 });
    EXPECT_GT(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.width, 120);
    EXPECT_NEAR(wrapped.size.height, oneLine * wrapped.lineCount, 1);
    EXPECT_FALSE(wrapped.isTruncated);

    auto twoLines = gfx::measureText(kSentence, style(17, 2), { 120, 1e6 });
    EXPECT_EQ(twoLines.lineCount, 2);
    EXPECT_TRUE(twoLines.isTruncated);
    EXPECT_NEAR(twoLines.size.height, 2 * oneLine, 1);

    // The box's height limits lines as well.
    auto shortBox = gfx::measureText(kSentence, style(17, 0), { 120, oneLine * 3 + 1 });
    EXPECT_EQ(shortBox.lineCount, 3);

    TextStyle spaced = style(17, 2);
    spaced.lineSpacing = 10;
    EXPECT_NEAR(gfx::measureText(kSentence, spaced, { 120, 1e6 }).size.height, 2 * oneLine + 10, 1);

    // Breaking between characters fills each line further than breaking between words.
    TextStyle byCharacter = style(17, 0);
    byCharacter.wrapping = gfx::TextWrapping::Character;
    EXPECT_LE(gfx::measureText(kSentence, byCharacter, { 120, 1e6 }).lineCount, wrapped.lineCount);
}

TEST(Text, TruncatesWithAnEllipsis)
{
    for (Truncation truncation : { Truncation::Head, Truncation::Middle, Truncation::Tail }) {
        TextStyle s = style();
        s.truncation = truncation;
        auto metrics = gfx::measureText(kSentence, s, { 100, 30 });
        EXPECT_TRUE(metrics.isTruncated) << int(truncation);
        EXPECT_LE(metrics.size.width, 100) << int(truncation);
        EXPECT_EQ(metrics.lineCount, 1) << int(truncation);
    }
    TextStyle fits = style();
    fits.truncation = Truncation::Tail;
    EXPECT_FALSE(gfx::measureText("Food", fits, { 100, 30 }).isTruncated);
}

TEST(Text, ShrinksToFitDownToTheMinimumScale)
{
    double natural = gfx::measureText("Entertainment", style(20), kUnbounded).size.width;
    TextStyle shrinking = style(20);
    shrinking.minimumScaleFactor = 0.5;
    shrinking.truncation = Truncation::Tail;

    auto shrunk = gfx::measureText("Entertainment", shrinking, { natural * 0.7, 40 });
    EXPECT_LT(shrunk.fontScale, 0.75);
    EXPECT_GT(shrunk.fontScale, 0.6);
    EXPECT_LE(shrunk.size.width, natural * 0.7);
    EXPECT_FALSE(shrunk.isTruncated);

    auto atMinimum = gfx::measureText("Entertainment", shrinking, { natural * 0.3, 40 });
    EXPECT_DOUBLE_EQ(atMinimum.fontScale, 0.5);
    EXPECT_TRUE(atMinimum.isTruncated) << "below the minimum scale the text is cut instead";

    auto roomy = gfx::measureText("Entertainment", shrinking, { natural + 5, 40 });
    EXPECT_EQ(roomy.fontScale, 1);
}

TEST(Text, DrawsAlignedInItsColourAsMeasured)
{
    gfx::Bitmap bitmap(200, 90);
    gfx::TextMetrics drawn;
    {
        gfx::Context context(bitmap);
        TextStyle left = style(20);
        left.color = Color::red();
        drawn = context.drawText("Rent", Rect(0, 0, 200, 30), left);
        TextStyle centred = left;
        centred.alignment = gfx::TextAlignment::Center;
        context.drawText("Rent", Rect(0, 30, 200, 30), centred);
        TextStyle right = left;
        right.alignment = gfx::TextAlignment::Right;
        right.color = Color::blue();
        context.drawText("Rent", Rect(0, 60, 200, 30), right);
    }
    EXPECT_EQ(drawn, gfx::measureText("Rent", style(20), { 200, 30 }));

    auto [leftStart, leftEnd] = inkColumns(bitmap, 0, 30);
    auto [centreStart, centreEnd] = inkColumns(bitmap, 30, 60);
    auto [rightStart, rightEnd] = inkColumns(bitmap, 60, 90);
    EXPECT_LT(leftStart, 4);
    EXPECT_NEAR(leftEnd - leftStart, drawn.size.width, 4);
    EXPECT_NEAR((centreStart + centreEnd) / 2.0, 100, 3);
    EXPECT_GT(rightEnd, 195);

    // Some pixel of each word is solid in the text colour.
    bool solidRed = false, solidBlue = false;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 90; ++y) {
            solidRed = solidRed || gfx::testing::colorNear(bitmap.pixel(x, y), Color::red(), 0.02);
            solidBlue = solidBlue || gfx::testing::colorNear(bitmap.pixel(x, y), Color::blue(), 0.02);
        }
    EXPECT_TRUE(solidRed);
    EXPECT_TRUE(solidBlue);
}

// Left and right are the sides of the box, whatever the direction the text is written in: a word of
// Persian set right-aligned ends at the box's right edge, as a word of English does, and set
// left-aligned starts at its left edge. Text of two paragraphs, one each way, keeps both lines at the side
// asked for.
TEST(Text, LeftAndRightAreTheBoxSidesWhateverTheTextsDirection)
{
    const std::string persian = "\u0631\u06CC\u0627\u0644"; // "rial", written right to left
    const std::string rialSign = "\uFDFC";
    struct Case {
        std::string text;
        gfx::TextAlignment alignment;
        bool atRight;
    };
    const Case cases[] = {
        { persian, gfx::TextAlignment::Right, true },
        { persian, gfx::TextAlignment::Left, false },
        { rialSign, gfx::TextAlignment::Right, true },
        { rialSign, gfx::TextAlignment::Left, false },
        { "Rent", gfx::TextAlignment::Right, true },
        { "Rent", gfx::TextAlignment::Left, false },
        { "Rent\n" + persian, gfx::TextAlignment::Right, true },
        { persian + "\nRent", gfx::TextAlignment::Left, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + (c.atRight ? ", right" : ", left"));
        gfx::Bitmap bitmap(200, 60);
        TextStyle aligned = style(20, 0);
        aligned.alignment = c.alignment;
        gfx::TextMetrics drawn;
        {
            gfx::Context context(bitmap);
            drawn = context.drawText(c.text, Rect(0, 0, 200, 60), aligned);
        }
        EXPECT_EQ(drawn.missingGlyphs, 0);
        int lineHeight = static_cast<int>(drawn.size.height / std::max(drawn.lineCount, 1));
        for (int line = 0; line < drawn.lineCount; ++line) {
            auto [start, end] = inkColumns(bitmap, line * lineHeight, (line + 1) * lineHeight);
            ASSERT_GE(start, 0) << "line " << line;
            if (c.atRight) {
                EXPECT_GT(end, 193) << "line " << line;
                EXPECT_GT(start, 100) << "line " << line;
            } else {
                EXPECT_LT(start, 6) << "line " << line;
                EXPECT_LT(end, 100) << "line " << line;
            }
        }
    }
}

TEST(Text, JustifiedLinesFillTheWidthExceptTheLast)
{
    gfx::Bitmap ragged(160, 120), justified(160, 120);
    TextStyle left = style(15, 0);
    TextStyle full = left;
    full.alignment = gfx::TextAlignment::Justified;
    gfx::TextMetrics metrics;
    {
        gfx::Context context(ragged);
        context.drawText(kSentence, Rect(0, 0, 160, 120), left);
    }
    {
        gfx::Context context(justified);
        metrics = context.drawText(kSentence, Rect(0, 0, 160, 120), full);
    }
    ASSERT_GE(metrics.lineCount, 3);
    int lineHeight = static_cast<int>(metrics.size.height / metrics.lineCount);
    auto firstLineRagged = inkColumns(ragged, 0, lineHeight);
    auto firstLineJustified = inkColumns(justified, 0, lineHeight);
    EXPECT_LT(firstLineRagged.second, 150);
    EXPECT_GE(firstLineJustified.second, 157) << "a justified line reaches the right edge";
    int lastTop = lineHeight * (metrics.lineCount - 1);
    EXPECT_EQ(inkColumns(justified, lastTop, lastTop + lineHeight), inkColumns(ragged, lastTop, lastTop + lineHeight))
        << "the last line stays as it is";
}

TEST(Text, DrawsOnlyTheLinesThatFit)
{
    gfx::Bitmap bitmap(120, 200);
    TextStyle twoLines = style(17, 2);
    gfx::TextMetrics metrics;
    {
        gfx::Context context(bitmap);
        metrics = context.drawText(kSentence, Rect(0, 0, 120, 200), twoLines);
    }
    ASSERT_EQ(metrics.lineCount, 2);
    int lowestInk = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 120; ++x)
            if (bitmap.pixel(x, y).a > 0.3)
                lowestInk = y;
    EXPECT_LE(lowestInk, metrics.size.height);
    EXPECT_GT(lowestInk, metrics.size.height / 2);
}

// A word longer than a line (a pasted note of 64 KiB without a space) breaks between characters, and a text
// shown in a few lines is set only as far as those lines reach: it shows exactly as a start of it a few lines
// long does, and costs about what those lines do, not the whole text wrapped again and again.
TEST(Text, ALongWordBreaksBetweenCharactersAndOnlyTheLinesShownAreSet)
{
    std::string word;
    while (word.size() + 9 <= 65536)
        word += "Receipt\xC3\xA9"; // two-byte characters: a cut must not split one
    word += std::string("Receipt").substr(0, 65536 - word.size());
    ASSERT_EQ(word.size(), 65536u);
    const std::string start = word.substr(0, 3600); // a whole number of characters, many lines' worth

    struct Case {
        const char* name;
        int lines;
        Truncation truncation;
        Size box;
    };
    const Case cases[] = {
        { "one line, cut at its tail", 1, Truncation::Tail, { 200, 30 } },
        { "three lines, cut at the tail", 3, Truncation::Tail, { 200, 1e6 } },
        { "three lines, not cut", 3, Truncation::None, { 200, 1e6 } },
        { "as many lines as the height holds", 0, Truncation::Tail, { 200, 70 } },
    };
    for (const Case& c : cases) {
        TextStyle s = style(17, c.lines);
        s.truncation = c.truncation;
        gfx::detail::TextLayout layout(word, s, c.box);
        EXPECT_LT(layout.laidOutBytes(), start.size()) << c.name;

        auto metrics = gfx::measureText(word, s, c.box);
        EXPECT_EQ(metrics, gfx::measureText(start, s, c.box)) << c.name;
        EXPECT_TRUE(metrics.isTruncated) << c.name;
        EXPECT_LE(metrics.size.width, c.box.width) << c.name;
        if (c.lines > 0)
            EXPECT_EQ(metrics.lineCount, c.lines) << c.name;
        else
            EXPECT_GE(metrics.lineCount, 2) << c.name;

        auto drawn = [&](const std::string& text) {
            gfx::Bitmap bitmap(220, 90);
            {
                gfx::Context context(bitmap);
                context.drawText(text, Rect(0, 0, c.box.width, std::min(c.box.height, 90.0)), s);
            }
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < bitmap.pixelHeight(); ++y)
                pixels.insert(pixels.end(), bitmap.row(y), bitmap.row(y) + bitmap.pixelWidth());
            return pixels;
        };
        auto shown = drawn(word);
        EXPECT_EQ(shown, drawn(start)) << c.name;
        EXPECT_NE(shown, std::vector<std::uint32_t>(shown.size(), 0)) << c.name;
    }

    // The whole word costs about what its start does; setting the whole of it took many seconds. The
    // cost is this thread's processor time, the best of a few turns each: on a busy machine the wall
    // clock also counts the time the thread waited for a processor.
    auto threadSeconds = [] {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    auto secondsToMeasure = [&](const std::string& text) {
        TextStyle s = style(17, 3);
        s.truncation = Truncation::Tail;
        double best = 1e9;
        for (int turn = 0; turn < 5; ++turn) {
            const double began = threadSeconds();
            gfx::detail::TextLayout layout(text, s, { 200, 1e6 });
            best = std::min(best, threadSeconds() - began);
        }
        return best;
    };
    double whole = secondsToMeasure(word), part = secondsToMeasure(start);
    EXPECT_LT(whole, 4 * part + 0.005) << "65,536 bytes " << whole * 1000 << " ms, 3,600 bytes " << part * 1000
                                       << " ms";
}

TEST(Text, FontMetricsAddUp)
{
    gfx::FontDescription font { "Noto Sans", gfx::FontWeight::Regular, 20, false };
    auto metrics = gfx::fontMetrics(font);
    EXPECT_GT(metrics.ascent, 15);
    EXPECT_GT(metrics.descent, 3);
    EXPECT_NEAR(metrics.ascent + metrics.descent, metrics.lineHeight, 0.5);
    EXPECT_NEAR(gfx::fontMetrics(font.withSize(40)).lineHeight, 2 * metrics.lineHeight, 0.5);
}

} // namespace
