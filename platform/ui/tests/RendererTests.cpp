#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/DrawingCounts.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"

#include "UiTestSupport.h"

namespace renderertests {

using namespace ui;
using namespace ui::testing;

namespace {

    std::string describe(Color c)
    {
        auto n = [](double v) { return std::to_string(int(std::lround(v * 255))); };
        return n(c.r) + "," + n(c.g) + "," + n(c.b) + "," + n(c.a);
    }

    // True when the two colours are within a few steps of 255 (anti-aliasing, rounding).
    bool near(Color a, Color b, double tolerance = 4 / 255.0)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
            && std::abs(a.a - b.a) <= tolerance;
    }

    struct Probe {
        const char* name;
        Point point;
        Color expected;
    };

    void expectPixels(const gfx::Bitmap& bitmap, std::initializer_list<Probe> probes)
    {
        for (const auto& probe : probes) {
            Color seen = bitmap.colorAt(probe.point);
            EXPECT_TRUE(near(seen, probe.expected))
                << probe.name << " at " << probe.point.x << "," << probe.point.y << ": saw " << describe(seen)
                << ", wanted " << describe(probe.expected);
        }
    }

    gfx::Bitmap render(View& root, double scale = 1)
    {
        auto bitmap = gfx::Bitmap::withPointSize(root.bounds().size, scale);
        gfx::Context context(bitmap);
        Renderer::drawView(root, context);
        return bitmap;
    }

    const Color kClear = Color::clear();

} // namespace

TEST(Renderer, BackgroundCornerRadiusAndBorder)
{
    for (double scale : { 1.0, 2.0 }) {
        View root(Rect(0, 0, 100, 100));
        auto card = std::make_shared<View>(Rect(10, 10, 80, 80));
        card->setBackgroundColor(Color::red());
        card->layer().setCornerRadius(20);
        card->layer().setBorderWidth(4);
        card->layer().setBorderColor(Color::blue());
        root.addSubview(card);
        auto bitmap = render(root, scale);
        expectPixels(bitmap,
            {
                { "outside", { 5, 5 }, kClear },
                { "cut-off corner", { 12, 12 }, kClear },
                { "left border", { 11.5, 50 }, Color::blue() },
                { "inside", { 50, 50 }, Color::red() },
                { "just inside the border", { 16, 50 }, Color::red() },
            });

        // Only the chosen corners are rounded.
        card->layer().setMaskedCorners(CornerMask::MinXMinY);
        bitmap = render(root, scale);
        expectPixels(bitmap,
            {
                { "rounded top left", { 12, 12 }, kClear },
                { "square bottom right", { 87, 87 }, Color::blue() },
                { "square top right inside border", { 84, 16 }, Color::red() },
            });
    }
}

TEST(Renderer, AlphaFadesTheViewAndItsSubviewsAsOneGroup)
{
    View root(Rect(0, 0, 100, 100));
    root.setBackgroundColor(Color::white());
    auto group = std::make_shared<View>(Rect(0, 0, 100, 100));
    group->setAlpha(0.5);
    auto red = std::make_shared<View>(Rect(10, 10, 50, 50));
    red->setBackgroundColor(Color::red());
    auto green = std::make_shared<View>(Rect(30, 30, 50, 50));
    green->setBackgroundColor(Color::green());
    root.addSubview(group);
    group->addSubview(red);
    group->addSubview(green);
    auto bitmap = render(root);
    Color halfGreen { 0.5, 1, 0.5, 1 }, halfRed { 1, 0.5, 0.5, 1 };
    expectPixels(bitmap,
        {
            { "red alone", { 15, 15 }, halfRed },
            // Where they overlap, only the green shows through, faded once; drawn one by one the
            // red would tint it.
            { "overlap", { 40, 40 }, halfGreen },
            { "green alone", { 75, 75 }, halfGreen },
            { "outside", { 95, 5 }, Color::white() },
        });

    // A single faded view with no subviews.
    red->removeFromSuperview();
    green->removeFromSuperview();
    group->setBackgroundColor(Color::black());
    bitmap = render(root);
    expectPixels(bitmap, { { "faded black over white", { 50, 50 }, Color { 0.5, 0.5, 0.5, 1 } } });
}

TEST(Renderer, ClippingHiddenAndInvisibleViews)
{
    View root(Rect(0, 0, 100, 100));
    auto parent = std::make_shared<View>(Rect(0, 0, 50, 50));
    auto spill = std::make_shared<View>(Rect(25, 25, 50, 50));
    spill->setBackgroundColor(Color::blue());
    auto hidden = std::make_shared<View>(Rect(60, 0, 40, 40));
    hidden->setBackgroundColor(Color::red());
    hidden->setHidden(true);
    auto invisible = std::make_shared<View>(Rect(0, 60, 40, 40));
    invisible->setBackgroundColor(Color::red());
    invisible->setAlpha(0.005);
    root.addSubview(parent);
    parent->addSubview(spill);
    root.addSubview(hidden);
    root.addSubview(invisible);

    auto bitmap = render(root);
    expectPixels(bitmap,
        {
            { "spill inside parent", { 40, 40 }, Color::blue() },
            { "spill outside parent", { 60, 60 }, Color::blue() },
            { "hidden", { 80, 20 }, kClear },
            { "invisible", { 20, 80 }, kClear },
        });
    parent->setClipsToBounds(true);
    bitmap = render(root);
    expectPixels(bitmap,
        {
            { "spill inside parent", { 40, 40 }, Color::blue() },
            { "spill clipped away", { 60, 60 }, kClear },
        });
    // Rounded clipping follows the corner radius.
    parent->layer().setCornerRadius(10);
    spill->setFrame(Rect(0, 0, 50, 50));
    bitmap = render(root);
    expectPixels(
        bitmap, { { "rounded clip corner", { 1, 1 }, kClear }, { "rounded clip middle", { 25, 25 }, Color::blue() } });
}

TEST(Renderer, ShadowsFollowTheShapeOrThePath)
{
    View root(Rect(0, 0, 120, 120));
    auto card = std::make_shared<View>(Rect(20, 20, 60, 60));
    card->setBackgroundColor(Color::white());
    card->layer().setShadowColor(Color::black());
    card->layer().setShadowOpacity(1);
    card->layer().setShadowOffset({ 0, 10 });
    card->layer().setShadowRadius(1);
    root.addSubview(card);
    auto bitmap = render(root);
    expectPixels(bitmap,
        {
            { "card", { 50, 50 }, Color::white() },
            { "shadow below the card", { 50, 85 }, Color::black() },
            { "no shadow above", { 50, 15 }, kClear },
            { "far away", { 110, 110 }, kClear },
        });

    // A shadow path moves the shadow to where the path says.
    card->layer().setShadowPath(gfx::Path::rect(Rect(40, 0, 30, 60)));
    bitmap = render(root);
    expectPixels(bitmap,
        {
            { "under the path, right of the card", { 85, 50 }, Color::black() },
            { "below the card, left of the path", { 30, 85 }, kClear },
        });

    // A view with no background casts the shadow of what it draws: here its subview.
    View root2(Rect(0, 0, 120, 120));
    auto holder = std::make_shared<View>(Rect(20, 20, 60, 60));
    holder->layer().setShadowOpacity(1);
    holder->layer().setShadowOffset({ 10, 0 });
    holder->layer().setShadowRadius(0.5);
    auto dot = std::make_shared<View>(Rect(0, 0, 20, 20));
    dot->setBackgroundColor(Color::red());
    root2.addSubview(holder);
    holder->addSubview(dot);
    bitmap = render(root2);
    expectPixels(bitmap,
        {
            { "the dot", { 25, 25 }, Color::red() },
            { "its shadow to the right", { 45, 30 }, Color::black() },
            { "no shadow of the empty holder", { 70, 70 }, kClear },
        });
}

// A redraw of a part of a panel with a soft shadow (a key pressed on a keypad) shows none of the
// panel's shadow, which is clipped away under the panel: it paints none of it. Through every clip,
// what the clip lets through is what the whole picture has there.
TEST(Renderer, AShadowIsPaintedOnlyWhereItCanShowThroughTheClip)
{
    View root(Rect(0, 0, 200, 160));
    auto panel = std::make_shared<View>(Rect(20, 20, 160, 110));
    panel->setBackgroundColor(Color::white());
    panel->layer().setCornerRadius(12);
    panel->layer().setShadowColor(Color::black());
    panel->layer().setShadowOpacity(0.3);
    panel->layer().setShadowOffset({ 0, 2.5 });
    panel->layer().setShadowRadius(5);
    auto key = std::make_shared<View>(Rect(10, 10, 60, 30));
    key->setBackgroundColor(Color::blue());
    panel->addSubview(key);
    root.addSubview(panel);
    const double scale = 2;
    gfx::Bitmap whole = render(root, scale);

    struct Clip {
        const char* name;
        Rect area; // points of the root
        bool shadowShows;
    };
    const Clip clips[] = {
        { "a key inside the panel", Rect(30, 30, 60, 30), false },
        { "inside the panel, next to its rounded corner", Rect(25, 25, 20, 20), false },
        { "the panel's whole inside but its corners", Rect(32, 22, 136, 106), false },
        { "across the panel's bottom edge", Rect(60, 120, 40, 20), true },
        { "beside the panel, in its shadow", Rect(4, 60, 18, 20), true },
    };
    for (const auto& clip : clips) {
        gfx::Region pixels = gfx::Region(clip.area).pixelsAt(scale, Rect(0, 0, 200 * scale, 160 * scale));
        auto bitmap = gfx::Bitmap::withPointSize(root.bounds().size, scale);
        auto paintedBefore = gfx::DrawingCounts::current().shapeShadowsPainted;
        {
            gfx::Context context(bitmap);
            context.clipToPixels(pixels);
            Renderer::drawView(root, context);
        }
        EXPECT_EQ(gfx::DrawingCounts::current().shapeShadowsPainted > paintedBefore, clip.shadowShows) << clip.name;
        for (const Rect& rect : pixels.rects()) {
            for (int y = int(rect.minY()); y < int(rect.maxY()); ++y) {
                for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
                    ASSERT_EQ(bitmap.row(y)[x], whole.row(y)[x]) << clip.name << ": pixel " << x << "," << y;
            }
        }
    }
}

TEST(Renderer, TransformsMasksAndScrolledBounds)
{
    View root(Rect(0, 0, 100, 100));
    auto bar = std::make_shared<View>(Rect(20, 45, 60, 10)); // a horizontal bar through the middle
    bar->setBackgroundColor(Color::green());
    bar->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2)); // now vertical
    root.addSubview(bar);
    auto bitmap = render(root);
    expectPixels(bitmap,
        {
            { "vertical part", { 50, 25 }, Color::green() },
            { "where the bar was", { 25, 50 }, kClear },
        });

    bar->setTransform({});
    bar->layer().setMask(gfx::Path::rect(Rect(0, 0, 30, 10))); // only the left half shows
    bitmap = render(root);
    expectPixels(bitmap, { { "masked in", { 30, 50 }, Color::green() }, { "masked out", { 70, 50 }, kClear } });

    // The bounds origin scrolls the subviews.
    View root2(Rect(0, 0, 100, 100));
    auto scroller = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto row = std::make_shared<View>(Rect(0, 50, 100, 10));
    row->setBackgroundColor(Color::blue());
    root2.addSubview(scroller);
    scroller->addSubview(row);
    scroller->setBounds(Rect(0, 40, 100, 100));
    bitmap = render(root2);
    expectPixels(bitmap, { { "row moved up", { 50, 15 }, Color::blue() }, { "old place", { 50, 55 }, kClear } });
}

namespace {

    // A view that paints its own content: a filled circle.
    class DotView : public View {
    public:
        using View::View;
        void draw(gfx::Context& context, const Rect&) override
        {
            context.fillPath(gfx::Path::oval(bounds().insetBy(5, 5)), Color::red());
        }
    };

} // namespace

TEST(Renderer, WindowsOnTheScreenInLevelOrderWithAnimationsShowing)
{
    auto window = showWindow(Rect(0, 0, 100, 100));
    window->setBackgroundColor(Color::white());
    auto dot = std::make_shared<DotView>(Rect(0, 0, 40, 40));
    dot->setBackgroundColor(Color::blue());
    window->addSubview(dot);
    auto overlay = std::make_shared<Window>(Rect(50, 50, 50, 50));
    overlay->setWindowLevel(kWindowLevelAlert);
    overlay->setBackgroundColor(Color::black());
    overlay->setHidden(false);

    Animator::setInstant(false);
    Animator::animateWithDuration(1, 0, AnimationOptions::CurveLinear, [&] { dot->setCenter({ 70, 20 }); });
    advance(0.5); // half way: centre x 45
    auto bitmap = gfx::Bitmap::withPointSize({ 100, 100 }, 2);
    {
        gfx::Context context(bitmap);
        Renderer::drawScreen(context);
    }
    Animator::setInstant(true);
    expectPixels(bitmap,
        {
            { "dot's own drawing", { 45, 20 }, Color::red() },
            { "dot's background corner", { 27, 2 }, Color::blue() },
            { "where the dot began", { 10, 20 }, Color::white() },
            { "overlay window above", { 75, 75 }, Color::black() },
        });
    EXPECT_FALSE(window->needsRedraw());
    EXPECT_TRUE(bitmap.writePNG(base::testing::snapshotFolder() / "ui-renderer-screen.png").isOk());
}

// Scrolled content was drawn outside its scroll view: a grid scrolled in a popup covered the
// popup's title, a chart scrolled over the control above it.
TEST(Renderer, ScrollViewsClipTheirContentUnlessToldOtherwise)
{
    View root(Rect(0, 0, 100, 100));
    auto title = std::make_shared<View>(Rect(0, 0, 100, 30)); // what sits above the scrolling area
    title->setBackgroundColor(Color::green());
    root.addSubview(title);
    auto scroller = std::make_shared<ScrollView>(Rect(0, 30, 100, 40));
    scroller->setContentSize({ 100, 200 });
    root.addSubview(scroller);
    auto cell = std::make_shared<View>(Rect(0, 0, 100, 200));
    cell->setBackgroundColor(Color::blue());
    scroller->addSubview(cell);
    scroller->setContentOffset({ 0, 60 });

    auto bitmap = render(root);
    expectPixels(bitmap,
        {
            { "title above", { 50, 15 }, Color::green() },
            { "content inside", { 50, 50 }, Color::blue() },
            { "below the box", { 50, 85 }, kClear },
        });

    scroller->setClipsToBounds(false); // told otherwise: the content runs past the edges
    bitmap = render(root);
    expectPixels(bitmap, { { "below the box, unclipped", { 50, 85 }, Color::blue() } });
}

} // namespace renderertests
