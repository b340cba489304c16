#include <gtest/gtest.h>

#include "platform/ui/GestureRecognizer.h"

#include "UiTestSupport.h"

namespace gesturetests {

using namespace ui;
using namespace ui::testing;

namespace {

    const char* stateName(GestureRecognizerState state)
    {
        switch (state) {
        case GestureRecognizerState::Possible:
            return "possible";
        case GestureRecognizerState::Began:
            return "began";
        case GestureRecognizerState::Changed:
            return "changed";
        case GestureRecognizerState::Ended:
            return "ended";
        case GestureRecognizerState::Cancelled:
            return "cancelled";
        case GestureRecognizerState::Failed:
            return "failed";
        }
        return "?";
    }

    // Records each action call as "name:state".
    template <typename Recognizer>
    std::shared_ptr<Recognizer> recording(const std::string& name, std::vector<std::string>& log)
    {
        return std::make_shared<Recognizer>(
            [name, &log](GestureRecognizer& r) { log.push_back(name + ":" + stateName(r.state())); });
    }

} // namespace

TEST(Gestures, TapRecognizesAndCancelsTheViewsTouch)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto view = std::make_shared<RecordingView>("view", Rect(0, 0, 200, 200), log);
    window->addSubview(view);
    view->addGestureRecognizer(recording<TapGestureRecognizer>("tap", log));

    tapAt({ 50, 50 });
    // The recognizer sees the lift first and takes the touch: the view hears it was cancelled,
    // then the action runs.
    EXPECT_EQ(join(log), "view:began view:cancelled tap:ended");

    log.clear();
    touchAt(TouchPhase::Began, { 50, 50 });
    touchAt(TouchPhase::Moved, { 80, 50 }); // moved too far for a tap
    touchAt(TouchPhase::Ended, { 80, 50 });
    EXPECT_EQ(join(log), "view:began view:moved view:ended");
}

TEST(Gestures, RecognizerThatKeepsTouchesInViewLetsTheViewFinish)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto view = std::make_shared<RecordingView>("view", Rect(0, 0, 200, 200), log);
    window->addSubview(view);
    auto tap = recording<TapGestureRecognizer>("tap", log);
    tap->setCancelsTouchesInView(false);
    view->addGestureRecognizer(tap);
    tapAt({ 50, 50 });
    EXPECT_EQ(join(log), "view:began tap:ended view:ended");
}

TEST(Gestures, SingleTapWaitsForTheDoubleTapToFail)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto view = std::make_shared<View>(Rect(0, 0, 200, 200));
    window->addSubview(view);
    auto single = recording<TapGestureRecognizer>("single", log);
    auto twice = recording<TapGestureRecognizer>("double", log);
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);
    view->addGestureRecognizer(single);
    view->addGestureRecognizer(twice);

    tapAt({ 50, 50 });
    RunLoop::main().runOnce();
    EXPECT_EQ(join(log), ""); // the double tap might still come
    advance(0.2);
    EXPECT_EQ(join(log), "");
    advance(0.2); // past the tap interval: the double tap fails, the single tap goes through
    EXPECT_EQ(join(log), "single:ended");

    log.clear();
    tapAt({ 50, 50 });
    advance(0.1);
    tapAt({ 52, 51 });
    advance(1.0);
    EXPECT_EQ(join(log), "double:ended");
    EXPECT_EQ(single->state(), GestureRecognizerState::Possible);
}

TEST(Gestures, LongPressIsDrivenByTheClock)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto view = std::make_shared<RecordingView>("view", Rect(0, 0, 200, 200), log);
    window->addSubview(view);
    auto press = recording<LongPressGestureRecognizer>("press", log);
    view->addGestureRecognizer(press);

    touchAt(TouchPhase::Began, { 50, 50 });
    ASSERT_TRUE(RunLoop::main().nextDeadline());
    EXPECT_NEAR(RunLoop::main().nextDeadline()->timeIntervalSinceDate(base::Clock::now()), 0.5, 1e-9);
    advance(0.3);
    EXPECT_EQ(join(log), "view:began");
    advance(0.2);
    touchAt(TouchPhase::Moved, { 60, 50 });
    touchAt(TouchPhase::Ended, { 60, 50 });
    EXPECT_EQ(join(log), "view:began view:cancelled press:began press:changed press:ended");

    // Lifted early, or moved away before the time, it fails and the view keeps its touch.
    log.clear();
    touchAt(TouchPhase::Began, { 50, 50 });
    advance(0.2);
    touchAt(TouchPhase::Ended, { 50, 50 });
    advance(1);
    touchAt(TouchPhase::Began, { 50, 50 });
    touchAt(TouchPhase::Moved, { 90, 50 });
    advance(1);
    touchAt(TouchPhase::Ended, { 90, 50 });
    EXPECT_EQ(join(log), "view:began view:ended view:began view:moved view:ended");
}

TEST(Gestures, PanReportsTranslationAndVelocity)
{
    auto window = showWindow();
    auto view = std::make_shared<View>(Rect(0, 0, 300, 300));
    view->setTransform(AffineTransform::makeScale(0.5, 0.5)); // view points are twice window points
    window->addSubview(view);
    std::vector<std::string> log;
    std::vector<Point> translations;
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addTarget([&](GestureRecognizer& r) {
        log.push_back(stateName(r.state()));
        translations.push_back(static_cast<PanGestureRecognizer&>(r).translationInView(nullptr));
    });
    view->addGestureRecognizer(pan);

    touchAt(TouchPhase::Began, { 100, 100 });
    base::Clock::advance(0.05);
    touchAt(TouchPhase::Moved, { 105, 100 }); // under the pan's threshold
    EXPECT_EQ(join(log), "");
    base::Clock::advance(0.05);
    touchAt(TouchPhase::Moved, { 130, 110 });
    EXPECT_EQ(join(log), "began");
    EXPECT_EQ(translations.back(), (Point { 30, 10 }));
    EXPECT_EQ(pan->translationInView(view.get()), (Point { 60, 20 }));

    pan->setTranslation({ 0, 0 }, nullptr);
    base::Clock::advance(0.05);
    touchAt(TouchPhase::Moved, { 140, 110 });
    EXPECT_EQ(translations.back(), (Point { 10, 0 }));
    // Measured over the last 0.1 s: from x 105 to x 140.
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 350, 0.01); // clock seconds are doubles near 1.7e9
    EXPECT_NEAR(pan->velocityInView(view.get()).x, 700, 0.01);

    touchAt(TouchPhase::Ended, { 140, 110 });
    EXPECT_EQ(join(log), "began changed ended");
    EXPECT_EQ(pan->state(), GestureRecognizerState::Possible); // ready for the next drag
}

TEST(Gestures, SwipeNeedsDistanceDirectionAndSpeed)
{
    struct Case {
        const char* name;
        Point end;
        double seconds;
        bool recognized;
    };
    const Case cases[] = {
        { "quick right stroke", { 180, 105 }, 0.1, true },
        { "too short", { 130, 100 }, 0.1, false },
        { "wrong direction", { 20, 100 }, 0.1, false },
        { "too slanted", { 160, 160 }, 0.1, false },
        { "too slow", { 180, 100 }, 0.6, false },
    };
    for (const auto& c : cases) {
        Screen::main().reset();
        EventDispatcher::reset();
        auto window = showWindow();
        auto view = std::make_shared<View>(Rect(0, 0, 300, 300));
        window->addSubview(view);
        int swipes = 0;
        auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++swipes; });
        swipe->setDirection(SwipeDirection::Right | SwipeDirection::Up);
        view->addGestureRecognizer(swipe);

        touchAt(TouchPhase::Began, { 100, 100 });
        advance(c.seconds);
        touchAt(TouchPhase::Moved, c.end);
        touchAt(TouchPhase::Ended, c.end);
        EXPECT_EQ(swipes, c.recognized ? 1 : 0) << c.name;
    }
}

TEST(Gestures, FirstToRecognizeWinsUnlessTheDelegateAllowsBoth)
{
    struct Simultaneous : GestureRecognizerDelegate {
        bool allow = false;
        bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
            GestureRecognizer&, GestureRecognizer&) override
        {
            return allow;
        }
    };
    for (bool allow : { false, true }) {
        Screen::main().reset();
        EventDispatcher::reset();
        std::vector<std::string> log;
        auto window = showWindow();
        auto outer = std::make_shared<View>(Rect(0, 0, 300, 300));
        auto inner = std::make_shared<View>(Rect(0, 0, 200, 200));
        window->addSubview(outer);
        outer->addSubview(inner);
        auto delegate = std::make_shared<Simultaneous>();
        delegate->allow = allow;
        auto pan = recording<PanGestureRecognizer>("pan", log);
        auto press = recording<LongPressGestureRecognizer>("press", log);
        press->setAllowableMovement(1000);
        pan->setDelegate(delegate);
        inner->addGestureRecognizer(pan);
        outer->addGestureRecognizer(press);

        touchAt(TouchPhase::Began, { 50, 50 });
        touchAt(TouchPhase::Moved, { 80, 50 });
        advance(1);
        touchAt(TouchPhase::Ended, { 80, 50 });
        EXPECT_EQ(join(log), allow ? "pan:began press:began pan:ended press:ended" : "pan:began pan:ended")
            << (allow ? "simultaneous" : "exclusive");
    }
}

TEST(Gestures, DelegateCanRefuseAndDisabledRecognizersSeeNothing)
{
    struct Refuse : GestureRecognizerDelegate {
        bool refuseTouch = false;
        bool refuseBegin = false;
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return !refuseBegin; }
        bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return !refuseTouch; }
    };
    std::vector<std::string> log;
    auto window = showWindow();
    auto view = std::make_shared<RecordingView>("view", Rect(0, 0, 200, 200), log);
    window->addSubview(view);
    auto tap = recording<TapGestureRecognizer>("tap", log);
    auto delegate = std::make_shared<Refuse>();
    tap->setDelegate(delegate);
    view->addGestureRecognizer(tap);

    delegate->refuseTouch = true;
    tapAt({ 10, 10 });
    delegate->refuseTouch = false;
    delegate->refuseBegin = true;
    tapAt({ 10, 10 });
    delegate->refuseBegin = false;
    tap->setEnabled(false);
    tapAt({ 10, 10 });
    EXPECT_EQ(join(log), "view:began view:ended view:began view:ended view:began view:ended");
    tap->setEnabled(true);
    log.clear();
    tapAt({ 10, 10 });
    EXPECT_EQ(join(log), "view:began view:cancelled tap:ended");
}

} // namespace gesturetests
