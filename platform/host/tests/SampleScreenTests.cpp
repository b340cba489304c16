// A sample screen drawn headless through the driver: a gradient background, two rounded cards with
// shadows, text in three fonts (one shrunk to fit), a tinted template icon and a donut of four
// slices. Pixels at chosen points prove that each piece of the renderer did its part; the PNG in the
// snapshots folder is there to look at.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Text.h"
#include "platform/host/Driver.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace {

const ui::Color kGradientTop = ui::Color::fromRGBA8(46, 134, 222);
const ui::Color kGradientBottom = ui::Color::fromRGBA8(16, 172, 132);
const ui::Color kInk = ui::Color::fromRGBA8(34, 34, 34);
const ui::Color kIconTint = ui::Color::fromRGBA8(255, 149, 0);
const std::vector<ui::Color> kSliceColours = {
    ui::Color::fromRGBA8(231, 76, 60),
    ui::Color::fromRGBA8(52, 152, 219),
    ui::Color::fromRGBA8(241, 196, 15),
    ui::Color::fromRGBA8(155, 89, 182),
};
const std::vector<double> kSliceShares = { 0.4, 0.3, 0.2, 0.1 };
constexpr double kDonutHole = 0.55; // inner radius as a share of the outer one

class GradientView : public ui::View {
public:
    using ui::View::View;
    void draw(gfx::Context& context, const ui::Rect&) override
    {
        context.drawLinearGradient(
            gfx::Gradient::between(kGradientTop, kGradientBottom), { 0, 0 }, { 0, bounds().height() });
    }
};

// One line of text in a given font, shrunk down to a quarter of its size when it is too wide.
class ShrinkingText : public ui::View {
public:
    ShrinkingText(const ui::Rect& frame, std::string text, ui::Font font, ui::Color colour)
        : ui::View(frame)
        , text_(std::move(text))
    {
        style_.font = font.description();
        style_.color = colour;
        style_.minimumScaleFactor = 0.25;
        style_.truncation = gfx::Truncation::Tail;
    }
    std::string accessibilityLabel() const override { return text_; }
    void draw(gfx::Context& context, const ui::Rect&) override { context.drawText(text_, bounds(), style_); }

private:
    std::string text_;
    gfx::TextStyle style_;
};

class IconView : public ui::View {
public:
    IconView(const ui::Rect& frame, std::shared_ptr<ui::Image> image)
        : ui::View(frame)
        , image_(std::move(image))
    {
    }
    void draw(gfx::Context& context, const ui::Rect&) override
    {
        if (image_)
            image_->draw(context, bounds(), tintColor());
    }

private:
    std::shared_ptr<ui::Image> image_;
};

// Slices clockwise from twelve o'clock, with a hole in the middle.
class DonutView : public ui::View {
public:
    using ui::View::View;
    void draw(gfx::Context& context, const ui::Rect&) override
    {
        ui::Point centre = bounds().center();
        double outer = std::min(bounds().width(), bounds().height()) / 2;
        double inner = outer * kDonutHole;
        double angle = -std::numbers::pi / 2;
        for (std::size_t i = 0; i < kSliceShares.size(); ++i) {
            double end = angle + kSliceShares[i] * 2 * std::numbers::pi;
            gfx::Path slice;
            slice.addArc(centre, outer, angle, end, gfx::ArcDirection::Clockwise);
            slice.addArc(centre, inner, end, angle, gfx::ArcDirection::CounterClockwise);
            slice.close();
            context.fillPath(slice, kSliceColours[i]);
            angle = end;
        }
    }
};

std::shared_ptr<ui::View> makeCard(const ui::Rect& frame)
{
    auto card = std::make_shared<ui::View>(frame);
    card->setBackgroundColor(ui::Color::white());
    card->layer().setCornerRadius(16);
    card->layer().setShadowOpacity(0.5);
    card->layer().setShadowRadius(8);
    card->layer().setShadowOffset({ 0, 6 });
    return card;
}

struct SampleScreen {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::View> summary;
    std::shared_ptr<ui::View> chart;
    std::shared_ptr<ShrinkingText> title;
    std::shared_ptr<ShrinkingText> amount;
    std::shared_ptr<ShrinkingText> note;
    std::shared_ptr<IconView> icon;
    std::shared_ptr<DonutView> donut;
};

SampleScreen buildSampleScreen()
{
    SampleScreen screen;
    screen.root = std::make_shared<GradientView>();
    screen.summary = makeCard({ 16, 40, 343, 150 });
    screen.title = std::make_shared<ShrinkingText>(
        ui::Rect(20, 14, 240, 40), "Balance", ui::Font::named("Avenir-Heavy", 30), kInk);
    screen.amount = std::make_shared<ShrinkingText>(
        ui::Rect(20, 60, 200, 36), "$1,234,567,890.12 in savings", ui::Font::named("Avenir-Book", 28), kInk);
    screen.note = std::make_shared<ShrinkingText>(ui::Rect(20, 108, 250, 24), "Updated today at noon",
        ui::Font::named("HelveticaNeue-Light", 15), ui::Color::gray());
    screen.icon = std::make_shared<IconView>(ui::Rect(279, 16, 48, 48), ui::Image::named("report_tab"));
    screen.icon->setTintColor(kIconTint);
    for (auto view : std::vector<std::shared_ptr<ui::View>> { screen.title, screen.amount, screen.note, screen.icon })
        screen.summary->addSubview(view);

    screen.chart = makeCard({ 16, 220, 343, 260 });
    screen.donut = std::make_shared<DonutView>(ui::Rect(71, 30, 200, 200));
    screen.chart->addSubview(screen.donut);

    screen.root->addSubview(screen.summary);
    screen.root->addSubview(screen.chart);
    return screen;
}

// The area a view covers on the screen, in points.
ui::Rect onScreen(const ui::View& view)
{
    return view.convertRect(view.bounds(), nullptr);
}

double distance(ui::Color a, ui::Color b)
{
    return std::max({ std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a) });
}

ui::Color mix(ui::Color a, ui::Color b, double t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1 };
}

double brightness(ui::Color c)
{
    return (c.r + c.g + c.b) / 3;
}

bool isInk(ui::Color c)
{
    return brightness(c) < 0.45;
}

// The pixel rows and columns of `area` (points) whose pixels pass `test`, as a bounding box in
// points; empty when no pixel passes.
template <typename Test>
ui::Rect boxOf(const gfx::Bitmap& bitmap, const ui::Rect& area, Test test, int* count = nullptr)
{
    double scale = bitmap.scale();
    int left = int(area.minX() * scale), right = int(area.maxX() * scale);
    int top = int(area.minY() * scale), bottom = int(area.maxY() * scale);
    int minX = right, maxX = -1, minY = bottom, maxY = -1, found = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (!test(bitmap.pixel(x, y)))
                continue;
            ++found;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (count)
        *count = found;
    if (found == 0)
        return {};
    return ui::Rect(minX / scale, minY / scale, (maxX + 1 - minX) / scale, (maxY + 1 - minY) / scale);
}

class SampleScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = buildSampleScreen();
        driver.showInWindow(screen.root);
        picture = std::make_unique<gfx::Bitmap>(driver.render());
    }

    ui::Color at(double x, double y) const { return picture->colorAt({ x, y }); }

    host::Driver driver { "iPhone 6", 2 };
    SampleScreen screen;
    std::unique_ptr<gfx::Bitmap> picture;
};

} // namespace

TEST_F(SampleScreenTest, SnapshotMatchesTheRendering)
{
    std::filesystem::path written;
    auto status = driver.snapshot("sample-screen.png", &written);
    ASSERT_TRUE(status) << status.message();
    auto saved = gfx::Bitmap::loadPNG(written, 2);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->pixelWidth(), picture->pixelWidth());
    ASSERT_EQ(saved->pixelHeight(), picture->pixelHeight());
    for (ui::Point point : { ui::Point { 4, 10 }, onScreen(*screen.donut).center(), ui::Point { 100, 200 } })
        EXPECT_EQ(saved->colorAt(point), picture->colorAt(point)) << point.x << "," << point.y;
}

TEST_F(SampleScreenTest, GradientRunsFromTopToBottom)
{
    double height = picture->size().height;
    for (double y : { 10.0, 205.0, 600.0, 660.0 }) {
        ui::Color expected = mix(kGradientTop, kGradientBottom, y / height);
        EXPECT_LT(distance(at(4, y), expected), 0.03)
            << "y " << y << ": " << at(4, y).hexString() << " expected " << expected.hexString();
    }
}

TEST_F(SampleScreenTest, CardsAreRoundedAndCastShadows)
{
    ui::Rect card = onScreen(*screen.summary);
    EXPECT_EQ(at(card.midX(), card.maxY() - 4).hexString(), "#FFFFFF") << "inside the card";
    EXPECT_EQ(at(card.minX() + 8, card.minY() + 8).hexString(), "#FFFFFF") << "inside the rounded corner";
    // The very corner lies outside a 16-point radius: the background shows there.
    EXPECT_GT(distance(at(card.minX() + 1, card.minY() + 1), ui::Color::white()), 0.2) << "corner not rounded";
    EXPECT_GT(distance(at(card.maxX() - 1, card.maxY() - 1), ui::Color::white()), 0.2) << "corner not rounded";

    // The shadow falls below the card (offset down) and darkens the gradient there, fading with distance.
    double belowY = card.maxY() + 6;
    ui::Color plain = mix(kGradientTop, kGradientBottom, belowY / picture->size().height);
    double underCard = brightness(at(card.midX(), belowY));
    double farBelow = brightness(at(card.midX(), card.maxY() + 25));
    EXPECT_LT(underCard, brightness(plain) - 0.08) << "no shadow under the card";
    EXPECT_LT(underCard, farBelow) << "the shadow does not fade";
    // Offset downwards: hardly any shadow shows above the card.
    EXPECT_GT(brightness(at(card.midX(), card.minY() - 6)), underCard + 0.05);
}

TEST_F(SampleScreenTest, TextIsDrawnInItsBoxAndShrinksToFit)
{
    for (const auto& text : { screen.title, screen.amount, screen.note }) {
        ui::Rect box = onScreen(*text);
        int inkPixels = 0;
        // Look a little beyond the box (the boxes stand 6 points apart) for ink that spills out.
        ui::Rect ink = boxOf(
            *picture, box.insetBy(-4, -4), [](ui::Color c) { return brightness(c) < 0.75; }, &inkPixels);
        EXPECT_GT(inkPixels, 40) << text->accessibilityLabel() << " is not drawn";
        EXPECT_TRUE(box.insetBy(-1, -1).contains(ink))
            << text->accessibilityLabel() << " leaves its box: ink at " << ink.x() << "," << ink.y() << " "
            << ink.width() << "x" << ink.height();
    }

    // The long amount keeps all of its text by shrinking to about half its size: its ink spans most of
    // the box's width, and from the top of "$" to the bottom of "g" it is far shorter than the 28 points
    // such a line takes at full size.
    ui::Rect amountBox = onScreen(*screen.amount);
    ui::Rect amountInk = boxOf(*picture, amountBox, isInk);
    EXPECT_GT(amountInk.width(), amountBox.width() * 0.9);
    EXPECT_LT(amountInk.height(), 20);
    // The title fits at its size: a 30-point heavy capital stands over 18 points tall.
    ui::Rect titleInk = boxOf(*picture, onScreen(*screen.title), isInk);
    EXPECT_GT(titleInk.height(), 18);
}

TEST_F(SampleScreenTest, TemplateIconIsPaintedInItsTint)
{
    ui::Rect icon = onScreen(*screen.icon);
    int tinted = 0;
    int dark = 0;
    boxOf(
        *picture, icon, [](ui::Color c) { return distance(c, kIconTint) < 0.08; }, &tinted);
    boxOf(
        *picture, icon, [](ui::Color c) { return brightness(c) < 0.3; }, &dark);
    EXPECT_GT(tinted, 200) << "the glyph is not painted in the tint colour";
    EXPECT_EQ(dark, 0) << "a template image shows only its tint";
}

TEST_F(SampleScreenTest, DonutShowsFourSlicesAroundAHole)
{
    ui::Rect donut = onScreen(*screen.donut);
    ui::Point centre = donut.center();
    double outer = donut.width() / 2;
    double ring = outer * (1 + kDonutHole) / 2; // halfway through the ring

    double start = 0;
    for (std::size_t i = 0; i < kSliceShares.size(); ++i) {
        double middle = (start + kSliceShares[i] / 2) * 2 * std::numbers::pi; // clockwise from twelve o'clock
        start += kSliceShares[i];
        ui::Point point { centre.x + ring * std::sin(middle), centre.y - ring * std::cos(middle) };
        ui::Color shown = at(point.x, point.y);
        EXPECT_LT(distance(shown, kSliceColours[i]), 0.02)
            << "slice " << i << " at " << point.x << "," << point.y << " shows " << shown.hexString();
    }
    EXPECT_EQ(at(centre.x, centre.y).hexString(), "#FFFFFF") << "the hole shows the card";
    EXPECT_EQ(at(centre.x + outer + 4, centre.y).hexString(), "#FFFFFF") << "nothing outside the ring";
}
