#include <numbers>

#include <gtest/gtest.h>

#include "platform/ui/KeyInput.h"

#include "UiTestSupport.h"

namespace touchroutingtests {

using namespace ui;
using namespace ui::testing;

TEST(TouchRouting, NestedAndTransformedViewsGetTheirTouches)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto outer = std::make_shared<RecordingView>("outer", Rect(10, 10, 200, 200), log);
    auto inner = std::make_shared<RecordingView>("inner", Rect(50, 50, 100, 100), log);
    // 100 × 40 turned a quarter: on screen it stands 40 wide and 100 tall around (100, 300).
    auto turned = std::make_shared<RecordingView>("turned", Rect(50, 280, 100, 40), log);
    turned->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    window->addSubview(outer);
    outer->addSubview(inner);
    window->addSubview(turned);

    struct Case {
        Point point;
        const char* expected;
    };
    const Case cases[] = {
        { { 15, 15 }, "outer:began outer:ended" },
        { { 70, 70 }, "inner:began inner:ended" }, // window (70,70) is inner's (10,10)
        { { 100, 340 }, "turned:began turned:ended" }, // inside only because of the turn
        { { 140, 300 }, "" }, // inside the unturned rectangle, outside the turned one
        { { 300, 450 }, "" }, // only the window, which ignores touches
    };
    for (const auto& c : cases) {
        log.clear();
        tapAt(c.point);
        EXPECT_EQ(join(log), c.expected) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(window->hitTest({ 100, 340 }), turned.get());
    Point local = turned->convertPointFromView({ 100, 340 }, nullptr);
    EXPECT_TRUE(turned->pointInside(local));
}

TEST(TouchRouting, HiddenTransparentAndNonInteractiveViewsLetTouchesThrough)
{
    struct Case {
        const char* name;
        void (*configure)(View&);
    };
    const Case cases[] = {
        { "hidden", [](View& v) { v.setHidden(true); } },
        { "alpha below 0.01", [](View& v) { v.setAlpha(0.005); } },
        { "interaction off", [](View& v) { v.setUserInteractionEnabled(false); } },
    };
    for (const auto& c : cases) {
        Screen::main().reset();
        std::vector<std::string> log;
        auto window = showWindow();
        auto below = std::make_shared<RecordingView>("below", Rect(0, 0, 200, 200), log);
        auto above = std::make_shared<RecordingView>("above", Rect(0, 0, 200, 200), log);
        // A child of the covering view is skipped along with it.
        auto child = std::make_shared<RecordingView>("child", Rect(0, 0, 50, 50), log);
        window->addSubview(below);
        window->addSubview(above);
        above->addSubview(child);
        c.configure(*above);
        tapAt({ 20, 20 });
        EXPECT_EQ(join(log), "below:began below:ended") << c.name;
    }
}

TEST(TouchRouting, SubviewsOutsideTheirParentAreNotHit)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto parent = std::make_shared<RecordingView>("parent", Rect(0, 0, 100, 100), log);
    auto spill = std::make_shared<RecordingView>("spill", Rect(80, 80, 100, 100), log);
    window->addSubview(parent);
    parent->addSubview(spill);
    tapAt({ 150, 150 });
    EXPECT_EQ(join(log), "");
    tapAt({ 90, 90 });
    EXPECT_EQ(join(log), "spill:began spill:ended");
}

TEST(TouchRouting, UnhandledTouchesBubbleUpTheResponderChain)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto parent = std::make_shared<RecordingView>("parent", Rect(0, 0, 200, 200), log);
    auto plain = std::make_shared<View>(Rect(20, 20, 50, 50));
    window->addSubview(parent);
    parent->addSubview(plain);

    View* touchedView = nullptr;
    struct Probe : View {
        View** out;
        explicit Probe(View** out)
            : View(Rect(100, 100, 50, 50))
            , out(out)
        {
        }
        void touchesBegan(const TouchSet& touches) override
        {
            *out = touches.front()->view();
            View::touchesBegan(touches); // and pass it on
        }
    };
    auto probe = std::make_shared<Probe>(&touchedView);
    parent->addSubview(probe);

    tapAt({ 30, 30 });
    EXPECT_EQ(join(log), "parent:began parent:ended");
    log.clear();
    tapAt({ 110, 110 });
    EXPECT_EQ(touchedView, probe.get());
    EXPECT_EQ(join(log), "parent:began parent:ended");
}

TEST(TouchRouting, MovesAndEndStayWithTheFirstViewAndReportLocations)
{
    auto window = showWindow();
    std::vector<Point> seen;
    struct Tracker : View {
        std::vector<Point>& seen;
        Tracker(const Rect& frame, std::vector<Point>& seen)
            : View(frame)
            , seen(seen)
        {
        }
        void touchesBegan(const TouchSet& t) override { seen.push_back(t.front()->locationInView(this)); }
        void touchesMoved(const TouchSet& t) override { seen.push_back(t.front()->locationInView(this)); }
        void touchesEnded(const TouchSet& t) override { seen.push_back(t.front()->locationInView(this)); }
    };
    auto tracker = std::make_shared<Tracker>(Rect(100, 100, 50, 50), seen);
    window->addSubview(tracker);
    touchAt(TouchPhase::Began, { 110, 120 });
    touchAt(TouchPhase::Moved, { 300, 400 }); // far outside, still the tracker's
    touchAt(TouchPhase::Ended, { 310, 400 });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Point { 10, 20 }));
    EXPECT_EQ(seen[1], (Point { 200, 300 }));
    EXPECT_EQ(seen[2], (Point { 210, 300 }));
    EXPECT_FALSE(EventDispatcher::isTouching());
}

TEST(TouchRouting, TapCountGrowsForQuickTapsInOnePlace)
{
    auto window = showWindow();
    std::vector<int> counts;
    struct Counter : View {
        std::vector<int>& counts;
        Counter(const Rect& frame, std::vector<int>& counts)
            : View(frame)
            , counts(counts)
        {
        }
        void touchesBegan(const TouchSet& t) override { counts.push_back(t.front()->tapCount()); }
    };
    window->addSubview(std::make_shared<Counter>(Rect(0, 0, 300, 300), counts));
    tapAt({ 50, 50 });
    base::Clock::advance(0.2);
    tapAt({ 52, 50 });
    base::Clock::advance(0.2);
    tapAt({ 52, 50 });
    base::Clock::advance(1.0); // too late: a new series
    tapAt({ 52, 50 });
    base::Clock::advance(0.1);
    tapAt({ 200, 200 }); // elsewhere: a new series
    EXPECT_EQ(counts, (std::vector<int> { 1, 2, 3, 1, 1 }));
}

TEST(TouchRouting, TopmostWindowThatHitsGetsTheTouch)
{
    std::vector<std::string> log;
    auto normal = showWindow();
    normal->addSubview(std::make_shared<RecordingView>("normal", Rect(0, 0, 320, 480), log));
    auto alert = std::make_shared<Window>(Rect(0, 100, 320, 300));
    alert->setWindowLevel(kWindowLevelAlert);
    alert->addSubview(std::make_shared<RecordingView>("alert", Rect(60, 100, 200, 100), log)); // screen y 200..300
    alert->setHidden(false);
    auto status = std::make_shared<Window>(Rect(0, 0, 320, 20));
    status->setWindowLevel(kWindowLevelStatusBar);
    status->addSubview(std::make_shared<RecordingView>("status", Rect(0, 0, 320, 20), log));
    status->setHidden(false);

    ASSERT_EQ(Screen::main().windows().size(), 3u);
    EXPECT_EQ(Screen::main().windows().back().get(), alert.get()); // level order, whatever the showing order

    tapAt({ 100, 250 });
    tapAt({ 100, 10 });
    tapAt({ 100, 150 }); // on the alert window beside its view: the window itself takes it
    tapAt({ 100, 50 }); // under no window but the normal one
    EXPECT_EQ(join(log), "alert:began alert:ended status:began status:ended normal:began normal:ended");

    log.clear();
    alert->setHidden(true);
    tapAt({ 100, 250 });
    EXPECT_EQ(join(log), "normal:began normal:ended");
}

TEST(Responder, FirstResponderKeysAndTextGoToTheKeyWindow)
{
    struct Field : View {
        std::string text;
        bool refuseToResign = false;
        bool canBecomeFirstResponder() const override { return true; }
        bool canResignFirstResponder() const override { return !refuseToResign; }
        void insertText(const std::string& t) override { text += t; }
        void deleteBackward() override
        {
            if (!text.empty())
                text.pop_back();
        }
    };
    struct ReturnTaker : View {
        int returns = 0;
        bool keyDown(const KeyEvent& event) override
        {
            if (event.key != Key::Return)
                return View::keyDown(event);
            ++returns;
            return true;
        }
    };
    auto window = showWindow();
    auto catcher = std::make_shared<ReturnTaker>();
    auto first = std::make_shared<Field>();
    auto second = std::make_shared<Field>();
    window->addSubview(catcher);
    catcher->addSubview(first);
    catcher->addSubview(second);

    auto loose = std::make_shared<Field>();
    EXPECT_FALSE(loose->becomeFirstResponder()); // in no window
    EXPECT_FALSE(catcher->becomeFirstResponder()); // cannot

    // Keys and text come in through the one door, as the host hands them over.
    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(KeyInput::deliverText("ab"));
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Backspace })); // nobody on the way takes it: the field deletes
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Return })); // bubbles to the catcher
    EXPECT_FALSE(KeyInput::deliverKey({ Key::Escape })); // nobody takes it
    EXPECT_EQ(first->text, "a");
    EXPECT_EQ(catcher->returns, 1);

    first->refuseToResign = true;
    EXPECT_FALSE(second->becomeFirstResponder());
    EXPECT_TRUE(first->isFirstResponder());
    EXPECT_FALSE(catcher->endEditing(false));
    EXPECT_TRUE(catcher->endEditing(true));
    EXPECT_FALSE(first->isFirstResponder());

    ASSERT_TRUE(second->becomeFirstResponder());
    second->removeFromSuperview(); // leaving the window ends it
    EXPECT_FALSE(second->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_FALSE(KeyInput::deliverText("x"));
}

TEST(Responder, ScrollWheelGoesToTheInnermostViewThatTakesIt)
{
    struct Scroller : View {
        using View::View;
        double total = 0;
        bool scrollWheel(double, double dy) override
        {
            total += dy;
            return true;
        }
    };
    auto window = showWindow();
    auto scroller = std::make_shared<Scroller>(Rect(0, 0, 200, 200));
    auto row = std::make_shared<View>(Rect(0, 0, 200, 40));
    window->addSubview(scroller);
    scroller->addSubview(row);
    EXPECT_TRUE(EventDispatcher::scrollWheel({ 10, 10 }, 0, 30));
    EXPECT_EQ(scroller->total, 30);
    EXPECT_FALSE(EventDispatcher::scrollWheel({ 300, 300 }, 0, 30));
}

} // namespace touchroutingtests
