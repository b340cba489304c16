// What a change damages: the part of the screen the next frame draws again.
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Animator.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/Label.h"

#include "UiTestSupport.h"

namespace damagetrackertests {

using namespace ui;
using namespace ui::testing;

namespace {

    std::string describe(const Rect& r)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g %gx%g", r.x(), r.y(), r.width(), r.height());
        return text;
    }

    std::string describe(const std::vector<Rect>& rects)
    {
        std::string text;
        for (const Rect& rect : rects)
            text += (text.empty() ? "" : "; ") + describe(rect);
        return text.empty() ? "nothing" : text;
    }

    // Whether `region` covers exactly the points of `expected`, however it joined them (give or
    // take the rounding of turned coordinates).
    ::testing::AssertionResult coversExactly(const Region& region, const std::vector<Rect>& expected)
    {
        constexpr double kRounding = 1e-9;
        Region wanted;
        for (const Rect& rect : expected)
            wanted.add(rect.insetBy(-kRounding, -kRounding));
        Region grown;
        for (const Rect& rect : region.rects())
            grown.add(rect.insetBy(-kRounding, -kRounding));
        bool same = true;
        for (const Rect& rect : expected)
            same = same && grown.contains(rect);
        for (const Rect& rect : region.rects())
            same = same && wanted.contains(rect);
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "damaged " << describe(region.rects()) << ", expected " << describe(expected);
    }

    // A window of 320 × 480 at the screen's top left with, in screen coordinates:
    // `box` 10,10 200x200 holding `inner` 30,30 50x50 and `overhang` 190,190 50x50, which reaches
    // past the box; `card` 250,300 60x60 with a shadow; `clip` 0,400 100x50, clipping its `wide`
    // subview 0,400 300x50.
    struct Scene {
        std::shared_ptr<Window> window = showWindow();
        std::shared_ptr<View> box = std::make_shared<View>(Rect(10, 10, 200, 200));
        std::shared_ptr<View> inner = std::make_shared<View>(Rect(20, 20, 50, 50));
        std::shared_ptr<View> overhang = std::make_shared<View>(Rect(180, 180, 50, 50));
        std::shared_ptr<View> card = std::make_shared<View>(Rect(250, 300, 60, 60));
        std::shared_ptr<View> clip = std::make_shared<View>(Rect(0, 400, 100, 50));
        std::shared_ptr<View> wide = std::make_shared<View>(Rect(0, 0, 300, 50));

        Scene()
        {
            window->addSubview(box);
            box->addSubview(inner);
            box->addSubview(overhang);
            card->setBackgroundColor(Color::white());
            card->layer().setShadowOpacity(0.5);
            card->layer().setShadowRadius(2);
            card->layer().setShadowOffset({ 0, 3 });
            window->addSubview(card);
            clip->setClipsToBounds(true);
            clip->addSubview(wide);
            window->addSubview(clip);
            // As the run loop does before each frame.
            window->layoutIfNeeded();
        }
    };

    // The card's shadow reaches 3 radii of blur, its offset and 4 more points past it.
    constexpr double kCardReach = 2 * 3 + 3 + 4;

} // namespace

TEST(DamageTracker, TheFirstFrameAndNothingChanged)
{
    installCleanSlate();
    Scene scene;
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Screen::main().bounds() })) << "the first frame";
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), {})) << "then nothing changed";
    scene.box->setNeedsLayout();
    scene.box->layoutIfNeeded();
    scene.inner->setFrame(scene.inner->frame());
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Rect(10, 10, 200, 200) }))
        << "a layout pass redraws the view";
}

TEST(DamageTracker, EachChangeDamagesWhatItChanges)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        { "a view asked to redraw: its own area", [](Scene& s) { s.inner->setNeedsDisplay(); },
            { Rect(30, 30, 50, 50) } },
        { "its superview asked to redraw: not the subviews past it", [](Scene& s) { s.box->setNeedsDisplay(); },
            { Rect(10, 10, 200, 200) } },
        { "a move: where it was and where it is", [](Scene& s) { s.inner->setFrame(Rect(100, 20, 50, 50)); },
            { Rect(30, 30, 50, 50), Rect(110, 30, 50, 50) } },
        { "a superview's move moves its subviews' areas",
            [](Scene& s) { s.box->setCenter(s.box->center().offsetBy(0, 5)); },
            { Rect(10, 10, 200, 205), Rect(190, 190, 50, 55) } },
        { "a new size", [](Scene& s) { s.inner->setBounds(Rect(0, 0, 60, 50)); }, { Rect(25, 30, 60, 50) } },
        { "a turn: the box of the turned area",
            [](Scene& s) { s.inner->setTransform(AffineTransform::makeRotation(std::numbers::pi / 4)); },
            { Rect(30, 30, 50, 50),
                Rect(55 - 25 * std::numbers::sqrt2, 55 - 25 * std::numbers::sqrt2, 50 * std::numbers::sqrt2,
                    50 * std::numbers::sqrt2) } },
        // What a subtree drew is kept as one box.
        { "hidden: it and its subviews", [](Scene& s) { s.box->setHidden(true); }, { Rect(10, 10, 230, 230) } },
        { "fully transparent: it and its subviews", [](Scene& s) { s.box->setAlpha(0); }, { Rect(10, 10, 230, 230) } },
        { "an alpha reaches the subviews", [](Scene& s) { s.box->setAlpha(0.5); },
            { Rect(10, 10, 200, 200), Rect(190, 190, 50, 50) } },
        { "removed: its area", [](Scene& s) { s.overhang->removeFromSuperview(); }, { Rect(190, 190, 50, 50) } },
        { "added: its area alone", [](Scene& s) { s.box->addSubview(std::make_shared<View>(Rect(100, 100, 10, 10))); },
            { Rect(110, 110, 10, 10) } },
        { "moved to another superview: where it was and where it is", [](Scene& s) { s.card->addSubview(s.inner); },
            { Rect(30, 30, 50, 50), Rect(250 + 20, 300 + 20, 50, 50) } },
        { "brought in front of its siblings: its area and its subviews'",
            [](Scene& s) { s.window->bringSubviewToFront(s.box.get()); },
            { Rect(10, 10, 200, 200), Rect(190, 190, 50, 50) } },
        { "clipping turned on reaches the subviews", [](Scene& s) { s.box->setClipsToBounds(true); },
            { Rect(10, 10, 200, 200), Rect(190, 190, 50, 50) } },
        { "rounded corners that clip reach the subviews", [](Scene& s) { s.box->layer().setCornerRadius(8); },
            { Rect(10, 10, 200, 200), Rect(190, 190, 50, 50) } },
        { "a shadow: the view and the shadow's reach", [](Scene& s) { s.card->setBackgroundColor(Color::black()); },
            { Rect(250, 300, 60, 60).insetBy(-kCardReach, -kCardReach) } },
        { "a clipping superview cuts the area", [](Scene& s) { s.wide->setNeedsDisplay(); },
            { Rect(0, 400, 100, 50) } },
        { "outside the window's bounds: nothing",
            [](Scene& s) { s.window->addSubview(std::make_shared<View>(Rect(400, 0, 10, 10))); }, {} },
        { "a change of style: the whole screen",
            [](Scene&) { Screen::main().setUserInterfaceStyle(UserInterfaceStyle::Dark); },
            { Screen::main().bounds() } },
        { "its window hidden: all it drew", [](Scene& s) { s.window->setHidden(true); },
            { Rect(0, 0, 250 + 60 + kCardReach, 480) } },
        { "the same value set again: nothing", [](Scene& s) { s.card->layer().setCornerRadius(0); }, {} },
    };
    // After a frame that looked at every view, and after one that changed nothing and so kept
    // every view as it was placed.
    for (int idleFrames : { 0, 1 }) {
        for (const auto& c : cases) {
            installCleanSlate();
            Screen::main().reset();
            Scene scene;
            for (int frame = 0; frame <= idleFrames; ++frame)
                (void)DamageTracker::collect();
            c.change(scene);
            EXPECT_TRUE(coversExactly(DamageTracker::collect(), c.expected))
                << c.name << ", after " << idleFrames << " idle frames";
        }
    }
}

// The walk looked at every view of the window each frame, a few hundred for a key on a keypad.
// It looks only at what changed and the views above it; the others keep their places, and their
// order of drawing follows a view added before them.
TEST(DamageTracker, AFrameLooksOnlyAtTheViewsThatChangedAndThoseAboveThem)
{
    installCleanSlate();
    Scene scene;
    (void)DamageTracker::collect();
    const std::vector<View*> views = { scene.window.get(), scene.box.get(), scene.inner.get(), scene.overhang.get(),
        scene.card.get(), scene.clip.get(), scene.wide.get() };
    auto orders = [&] {
        std::string text;
        for (View* view : views) {
            auto order = DamageTracker::orderOf(*view);
            text += order ? std::to_string(order->first) + "-" + std::to_string(order->last) + " " : "none ";
        }
        return text;
    };
    const std::string allLookedAt = orders();
    ASSERT_EQ(allLookedAt, "1-7 2-4 3-3 4-4 5-5 6-7 7-7 ");

    auto& counts = DrawCounts::current();
    auto visited = counts.viewsVisitedForDamage;
    auto kept = counts.viewsKeptForDamage;
    scene.inner->setNeedsDisplay();
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Rect(30, 30, 50, 50) }));
    EXPECT_EQ(counts.viewsVisitedForDamage - visited, 3u) << "the window, the box and the view that changed";
    EXPECT_EQ(counts.viewsKeptForDamage - kept, 4u) << "the box's other subview, the card, the clip and its subview";
    EXPECT_EQ(orders(), allLookedAt) << "the same order of drawing";

    scene.box->addSubview(std::make_shared<View>(Rect(100, 100, 10, 10)));
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Rect(110, 110, 10, 10) }));
    EXPECT_EQ(orders(), "1-8 2-5 3-3 4-4 6-6 7-8 8-8 ") << "the views after the new one come one later";

    visited = counts.viewsVisitedForDamage;
    scene.wide->setNeedsDisplay();
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Rect(0, 400, 100, 50) })) << "a change in a kept subtree";
    EXPECT_EQ(counts.viewsVisitedForDamage - visited, 3u) << "the window, the clip and its subview";
}

TEST(DamageTracker, AnimationsDamageEachFrameWhereTheViewIsShown)
{
    installCleanSlate();
    Animator::setInstant(false);
    Scene scene;
    (void)DamageTracker::collect();
    Animator::animateWithDuration(0.1, [&] { scene.inner->setCenter(scene.inner->center().offsetBy(10, 0)); });
    // The model is at its end at once, but the frame shows the presentation: nothing moved yet.
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Rect(30, 30, 50, 50) })) << "the start";
    double shownX = scene.inner->presentation().center.x;
    advance(0.05);
    double movedBy = scene.inner->presentation().center.x - shownX;
    ASSERT_GT(movedBy, 0);
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Rect(30, 30, 50 + movedBy, 50) })) << "half way";
    advance(0.1);
    EXPECT_TRUE(coversExactly(DamageTracker::collect(), { Rect(30 + movedBy, 30, 50 + 10 - movedBy, 50) }))
        << "the end";
    Animator::setInstant(true);
}

TEST(DamageTracker, ALabelsTextTallerThanItsBoundsIsPartOfItsArea)
{
    installCleanSlate();
    auto window = showWindow();
    auto label = std::make_shared<Label>(Rect(10, 100, 200, 4));
    label->setFont(Font::systemFontOfSize(20));
    label->setText("Tall text");
    window->addSubview(label);
    (void)DamageTracker::collect();
    label->setText("Other text");
    Region damaged = DamageTracker::collect();
    // The line, about 27 points tall, is centred on the 4 points of the bounds as far as it fits
    // and runs past them below.
    Rect bounds = damaged.bounds();
    EXPECT_LE(bounds.minY(), 100);
    EXPECT_GE(bounds.maxY(), 100 + 20);
    EXPECT_TRUE(damaged.contains(Rect(10, 100, 200, 4)));
    EXPECT_LE(bounds.height(), 40) << "no more than the text";
}

} // namespace damagetrackertests

namespace damagetrackertests {

// A view is left out of a partial frame only where a plain opaque view drawn after it hides it.
TEST(DamageTracker, AViewIsOutsideWhereAnOpaqueViewDrawnAfterItHidesIt)
{
    struct Case {
        const char* name;
        std::function<void(View& cover)> setUp;
        Rect area; // screen coordinates
        bool outside;
        bool coverOutside = false; // the cover is hidden by the view drawn after it
    };
    const std::vector<Case> cases = {
        { "under an opaque cover", [](View&) {}, Rect(40, 40, 20, 20), true },
        { "part of the area beside the cover", [](View& cover) { cover.setFrame(Rect(0, 0, 60, 200)); },
            Rect(40, 40, 200, 20), false },
        { "the cover fades", [](View& cover) { cover.setAlpha(0.5); }, Rect(40, 40, 20, 20), false },
        { "the cover's colour lets light through",
            [](View& cover) { cover.setBackgroundColor(Color::white().withAlpha(0.5)); }, Rect(40, 40, 20, 20), false },
        { "the cover has round corners", [](View& cover) { cover.layer().setCornerRadius(8); }, Rect(40, 40, 20, 20),
            false },
        { "the cover is turned", [](View& cover) { cover.setTransform(AffineTransform::makeRotation(0.1)); },
            Rect(40, 40, 20, 20), false },
        { "the cover is drawn before it", [](View& cover) { cover.superview()->sendSubviewToBack(&cover); },
            Rect(40, 40, 20, 20), false, true },
    };
    for (const auto& c : cases) {
        installCleanSlate();
        auto window = showWindow();
        auto below = std::make_shared<View>(Rect(20, 20, 100, 100));
        below->setBackgroundColor(Color::black());
        auto cover = std::make_shared<View>(Rect(0, 0, 200, 200));
        cover->setBackgroundColor(Color::white());
        window->addSubview(below);
        window->addSubview(cover);
        c.setUp(*cover);
        window->layoutIfNeeded();
        (void)DamageTracker::collect();
        EXPECT_EQ(DamageTracker::isOutside(*below, Region(c.area), 2), c.outside) << c.name;
        EXPECT_EQ(DamageTracker::isOutside(*cover, Region(c.area), 2), c.coverOutside) << c.name << ": the cover";
    }
}

} // namespace damagetrackertests
