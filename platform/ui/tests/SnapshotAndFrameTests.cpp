// Pictures of single views (for floating copies of dragged rows) and per-frame callbacks.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"

#include "UiTestSupport.h"

namespace snapshotandframetests {

using namespace ui;
using namespace ui::testing;

namespace {

    std::string rgb(gfx::Color color)
    {
        auto channel = [](double value) { return std::to_string(int(value * 255 + 0.5)); };
        return channel(color.r) + "," + channel(color.g) + "," + channel(color.b) + "," + channel(color.a);
    }

} // namespace

// The picture holds the view and its subviews at the view's size, whatever its place on screen,
// at the scale asked; the snapshot view shows it where the view is.
TEST(Snapshot, PicturesAViewWithItsSubviewsAtItsOwnSize)
{
    auto window = showWindow();
    auto row = std::make_shared<View>(Rect(20, 200, 100, 40));
    row->setBackgroundColor(Color::fromRGBA8(255, 0, 0));
    row->setAlpha(0.999); // drawn as a group, like any view
    auto badge = std::make_shared<View>(Rect(80, 10, 20, 20));
    badge->setBackgroundColor(Color::fromRGBA8(0, 0, 255));
    row->addSubview(badge);
    window->addSubview(row);

    const struct {
        double scale;
        int width;
        int height;
    } cases[] = { { 1, 100, 40 }, { 2, 200, 80 }, { 3, 300, 120 } };
    for (const auto& c : cases) {
        auto image = Renderer::imageOfView(*row, c.scale);
        ASSERT_TRUE(image) << c.scale;
        ASSERT_TRUE(image->bitmap()) << c.scale;
        const auto& bitmap = *image->bitmap();
        EXPECT_EQ(bitmap.pixelWidth(), c.width) << c.scale;
        EXPECT_EQ(bitmap.pixelHeight(), c.height) << c.scale;
        EXPECT_EQ(image->size(), (Size { 100, 40 })) << c.scale;
        EXPECT_EQ(rgb(bitmap.colorAt({ 5, 5 })), "255,0,0,255") << c.scale;
        EXPECT_EQ(rgb(bitmap.colorAt({ 90, 20 })), "0,0,255,255") << c.scale;
        EXPECT_EQ(rgb(bitmap.colorAt({ 90, 35 })), "255,0,0,255") << c.scale;
    }
    auto snapshot = Renderer::snapshotView(*row);
    EXPECT_EQ(snapshot->frame(), row->frame());
    EXPECT_EQ(snapshot->superview(), nullptr);
    ASSERT_TRUE(snapshot->image());
    EXPECT_EQ(snapshot->image()->size(), (Size { 100, 40 }));
    EXPECT_FALSE(Renderer::imageOfView(*std::make_shared<View>(Rect(0, 0, 0, 10))));
}

// A link is called once a frame while it runs, not while paused, never after invalidate (even
// from inside its own call), and does not keep a test's pump busy.
TEST(DisplayLink, CallsOnceAFrameUntilInvalidated)
{
    int calls = 0;
    base::Date last;
    auto link = DisplayLink::create([&](DisplayLink& self) {
        ++calls;
        last = self.timestamp();
    });
    advance(0.5);
    EXPECT_EQ(calls, 0) << "not before it is added";

    link->addToRunLoop();
    EXPECT_TRUE(RunLoop::main().isIdle());
    ASSERT_TRUE(RunLoop::main().nextDeadline());
    EXPECT_NEAR(
        RunLoop::main().nextDeadline()->timeIntervalSinceDate(base::Clock::now()), DisplayLink::duration(), 1e-6);
    for (int frame = 0; frame < 30; ++frame)
        advance(DisplayLink::duration());
    EXPECT_EQ(calls, 30);
    EXPECT_EQ(last, base::Clock::now());

    advance(1); // a late turn calls once, not for every frame it missed
    EXPECT_EQ(calls, 31);

    link->setPaused(true);
    EXPECT_FALSE(RunLoop::main().nextDeadline());
    advance(0.5);
    EXPECT_EQ(calls, 31);
    link->setPaused(false);
    advance(DisplayLink::duration());
    EXPECT_EQ(calls, 32);

    link->invalidate();
    EXPECT_FALSE(link->isValid());
    advance(0.5);
    EXPECT_EQ(calls, 32);
    EXPECT_FALSE(RunLoop::main().nextDeadline());

    // A link that ends itself from its call, holding the only reference to itself: the run loop
    // keeps it alive until then.
    int selfEnding = 0;
    DisplayLink::create([&](DisplayLink& self) {
        if (++selfEnding == 3)
            self.invalidate();
    })->addToRunLoop();
    for (int frame = 0; frame < 10; ++frame)
        advance(DisplayLink::duration());
    EXPECT_EQ(selfEnding, 3);
}

// The use it is for: while a finger holds a dragged row near the bottom edge, the list scrolls by
// a rate each frame until the end of its content.
TEST(DisplayLink, DrivesAnAutoScrollToTheEndOfTheContent)
{
    auto window = showWindow();
    auto list = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    list->setContentSize({ 320, 1000 });
    window->addSubview(list);
    double rate = 0.5;
    auto link = DisplayLink::create([&](DisplayLink&) {
        double limit = list->contentSize().height - list->bounds().height();
        double y = std::min(limit, list->contentOffset().y + rate * 10);
        list->setContentOffset({ 0, y });
    });
    link->addToRunLoop();
    for (int frame = 0; frame < 10; ++frame)
        advance(DisplayLink::duration());
    EXPECT_EQ(list->contentOffset().y, 50);
    for (int frame = 0; frame < 200; ++frame)
        advance(DisplayLink::duration());
    EXPECT_EQ(list->contentOffset().y, 520);
    link->invalidate();
}

} // namespace snapshotandframetests
