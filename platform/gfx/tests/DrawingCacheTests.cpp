#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/DrawingCounts.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/ShadowMask.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/detail/ShadowMaskCache.h"
#include "platform/gfx/detail/TextLayout.h"

// The blurred masks of shadows and the layouts of text are kept and reused. What is drawn with them must be what
// would have been drawn without: each picture below is compared, byte for byte, with the same picture drawn on a
// fresh thread, whose caches are empty.

namespace {

using gfx::Bitmap;
using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using Drawing = std::function<void(Context&)>;

std::vector<unsigned char> bytesOf(const Bitmap& bitmap)
{
    std::vector<unsigned char> bytes;
    for (int y = 0; y < bitmap.pixelHeight(); ++y) {
        auto* row = reinterpret_cast<const unsigned char*>(bitmap.row(y));
        bytes.insert(bytes.end(), row, row + bitmap.pixelWidth() * 4);
    }
    return bytes;
}

std::vector<unsigned char> draw(const Drawing& drawing, double scale = 2)
{
    Bitmap bitmap(int(160 * scale), int(120 * scale), scale);
    bitmap.fill(Color::white());
    {
        Context context(bitmap);
        drawing(context);
    }
    return bytesOf(bitmap);
}

// The picture as a thread that has drawn nothing before draws it.
std::vector<unsigned char> drawAfresh(const Drawing& drawing, double scale = 2)
{
    std::vector<unsigned char> bytes;
    std::thread([&] { bytes = draw(drawing, scale); }).join();
    return bytes;
}

gfx::TextStyle textStyle(double size = 15)
{
    gfx::TextStyle style;
    style.font.family = "Lato";
    style.font.size = size;
    style.maximumLines = 2;
    return style;
}

// A card with a soft shadow, a stroked ring, a gradient pill and a line of text with a shadow: each kind of
// shape that keeps its shadow mask.
Drawing card(double x, double y, double width, double alpha, double blur, std::string text)
{
    return [=](Context& context) {
        Context::SavedState saved(context);
        context.setAlpha(alpha);
        context.setShadow({ Color::black(), { 0, 2 }, blur, 0.4 });
        context.fillPath(Path::roundedRect(Rect(x, y, width, 30), 6), Color::white());
        gfx::StrokeStyle ring;
        ring.lineWidth = 3;
        context.strokePath(Path::oval(Rect(x + 4, y + 40, 20, 20)), Color::blue(), ring);
        context.fillPath(Path::roundedRect(Rect(x + 30, y + 40, 40, 14), 7),
            gfx::Gradient::between(Color::red(), Color::green().withAlpha(0.3)), { x + 30, y }, { x + 70, y });
        context.drawText(text, Rect(x + 6, y + 6, width - 12, 24), textStyle());
    };
}

} // namespace

TEST(DrawingCache, ShadowsDrawnAgainTakeTheirMaskAndDrawTheSame)
{
    auto first = card(30, 20, 80, 1, 6, "Groceries");
    EXPECT_EQ(draw(first), drawAfresh(first));
    auto reusedBefore = gfx::detail::reusedShadowMaskCount();
    EXPECT_EQ(draw(first), drawAfresh(first));
    EXPECT_EQ(gfx::detail::reusedShadowMaskCount(), reusedBefore + 4) << "each of the four shadows is kept";

    // Moved by whole pixels the masks are the same; moved by a fraction, sized, faded, blurred more or
    // lettered otherwise they are not, and each is drawn as a fresh thread draws it.
    auto moved = [&](Context& context) {
        context.translate(20, 10.5);
        first(context);
    };
    reusedBefore = gfx::detail::reusedShadowMaskCount();
    EXPECT_EQ(draw(moved), drawAfresh(moved));
    EXPECT_EQ(gfx::detail::reusedShadowMaskCount(), reusedBefore + 4);
    for (const auto& changed : { card(30.25, 20, 80, 1, 6, "Groceries"), card(30, 20, 90, 1, 6, "Groceries"),
             card(30, 20, 80, 0.5, 6, "Groceries"), card(30, 20, 80, 1, 9, "Groceries"),
             card(30, 20, 80, 1, 6, "Groceries!") })
        EXPECT_EQ(draw(changed), drawAfresh(changed));
    // The same card at another scale.
    EXPECT_EQ(draw(first, 1), drawAfresh(first, 1));
}

// A shadow's mask was kept under the area its clip cut out of it: a row scrolling under its list's edge, cut
// anew in every frame, blurred its shadow again in every frame.
TEST(DrawingCache, AShadowDrawnThroughAnyClipTakesTheMaskOfItsWholeShape)
{
    auto clipped = [](double clipTop, double clipHeight) {
        return [=](Context& context) {
            context.clipToRect(Rect(0, clipTop, 120, clipHeight));
            card(30, 20, 80, 1, 6, "Rent")(context);
        };
    };
    struct Cut {
        double top;
        double height;
    };
    const Cut cuts[] = { { 0, 90 }, { 12, 90 }, { 14, 3 }, { 52, 38 }, { 21.5, 0.5 }, { 0, 120 } };
    // The first drawing makes the four masks, whatever cuts it.
    (void)draw(clipped(cuts[0].top, cuts[0].height));
    for (const auto& cut : cuts) {
        auto madeBefore = gfx::DrawingCounts::current().shadowMasksMade;
        auto drawn = draw(clipped(cut.top, cut.height));
        EXPECT_EQ(gfx::DrawingCounts::current().shadowMasksMade, madeBefore)
            << "a clip from " << cut.top << " " << cut.height << " high blurred a mask again";
        EXPECT_EQ(drawn, drawAfresh(clipped(cut.top, cut.height)))
            << "a clip from " << cut.top << " " << cut.height << " high";
    }
    // Nothing of the shadow shows through a clip beside it: no mask is made.
    auto madeBefore = gfx::DrawingCounts::current().shadowMasksMade;
    (void)draw([](Context& context) {
        context.clipToRect(Rect(150, 0, 10, 10));
        card(30, 60, 70, 1, 4, "Far")(context);
    });
    EXPECT_EQ(gfx::DrawingCounts::current().shadowMasksMade, madeBefore) << "a shadow nowhere in the clip was made";
}

// A frame that draws again only what changed clips to those pixels: what the clip lets through must come out
// as the whole picture has it, shadows whose blur reaches across the clip's edge included.
TEST(DrawingCache, AClipOnWholePixelsChangesNoPixelItLetsThrough)
{
    auto scene = [](Context& context) {
        card(30, 20, 80, 1, 6, "Rent")(context);
        card(12.5, 70.25, 120, 0.7, 3, "Groceries")(context);
    };
    const std::vector<std::vector<Rect>> clips = {
        { Rect(40, 52, 30, 4) }, // the card's shadow below it, cut close
        { Rect(20, 20, 8, 90) }, // left of the cards: shadow alone
        { Rect(0, 0, 160, 30), Rect(100, 60, 50, 50) }, // two parts, one through text and a ring
        { Rect(31, 21, 1, 1) }, // one point
    };
    for (double scale : { 1.0, 2.0 }) {
        auto whole = draw(scene, scale);
        for (const auto& rects : clips) {
            gfx::Region points;
            for (const Rect& rect : rects)
                points.add(rect);
            gfx::Region pixels = points.pixelsAt(scale, Rect(0, 0, 160 * scale, 120 * scale));
            auto clipped = draw(
                [&](Context& context) {
                    context.clipToPixels(pixels);
                    scene(context);
                },
                scale);
            for (const Rect& rect : pixels.rects()) {
                for (int y = int(rect.minY()); y < int(rect.maxY()); ++y) {
                    std::size_t row = std::size_t(y) * std::size_t(160 * scale) * 4;
                    for (int x = int(rect.minX()); x < int(rect.maxX()); ++x) {
                        std::size_t at = row + std::size_t(x) * 4;
                        ASSERT_EQ(std::memcmp(&clipped[at], &whole[at], 4), 0)
                            << "pixel " << x << "," << y << " at scale " << scale << " under a clip at "
                            << rects.front().x() << "," << rects.front().y();
                    }
                }
            }
        }
    }
}

// A group's shadow mask is kept and blurred again only around the part of the group's picture that changed: it
// must paint what a mask made afresh from the changed picture paints.
TEST(DrawingCache, AShadowMaskUpdatedWhereItsPictureChangedEqualsAFreshOne)
{
    const gfx::Shadow shadow { Color::black(), { 0, 2.5 }, 5, 0.5 };
    struct Change {
        const char* name;
        Rect area; // points of the picture
        std::function<void(Context&)> draw;
    };
    const Change changes[] = {
        { "a row in the middle", Rect(10, 40, 100, 20),
            [](Context& c) { c.fillRect(Rect(10, 40, 100, 20), Color::red()); } },
        { "at the left edge", Rect(0, 0, 6, 90), [](Context& c) { c.fillRect(Rect(0, 0, 6, 90), Color::white()); } },
        { "cleared at a corner", Rect(100, 70, 20, 20), [](Context& c) { c.clearRect(Rect(100, 70, 20, 20)); } },
        { "text of one line", Rect(12, 8, 90, 24),
            [](Context& c) { c.drawText("Changed", Rect(12, 8, 90, 24), textStyle()); } },
    };
    for (double scale : { 1.0, 2.0 }) {
        for (const auto& change : changes) {
            Bitmap picture(int(120 * scale), int(90 * scale), scale);
            {
                Context context(picture);
                context.fillPath(Path::roundedRect(Rect(5, 5, 110, 80), 8), Color::white());
            }
            gfx::ShadowMask kept(picture, shadow);
            {
                Context context(picture);
                context.clipToRect(change.area);
                change.draw(context);
            }
            gfx::Region changed = gfx::Region(change.area).pixelsAt(scale, Rect(0, 0, 120 * scale, 90 * scale));
            kept.update(picture, changed);
            gfx::ShadowMask fresh(picture, shadow);
            auto paint = [&](const gfx::ShadowMask& mask) {
                return [&](Context& context) {
                    mask.paintAtPixel(context, { 20 * scale, 15 * scale }, 1);
                    context.drawBitmapAtPixel(picture, { 20 * scale, 15 * scale });
                };
            };
            EXPECT_EQ(draw(paint(kept), scale), draw(paint(fresh), scale)) << change.name << " at scale " << scale;
        }
    }
}

TEST(DrawingCache, TextIsLaidOutOnceUntilItsTextFontOrWidthChanges)
{
    auto style = textStyle();
    auto metrics = gfx::measureText("Groceries and more", style, { 60, 1e6 });
    auto reusedBefore = gfx::detail::reusedLayoutCount();
    EXPECT_EQ(gfx::measureText("Groceries and more", style, { 60, 1e6 }), metrics);
    style.color = Color::red(); // colour does not move text
    EXPECT_EQ(gfx::measureText("Groceries and more", style, { 60, 1e6 }), metrics);
    EXPECT_EQ(gfx::detail::reusedLayoutCount(), reusedBefore + 2);

    // Another text, font, width or line limit is laid out again, and measures as a fresh thread measures it.
    auto wider = style, bigger = style, oneLine = style;
    bigger.font.size = 19;
    oneLine.maximumLines = 1;
    struct Case {
        const char* text;
        gfx::TextStyle style;
        gfx::Size box;
    };
    for (const auto& [text, caseStyle, box] :
        { Case { "Groceries and more!", style, { 60, 1e6 } }, Case { "Groceries and more", bigger, { 60, 1e6 } },
            Case { "Groceries and more", wider, { 90, 1e6 } }, Case { "Groceries and more", oneLine, { 60, 1e6 } } }) {
        reusedBefore = gfx::detail::reusedLayoutCount();
        auto measured = gfx::measureText(text, caseStyle, box);
        EXPECT_EQ(gfx::detail::reusedLayoutCount(), reusedBefore) << text;
        gfx::TextMetrics fresh;
        std::thread([&fresh, &text = text, &caseStyle = caseStyle, &box = box] {
            fresh = gfx::measureText(text, caseStyle, box);
        }).join();
        EXPECT_EQ(measured, fresh) << text;
    }
    EXPECT_NE(gfx::measureText("Groceries and more", oneLine, { 60, 1e6 }).lineCount, metrics.lineCount);

    // Drawing lays out as measuring does, in any colour, and draws what a fresh thread draws.
    auto text = [](Color color) {
        return [=](Context& context) {
            auto style = textStyle();
            style.color = color;
            context.drawText("Groceries and more", Rect(5, 5, 60, 60), style);
        };
    };
    EXPECT_EQ(draw(text(Color::red())), drawAfresh(text(Color::red())));
    reusedBefore = gfx::detail::reusedLayoutCount();
    EXPECT_EQ(draw(text(Color::blue())), drawAfresh(text(Color::blue())));
    EXPECT_EQ(draw(text(Color::red())), drawAfresh(text(Color::red())));
    EXPECT_EQ(gfx::detail::reusedLayoutCount(), reusedBefore + 2);
}

// A font is measured once per thread (lists measure their rows' fonts for every row they lay out), and what is
// kept is what a fresh measurement gives.
TEST(DrawingCache, FontMetricsAreMeasuredOnceAFont)
{
    gfx::FontDescription font { "Lato", gfx::FontWeight::Regular, 15.5, false };
    auto before = gfx::detail::measuredFontCount();
    auto first = gfx::fontMetrics(font);
    EXPECT_EQ(gfx::detail::measuredFontCount(), before + 1);
    for (int i = 0; i < 3; ++i) {
        auto again = gfx::fontMetrics(font);
        EXPECT_EQ(again.ascent, first.ascent);
        EXPECT_EQ(again.lineHeight, first.lineHeight);
    }
    EXPECT_EQ(gfx::detail::measuredFontCount(), before + 1);

    // Another size, weight or family is a font of its own, measured as a fresh thread measures it.
    for (const gfx::FontDescription& other :
        { font.withSize(31), gfx::FontDescription { "Lato", gfx::FontWeight::Heavy, 15.5, false },
            gfx::FontDescription { "Noto Sans", gfx::FontWeight::Regular, 15.5, false } }) {
        auto count = gfx::detail::measuredFontCount();
        auto metrics = gfx::fontMetrics(other);
        EXPECT_EQ(gfx::detail::measuredFontCount(), count + 1);
        gfx::FontMetrics fresh;
        std::thread([&] { fresh = gfx::fontMetrics(other); }).join();
        EXPECT_EQ(metrics.ascent, fresh.ascent);
        EXPECT_EQ(metrics.descent, fresh.descent);
        EXPECT_EQ(metrics.lineHeight, fresh.lineHeight);
    }
    EXPECT_NEAR(gfx::fontMetrics(font.withSize(31)).lineHeight, 2 * first.lineHeight, 0.5);
}
