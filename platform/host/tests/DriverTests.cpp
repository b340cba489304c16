#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/host/Driver.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

// A control that counts the taps that reach it.
struct TapCounter {
    std::shared_ptr<ui::Control> control;
    int taps = 0;

    TapCounter(const ui::Rect& frame, std::string label)
        : control(std::make_shared<ui::Control>(frame))
    {
        control->setAccessibilityLabel(std::move(label));
        control->setBackgroundColor(ui::Color::blue());
        control->addAction([this](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    }
};

// A view that takes the keyboard and records what reaches it, as text.
class KeyboardSink : public ui::View {
public:
    using ui::View::View;
    std::string log;

    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override { log += "[" + text + "]"; }
    void deleteBackward() override { log += "<del>"; }
    bool keyDown(const ui::KeyEvent& event) override
    {
        if (event.key == ui::Key::Return) {
            log += "<return>";
            return true;
        }
        if (event.key == ui::Key::Character && event.control) {
            log += "<ctrl-" + std::string(1, char(event.character)) + ">";
            return true;
        }
        return ui::View::keyDown(event);
    }
};

// A view that records the wheel scrolling that reaches it.
class WheelSink : public ui::View {
public:
    using ui::View::View;
    std::vector<ui::Point> deltas;

    bool scrollWheel(double dx, double dy) override
    {
        deltas.push_back({ dx, dy });
        return true;
    }
};

// A view that records its touches as "began x,y; moved x,y; ended x,y" in its own coordinates.
class TouchRecorder : public ui::View {
public:
    using ui::View::View;
    std::string log;

    void touchesBegan(const ui::TouchSet& touches) override { record("began", touches); }
    void touchesMoved(const ui::TouchSet& touches) override { record("moved", touches); }
    void touchesEnded(const ui::TouchSet& touches) override { record("ended", touches); }
    void touchesCancelled(const ui::TouchSet& touches) override { record("cancelled", touches); }

private:
    void record(const char* phase, const ui::TouchSet& touches)
    {
        auto point = touches.front()->locationInView(this);
        if (!log.empty())
            log += "; ";
        log += std::string(phase) + " " + std::to_string(int(point.x)) + "," + std::to_string(int(point.y));
    }
};

std::shared_ptr<ui::View> makeRoot()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::white());
    return root;
}

} // namespace

TEST(Driver, TapsFindViewsByLabelIdentifierAndTag)
{
    host::Driver driver;
    auto root = makeRoot();
    TapCounter save({ 20, 100, 120, 44 }, "Save");
    TapCounter cancel({ 200, 100, 120, 44 }, "Cancel");
    save.control->setAccessibilityIdentifier("saveButton");
    cancel.control->setTag(7);
    root->addSubview(save.control);
    root->addSubview(cancel.control);
    driver.showInWindow(root);

    auto status = driver.tap("Save");
    ASSERT_TRUE(status) << status.message();
    status = driver.tapId("saveButton");
    ASSERT_TRUE(status) << status.message();
    status = driver.tapTag(7);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(save.taps, 2);
    EXPECT_EQ(cancel.taps, 1);
    EXPECT_EQ(driver.find("Cancel"), cancel.control);
    EXPECT_EQ(driver.findId("saveButton"), save.control);
    EXPECT_EQ(driver.findTag(7), cancel.control);
}

TEST(Driver, ActionsOnViewsThatCannotBeTappedFailClearly)
{
    host::Driver driver;
    auto root = makeRoot();
    TapCounter hidden({ 20, 100, 120, 44 }, "Hidden");
    hidden.control->setHidden(true);
    TapCounter faded({ 20, 160, 120, 44 }, "Faded");
    faded.control->setAlpha(0);
    TapCounter covered({ 20, 220, 120, 44 }, "Covered");
    auto cover = std::make_shared<ui::View>(ui::Rect(0, 200, 375, 100));
    cover->setAccessibilityLabel("Cover");
    TapCounter offscreen({ 500, 100, 120, 44 }, "Offscreen");
    auto hiddenParent = std::make_shared<ui::View>(ui::Rect(0, 400, 375, 100));
    hiddenParent->setHidden(true);
    TapCounter inHiddenParent({ 20, 10, 120, 44 }, "Inside hidden");
    hiddenParent->addSubview(inHiddenParent.control);
    for (auto view : std::vector<std::shared_ptr<ui::View>> {
             hidden.control, faded.control, covered.control, cover, offscreen.control, hiddenParent })
        root->addSubview(view);
    driver.showInWindow(root);

    struct Case {
        std::string label;
        std::string message;
    };
    const Case cases[] = {
        { "Missing", "No view \"Missing\" on the screen" },
        { "Hidden", "The view \"Hidden\" is not shown" },
        { "Faded", "The view \"Faded\" is not shown" },
        { "Offscreen", "The view \"Offscreen\" is not shown" },
        { "Inside hidden", "The view \"Inside hidden\" is not shown" },
        { "Covered", "The view \"Covered\" does not take touches at its centre (View \"Cover\" does)" },
    };
    for (const auto& c : cases) {
        auto status = driver.tap(c.label);
        EXPECT_FALSE(status) << c.label;
        EXPECT_EQ(status.message(), c.message) << c.label;
    }
    EXPECT_EQ(driver.tapId("nothing").message(), "No view #nothing on the screen");
    EXPECT_EQ(driver.tapTag(99).message(), "No view with tag 99 on the screen");
    EXPECT_EQ(driver.tapView(nullptr).message(), "No view (none) on the screen");
    hidden.control->setAccessibilityIdentifier("hiddenButton");
    EXPECT_EQ(driver.longPressView(hidden.control).message(), "The view Control #hiddenButton is not shown");
    EXPECT_FALSE(driver.longPress("Hidden"));
    EXPECT_FALSE(driver.swipe("Missing", ui::SwipeDirection::Left));
    EXPECT_FALSE(driver.swipeView(covered.control, ui::SwipeDirection::Left));
    EXPECT_FALSE(driver.dragView(offscreen.control, 10, 0));
    EXPECT_FALSE(driver.scroll("Faded", 0, 10));
    EXPECT_FALSE(driver.scrollView(nullptr, 0, 10));
    EXPECT_EQ(hidden.taps + faded.taps + covered.taps + offscreen.taps + inHiddenParent.taps, 0);
}

TEST(Driver, PrefersTheFrontmostShownMatch)
{
    host::Driver driver;
    auto root = makeRoot();
    TapCounter back({ 20, 100, 120, 44 }, "OK");
    TapCounter hiddenFront({ 20, 200, 120, 44 }, "OK");
    hiddenFront.control->setHidden(true);
    root->addSubview(back.control);
    root->addSubview(hiddenFront.control);
    driver.showInWindow(root);

    // An alert window above the main one has its own "OK".
    auto alert = std::make_shared<ui::Window>(ui::Rect(40, 300, 295, 150));
    alert->setWindowLevel(ui::kWindowLevelAlert);
    TapCounter alertOk({ 10, 10, 100, 44 }, "OK");
    alert->addSubview(alertOk.control);
    alert->makeKeyAndVisible();
    driver.pumpUntilIdle();

    auto status = driver.tap("OK");
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(alertOk.taps, 1);

    alert->setHidden(true);
    driver.pumpUntilIdle();
    status = driver.tap("OK");
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(back.taps, 1);
    EXPECT_EQ(hiddenFront.taps, 0);
}

TEST(Driver, DragsDeliverTouchesAlongThePath)
{
    host::Driver driver;
    auto root = makeRoot();
    auto recorder = std::make_shared<TouchRecorder>(ui::Rect(50, 100, 200, 200));
    root->addSubview(recorder);
    driver.showInWindow(root);

    driver.drag({ 60, 110 }, { 160, 210 }, 0.2, 2);
    EXPECT_EQ(recorder->log, "began 10,10; moved 60,60; moved 110,110; ended 110,110");

    // The touch stays with the view it began on, even when the finger leaves it.
    recorder->log.clear();
    driver.drag({ 60, 110 }, { 10, 400 }, 0.1, 1);
    EXPECT_EQ(recorder->log, "began 10,10; moved -40,300; ended -40,300");

    // From a view's centre by an offset.
    recorder->log.clear();
    auto status = driver.dragView(recorder, 30, -20);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(recorder->log.substr(0, 13), "began 100,100");
    EXPECT_EQ(recorder->log.substr(recorder->log.size() - 12), "ended 130,80");
}

TEST(Driver, GesturesSeeTimeAndMovement)
{
    host::Driver driver;
    auto root = makeRoot();
    auto target = std::make_shared<ui::View>(ui::Rect(50, 100, 200, 200));
    target->setAccessibilityLabel("Target");
    std::vector<std::string> seen;
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizerState::Began)
            seen.push_back("long press");
    });
    auto swipeLeft
        = std::make_shared<ui::SwipeGestureRecognizer>([&](ui::GestureRecognizer&) { seen.push_back("swipe"); });
    swipeLeft->setDirection(ui::SwipeDirection::Left);
    target->addGestureRecognizer(longPress);
    target->addGestureRecognizer(swipeLeft);
    root->addSubview(target);
    driver.showInWindow(root);

    auto status = driver.longPress("Target", 0.2);
    ASSERT_TRUE(status) << status.message();
    EXPECT_TRUE(seen.empty()) << "a press shorter than the minimum duration is no long press";

    auto before = base::Clock::now();
    status = driver.longPress("Target", 1.0);
    ASSERT_TRUE(status) << status.message();
    EXPECT_DOUBLE_EQ(base::Clock::now().timeIntervalSinceDate(before), 1.0);

    status = driver.swipe("Target", ui::SwipeDirection::Right);
    ASSERT_TRUE(status) << status.message();
    status = driver.swipe("Target", ui::SwipeDirection::Left);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(seen, (std::vector<std::string> { "long press", "swipe" }));
}

TEST(Driver, TapsAreDecidedBeforeTheNextAction)
{
    host::Driver driver;
    auto root = makeRoot();
    auto target = std::make_shared<ui::View>(ui::Rect(50, 100, 200, 200));
    target->setAccessibilityLabel("Target");
    std::vector<std::string> seen;
    auto doubleTap
        = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { seen.push_back("double"); });
    doubleTap->setNumberOfTapsRequired(2);
    auto singleTap
        = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { seen.push_back("single"); });
    singleTap->requireGestureRecognizerToFail(doubleTap);
    target->addGestureRecognizer(doubleTap);
    target->addGestureRecognizer(singleTap);
    root->addSubview(target);
    driver.showInWindow(root);

    // Each tap waits out the double tap, so both count as single taps.
    auto before = base::Clock::now();
    for (int i = 0; i < 2; ++i) {
        auto status = driver.tap("Target");
        ASSERT_TRUE(status) << status.message();
        EXPECT_EQ(seen.size(), std::size_t(i + 1)) << "tap " << i << " had no effect yet";
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "single", "single" }));
    double waited = base::Clock::now().timeIntervalSinceDate(before);
    EXPECT_GE(waited, 2 * ui::TapGestureRecognizer::kMaximumTapInterval - 1e-6); // clock rounding
    EXPECT_LT(waited, 2 * ui::TapGestureRecognizer::kMaximumTapInterval + 0.1);

    // Without such a recognizer a tap takes no time at all.
    target->removeGestureRecognizer(doubleTap.get());
    target->removeGestureRecognizer(singleTap.get());
    before = base::Clock::now();
    auto status = driver.tap("Target");
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(base::Clock::now(), before);
}

TEST(Driver, KeyboardAndTextReachTheFirstResponder)
{
    host::Driver driver;
    auto root = makeRoot();
    auto sink = std::make_shared<KeyboardSink>(ui::Rect(20, 100, 200, 40));
    root->addSubview(sink);
    driver.showInWindow(root);

    auto status = driver.typeText("ignored");
    EXPECT_FALSE(status) << "nobody to type into";
    EXPECT_EQ(status.message(), "Nothing to type \"ignored\" into: no first responder");

    ASSERT_TRUE(sink->becomeFirstResponder());
    status = driver.typeText("12.5");
    ASSERT_TRUE(status) << status.message();
    driver.pressKey(ui::Key::Backspace);
    driver.pressKey(ui::Key::Return);
    driver.pressShortcut('c');
    status = driver.typeText("\xE2\x82\xAC");
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(sink->log, "[12.5]<del><return><ctrl-c>[\xE2\x82\xAC]");
}

TEST(Driver, WheelScrollsTheViewUnderThePointer)
{
    host::Driver driver;
    auto root = makeRoot();
    auto outer = std::make_shared<WheelSink>(ui::Rect(0, 100, 375, 300));
    outer->setAccessibilityLabel("List");
    auto plain = std::make_shared<ui::View>(ui::Rect(20, 20, 100, 100)); // passes the wheel on
    outer->addSubview(plain);
    root->addSubview(outer);
    driver.showInWindow(root);

    driver.scrollAt({ 50, 150 }, 0, 40);
    auto status = driver.scroll("List", -10, 0);
    ASSERT_TRUE(status) << status.message();
    // A subview covering the centre does not stop the wheel: it passes the scrolling on.
    plain->setFrame({ 0, 0, 375, 300 });
    status = driver.scrollView(outer, 0, -5);
    ASSERT_TRUE(status) << status.message();
    ASSERT_EQ(outer->deltas.size(), 3u);
    EXPECT_EQ(outer->deltas[0], (ui::Point { 0, 40 }));
    EXPECT_EQ(outer->deltas[1], (ui::Point { -10, 0 }));
    EXPECT_EQ(outer->deltas[2], (ui::Point { 0, -5 }));
}

TEST(Driver, AdvanceRunsDelayedWorkInTimeOrder)
{
    host::Driver driver;
    std::vector<std::string> ran;
    auto start = base::Clock::now();
    auto stamp = [&](const char* name) {
        ran.push_back(
            std::string(name) + "@" + std::to_string(base::Clock::now().timeIntervalSinceDate(start)).substr(0, 4));
    };
    base::Dispatch::after(2.0, [&] { stamp("late"); });
    base::Dispatch::after(0.5, [&] {
        stamp("early");
        base::Dispatch::after(0.25, [&] { stamp("chained"); });
    });
    base::Dispatch::main().async([&] { stamp("now"); });

    EXPECT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(ran, (std::vector<std::string> { "now@0.00" }));
    driver.advance(1.0);
    EXPECT_EQ(ran, (std::vector<std::string> { "now@0.00", "early@0.50", "chained@0.75" }));
    EXPECT_DOUBLE_EQ(base::Clock::now().timeIntervalSinceDate(start), 1.0);
    driver.advance(1.0);
    EXPECT_EQ(ran.back(), "late@2.00");
}

TEST(Driver, PumpingIsBoundedWhenWorkNeverEnds)
{
    host::Driver driver;
    std::function<void()> again = [&] { base::Dispatch::main().async(again); };
    base::Dispatch::main().async(again);
    EXPECT_FALSE(driver.pumpUntilIdle(50));
    again = [] {};
    EXPECT_TRUE(driver.pumpUntilIdle());
}

// A worker queues its answer and then lets its promise go. However the two fall between the
// driver's looks at the queue and at the promises, pumping until idle runs the answer: the worker
// starts a little later each round, so that its two steps land everywhere in the driver's turn.
TEST(Driver, PumpingUntilIdleRunsTheAnswerAWorkerQueuedAsItsPromiseWent)
{
    host::Driver driver;
    std::atomic<int> round { -1 };
    std::atomic<bool> stop { false };
    std::optional<base::MainQueue::Awaited> promise;
    std::mutex promiseMutex;
    int answered = 0;
    std::thread worker([&] {
        int seen = -1;
        while (!stop.load()) {
            const int now = round.load();
            if (now == seen) {
                std::this_thread::yield();
                continue;
            }
            seen = now;
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < std::chrono::nanoseconds((now % 400) * 25)) { }
            base::Dispatch::main().async([&answered] { ++answered; });
            std::lock_guard lock(promiseMutex);
            promise.reset();
        }
    });
    constexpr int kRounds = 4000;
    int unrun = 0;
    for (int i = 0; i < kRounds; ++i) {
        {
            std::lock_guard lock(promiseMutex);
            promise.emplace(base::Dispatch::main().await());
        }
        const int before = answered;
        round.store(i);
        ASSERT_TRUE(driver.pumpUntilIdle());
        if (answered == before)
            ++unrun;
        // The answer of a round that was left unrun is run now, before the next round begins.
        while (answered == before)
            driver.pumpUntilIdle();
    }
    stop.store(true);
    worker.join();
    EXPECT_EQ(unrun, 0) << "rounds whose answer was queued but left unrun when pumping said idle";
}

TEST(Driver, DumpsTheViewTreeAsText)
{
    host::Driver driver;
    auto root = makeRoot();
    auto card = std::make_shared<ui::View>(ui::Rect(16, 40.5, 343, 120));
    card->setAccessibilityIdentifier("summaryCard");
    TapCounter save({ 12, 8, 200, 24 }, "Save");
    card->addSubview(save.control);
    auto gone = std::make_shared<ui::View>(ui::Rect(0, -10, 10, 10));
    gone->setHidden(true);
    root->addSubview(card);
    root->addSubview(gone);
    driver.showInWindow(root);

    EXPECT_EQ(driver.dumpTree(),
        "Window (0,0,375,667)\n"
        "  View (0,0,375,667)\n"
        "    View (16,40.5,343,120) #summaryCard\n"
        "      Control (12,8,200,24) \"Save\"\n"
        "    View (0,-10,10,10) hidden\n");
}

TEST(Driver, RendersTheChosenDevice)
{
    host::Driver driver("iPad", 1);
    driver.showInWindow(makeRoot());
    auto picture = driver.render();
    EXPECT_EQ(picture.pixelWidth(), int(ui::Screen::main().bounds().width()));
    EXPECT_EQ(picture.pixelHeight(), int(ui::Screen::main().bounds().height()));
    EXPECT_GT(picture.pixelWidth(), 700) << "a tablet, not a phone";
    EXPECT_EQ(driver.dumpTree().substr(0, driver.dumpTree().find('\n')),
        "Window (0,0," + std::to_string(picture.pixelWidth()) + "," + std::to_string(picture.pixelHeight()) + ")");
}

TEST(Driver, SnapshotsWriteWhatTheScreenShows)
{
    host::Driver driver("iPhone 6", 2);
    auto root = makeRoot();
    auto block = std::make_shared<ui::View>(ui::Rect(100, 200, 50, 50));
    block->setBackgroundColor(ui::Color::fromRGBA8(200, 30, 40));
    root->addSubview(block);
    driver.showInWindow(root);

    std::filesystem::path written;
    auto status = driver.snapshot("driver-snapshot.png", &written);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(written, base::testing::snapshotFolder() / "driver-snapshot.png");
    auto picture = gfx::Bitmap::loadPNG(written, 2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 750);
    EXPECT_EQ(picture->pixelHeight(), 1334);
    EXPECT_EQ(picture->colorAt({ 125, 225 }).hexString(), "#C81E28");
    EXPECT_EQ(picture->colorAt({ 99, 225 }).hexString(), "#FFFFFF");

    // One view alone, at its own size, and to a path of our choosing.
    auto path = base::testing::testHome() / "pictures" / "block.png";
    status = driver.snapshot(*block, path, &written);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(written, path);
    auto single = gfx::Bitmap::loadPNG(path, 2);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->pixelWidth(), 100);
    EXPECT_EQ(single->colorAt({ 0, 0 }).hexString(), "#C81E28");
}
