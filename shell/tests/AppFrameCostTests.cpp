// What the app's frames cost on the phone, painted as its window paints them (ui::FramePainter)
// with real animations, read from the drawing counters: History flinging under the tab bar, and a
// History row's editor opening and closing over it. Every frame must still equal a whole redraw.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/gfx/DrawingCounts.h"
#include "platform/gfx/PixelPool.h"
#include "platform/host/Driver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/FramePainter.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "entry/screens/forms/EditIncomeExpenseView.h"
#include "history/screens/HistoryViewController.h"
#include "interface/SyncIndicatorView.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

namespace {

// What painting some frames cost.
struct Cost {
    std::uint64_t picturesMade = 0;
    std::uint64_t shadowMasksMade = 0;
    std::uint64_t shadowMasksUpdated = 0;
    std::uint64_t pixelsDrawn = 0; // frame pixels drawn (ui::DrawCounts), not those moved
    std::uint64_t rectangles = 0; // of the frames' damage, as the window is given it
    int frames = 0;
};

// The app on the phone with History showing more rows than fit, its frames painted from here.
class AppFrameCost : public ShellLaunchTest {
protected:
    void SetUp() override
    {
        ShellLaunchTest::SetUp();
        // What the frames draw must not depend on how fast the machine is: History's loads (the
        // first, and the one when a screen over it closes) are always quick answers, with no
        // loader shown for a slow one.
        HistoryViewController::setQuickAnswerWaitForTesting(std::chrono::seconds(10));
        launch("iPhone 6");
        waitForBackgroundWork();
        auto account = AccountManager().getDefaultAccount();
        ASSERT_TRUE(account);
        const char* categories[] = { "Apparel", "Groceries", "Insurance", "Medical", "Other", "Coffee", "Breakfast",
            "Lunch", "Fuel", "Mobile Bill" };
        for (int row = 0; row < 60; ++row) {
            ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(*base::Decimal::fromString(std::to_string(3 + row)),
                categories[row % 10], base::Clock::now(), "None", "", nullptr, account));
        }
        ASSERT_TRUE(StoreContext::get()->save().isOk());
        driver->advance(1);
        auto& tabs = *root().tabBarController();
        ASSERT_TRUE(driver->tapView(tabs.tabBar().itemView(1)->sharedView()).isOk());
        history = std::dynamic_pointer_cast<HistoryViewController>(tabs.viewControllers()[1]);
        ASSERT_TRUE(history);
        // History loads on a queue of its own. The wait leaves the clock alone: the frames measured
        // start at the same time after the launch however long the load took, so an endless
        // animation (the parked sync banner's spinner) is at the same turn in each run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((history->isLoading() || history->listOnShow().size() < 60)
            && std::chrono::steady_clock::now() < deadline) {
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(history->listOnShow().size(), 60u);
        driver->advance(1);
        ui::Animator::setInstant(false);
        auto whole = driver->render();
        painter = std::make_unique<ui::FramePainter>(whole.pixelWidth(), whole.pixelHeight(), whole.scale());
        painter->paint();
    }

    void TearDown() override
    {
        ShellLaunchTest::TearDown();
        HistoryViewController::setQuickAnswerWaitForTesting(std::nullopt);
    }

    // Whether a frame painted is checked against a whole redraw (which costs more than the frame).
    enum class Check { AgainstWholeRedraw, No };

    // Paints a frame of what changed, checks it against a whole redraw and returns the pixels it
    // drew or moved; `cost` gains what painting it made.
    ui::Region paintFrame(const std::string& step, Cost& cost, Check check = Check::AgainstWholeRedraw)
    {
        auto pictures = ui::DrawCounts::current().picturesMade;
        auto pixels = ui::DrawCounts::current().pixelsDrawn;
        auto masks = gfx::DrawingCounts::current();
        ui::Region painted = painter->paint();
        cost.picturesMade += ui::DrawCounts::current().picturesMade - pictures;
        cost.pixelsDrawn += ui::DrawCounts::current().pixelsDrawn - pixels;
        cost.rectangles += painted.rects().size();
        cost.shadowMasksMade += gfx::DrawingCounts::current().shadowMasksMade - masks.shadowMasksMade;
        cost.shadowMasksUpdated += gfx::DrawingCounts::current().shadowMasksUpdated - masks.shadowMasksUpdated;
        ++cost.frames;
        if (check == Check::No)
            return painted;
        auto whole = driver->render();
        auto difference = host::Driver::firstDifferingPixel(painter->frame(), whole);
        EXPECT_EQ(difference, "") << step;
        if (!difference.empty() && !wroteDifference_) {
            // One pair of pictures per test, to look at what went wrong.
            wroteDifference_ = true;
            auto folder = base::testing::snapshotFolder();
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            (void)painter->frame().writePNG(folder / (name + "-drawn.png"));
            (void)whole.writePNG(folder / (name + "-whole.png"));
        }
        return painted;
    }

    // Paints a frame every 1/60 s until the animations have ended and a frame draws nothing (the
    // app's timers keep its run loop from ever being idle); returns what that cost.
    Cost playUntilSettled(const std::string& what, Check check = Check::AgainstWholeRedraw)
    {
        Cost cost;
        bool drew = true;
        while (
            cost.frames < 240 && (drew || ui::Animator::needsFrames(false) || ui::Animator::hasPendingCompletions())) {
            driver->advance(ui::RunLoop::kFrameInterval);
            drew = !paintFrame(what + ", frame " + std::to_string(cost.frames), cost, check).isEmpty();
        }
        EXPECT_LT(cost.frames, 240) << what << " never settled";
        return cost;
    }

    std::shared_ptr<EditIncomeExpenseView> openEditor()
    {
        auto& table = *history->tableView();
        auto cells = table.visibleCells();
        EXPECT_GT(cells.size(), 2u);
        if (cells.size() <= 2)
            return nullptr;
        // A row well inside the list, clear of its edges.
        EXPECT_TRUE(driver->tapView(cells[cells.size() / 2]).isOk());
        for (const auto& view : root().view()->window()->subviews()) {
            if (auto editor = std::dynamic_pointer_cast<EditIncomeExpenseView>(view))
                return editor;
        }
        ADD_FAILURE() << "no editor opened";
        return nullptr;
    }

    std::shared_ptr<HistoryViewController> history;
    std::unique_ptr<ui::FramePainter> painter;
    bool wroteDifference_ = false;
};

} // namespace

// A fling through History blurred a row's shadow again in nearly every frame (the mask was kept
// by the area the frame's clip cut out of it), and drew the tab bar over the list in every frame
// (its fill was not known to be opaque).
TEST_F(AppFrameCost, AFlingInHistoryBlursNoShadowAfterItsFirstFrameAndNeverDrawsTheTabBar)
{
    auto& bar = root().tabBarController()->tabBar();
    double scale = painter->frame().scale();
    ui::Rect barPixels
        = ui::Region(bar.convertRect(bar.bounds(), nullptr)).pixelsAt(scale, painter->pixelBounds()).bounds();
    auto& table = *history->tableView();
    ui::Rect list = table.convertRect(table.bounds(), nullptr);
    // The list reaches down under the tab bar: the finger moves over the part that shows.
    double barTop = bar.convertRect(bar.bounds(), nullptr).minY();
    ASSERT_GT(barTop - list.minY(), 200);

    driver->drag({ list.midX(), barTop - 40 }, { list.midX(), list.minY() + 40 }, 0.12, 6);
    double startOffset = table.contentOffset().y;
    Cost first;
    ui::Region painted = paintFrame("the drag", first);
    EXPECT_FALSE(painted.intersects(barPixels)) << "the frame after the drag drew the tab bar";
    Cost after;
    for (int frame = 1; frame <= 20; ++frame) {
        driver->advance(ui::RunLoop::kFrameInterval);
        painted = paintFrame("the fling, frame " + std::to_string(frame), after);
        EXPECT_FALSE(painted.intersects(barPixels)) << "frame " << frame << " of the fling drew the tab bar";
    }
    EXPECT_GT(table.contentOffset().y - startOffset, 300) << "the fling carried the list on";
    // The frame as painted in parts, to look at.
    ASSERT_TRUE(painter->frame().writePNG(base::testing::snapshotFolder() / "app-frames-history-fling.png").isOk());
    EXPECT_EQ(after.shadowMasksMade, 0u) << "rows' shadows blurred again after the fling's first frame";
    EXPECT_EQ(after.picturesMade, 0u);
}

// A row's editor zoomed in through a picture of its panel, made a second picture of its form (and
// blurred the form's shadow again) when the zoom ended, and made the panel's, the form's and the
// bottom bar's pictures again to zoom out on Escape, though nothing in them had changed.
TEST_F(AppFrameCost, AnEditorOpenedAndClosedMakesEachPictureOnce)
{
    for (int round = 1; round <= 2; ++round) {
        auto editor = openEditor();
        ASSERT_TRUE(editor);
        Cost opening = playUntilSettled("round " + std::to_string(round) + ", the editor opening");
        if (round == 1) {
            ASSERT_TRUE(
                painter->frame().writePNG(base::testing::snapshotFolder() / "app-frames-editor-open.png").isOk());
        }
        driver->pressKey(ui::Key::Escape);
        EXPECT_TRUE(editor->isClosing()) << "Escape closes the editor";
        Cost closing = playUntilSettled("round " + std::to_string(round) + ", the editor closing");
        EXPECT_FALSE(editor->window()) << "the editor left once closed";
        std::string what = "round " + std::to_string(round) + ": ";
        // Three views go through pictures of their own: the panel that zooms, the form whose shadow
        // follows its rows, and the bottom bar that fades.
        EXPECT_EQ(opening.picturesMade, 3u) << what << "pictures made while the editor opened";
        EXPECT_EQ(closing.picturesMade, 0u) << what << "pictures made again while it closed";
        // The form's shadow is blurred once, with its picture; the shadows of shapes blurred in
        // the first round are kept.
        if (round == 2) {
            EXPECT_EQ(opening.shadowMasksMade, 1u) << what << "shadows blurred while the editor opened";
        }
        EXPECT_EQ(closing.shadowMasksMade + closing.shadowMasksUpdated, 0u)
            << what << "shadows blurred while it closed";
    }
}

// A screen's pictures and the masks of their shadows went back to the system when it closed, and
// each opening faulted their pages in again (some six hundred page faults per opening of a row's
// editor). Opened and closed ten times, a screen takes new picture memory only the first time.
TEST_F(AppFrameCost, AScreenOpenedAndClosedTenTimesTakesNewPictureMemoryOnlyTheFirstTime)
{
    struct Case {
        const char* name;
        std::function<bool()> open; // false when nothing opened
    };
    const Case cases[] = {
        { "a History row's editor", [&] { return openEditor() != nullptr; } },
        { "the Add screen",
            [&] {
                driver->pressShortcut(U'n');
                return root().presentedViewController() != nullptr;
            } },
    };
    for (const auto& c : cases) {
        std::uint64_t madeAfterTheFirstRound = 0;
        for (int round = 1; round <= 10; ++round) {
            std::string what = std::string(c.name) + ", round " + std::to_string(round);
            const auto before = gfx::PixelPool::counts();
            ASSERT_TRUE(c.open()) << what;
            playUntilSettled(what + ", opening", Check::No);
            driver->pressKey(ui::Key::Escape);
            playUntilSettled(what + ", closing", Check::No);
            ASSERT_FALSE(root().presentedViewController()) << what << ": Escape closed it";
            const auto after = gfx::PixelPool::counts();
            EXPECT_GE(after.blocksMade + after.blocksReused, before.blocksMade + before.blocksReused + 3)
                << what << ": its pictures take the pool's memory";
            if (round > 1)
                madeAfterTheFirstRound += after.blocksMade - before.blocksMade;
        }
        EXPECT_EQ(madeAfterTheFirstRound, 0u) << c.name << ": blocks of picture memory made after the first round";
    }
}

// A screen that slides in stops being drawn from its picture at the end of the slide. Every view
// in it is then drawn where it now is: an opaque one (an account card) must not keep the pixels
// the frame before left there, a few points off.
TEST_F(AppFrameCost, AScreenPushedAndPoppedTwiceEqualsAWholeRedrawInEveryFrame)
{
    auto& tabs = *root().tabBarController();
    ASSERT_TRUE(driver->tapView(tabs.tabBar().itemView(0)->sharedView()).isOk());
    playUntilSettled("Home");
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(driver->tapId("dashboard.accounts").isOk());
        playUntilSettled("round " + std::to_string(round) + ", Accounts pushed");
        ASSERT_TRUE(driver->find("Opening Date")) << "the Accounts screen shows";
        ASSERT_TRUE(driver->tap("Back").isOk());
        playUntilSettled("round " + std::to_string(round) + ", back to Home");
    }
}

// What a screen's opening and closing over History draws, in frame pixels and in the rectangles
// of the frames' damage that the window is given, is held to what the last release (9506ff1) drew
// for the same frames, measured as this test does: a change that makes the frames draw more, or
// split their damage into more rectangles, shows here however fast the machine is. The Add screen
// drew some 300,000 pixels more: the focus ring, placed where the screen would stand before it
// had slid in, drew the list below over History and the ring over it. Every frame still equals a
// whole redraw. The counts are the same however loaded the machine is: every frame comes from the
// driver's clock, which no wait of the fixture moves, and History answers its loads before the
// frame (see SetUp). They used to move by ten rectangles with the turn the parked sync banner's
// spinner had reached, and by one with a History loader shown for a slow load.
TEST_F(AppFrameCost, AScreenOpenedAndClosedDrawsNoMorePixelsAndRectanglesThanItChanges)
{
    struct Case {
        const char* name;
        std::function<bool()> open; // false when nothing opened
        std::uint64_t releasePixels; // opening and closing, phone pixels, as the last release drew them
        std::uint64_t releaseRectangles;
        // Room above the release's pixels. The editor's panel zooms through its picture, which
        // now reaches a pixel past its edges on each side so that each frame equals a whole
        // redraw: some 2,000 pixels a frame.
        double room;
    };
    const Case cases[] = {
        { "a History row's editor", [&] { return openEditor() != nullptr; }, 7'553'251, 156, 1.01 },
        { "the Add screen",
            [&] {
                driver->pressShortcut(U'n');
                return root().presentedViewController() != nullptr;
            },
            5'020'172, 67, 1.002 },
    };
    for (const auto& c : cases) {
        // Once first: what is made once per program (pictures, shadows, the Add screen's table)
        // is not what is measured.
        ASSERT_TRUE(c.open()) << c.name;
        playUntilSettled(std::string(c.name) + ", first opening", Check::No);
        driver->pressKey(ui::Key::Escape);
        playUntilSettled(std::string(c.name) + ", first closing", Check::No);
        ASSERT_FALSE(root().presentedViewController()) << c.name << ": Escape closed it";

        ASSERT_TRUE(c.open()) << c.name;
        Cost opening = playUntilSettled(std::string(c.name) + ", opening");
        driver->pressKey(ui::Key::Escape);
        Cost closing = playUntilSettled(std::string(c.name) + ", closing");
        std::uint64_t pixels = opening.pixelsDrawn + closing.pixelsDrawn;
        std::uint64_t rectangles = opening.rectangles + closing.rectangles;
        EXPECT_LE(double(pixels), double(c.releasePixels) * c.room) << c.name << ": pixels drawn opening and closing";
        EXPECT_LE(rectangles, c.releaseRectangles) << c.name << ": damage rectangles opening and closing";
    }
}

// The sync banner's spinner turned for ever while the banner waited above the window, and its
// turning square reached a few pixels into the window: nearly every frame of every animation drew
// that strip again, and the frames went on after everything else had come to rest. Parked, the
// banner draws nothing; shown, it drops in and goes, and then the frames stop again.
TEST_F(AppFrameCost, TheParkedSyncBannerDrawsNothingAndStopsTurningWhenItHasGone)
{
    const auto& banner = delegate->syncLoaderView();
    ASSERT_TRUE(banner);
    auto parkedFrames = [&](const std::string& when) {
        Cost cost;
        for (int frame = 1; frame <= 10; ++frame) {
            driver->advance(ui::RunLoop::kFrameInterval);
            ui::Region painted = paintFrame(when + ", frame " + std::to_string(frame), cost);
            EXPECT_TRUE(painted.isEmpty())
                << when << ": frame " << frame << " drew " << painted.bounds().width() << " x "
                << painted.bounds().height() << " at " << painted.bounds().x() << ", " << painted.bounds().y();
        }
        EXPECT_FALSE(banner->spinner().isAnimating()) << when;
        EXPECT_FALSE(ui::Animator::needsFrames(true)) << when << ": something still asks for frames";
        EXPECT_EQ(cost.pixelsDrawn, 0u) << when;
    };
    parkedFrames("parked since the start");

    delegate->showSyncLoader("Syncing");
    Cost shown = playUntilSettled("the banner shown");
    EXPECT_GT(shown.pixelsDrawn, 0u) << "the banner came down and went back";
    EXPECT_EQ(banner->frame().y(), -SyncIndicatorView::kHeight) << "parked again";
    parkedFrames("parked again after it showed");
}
