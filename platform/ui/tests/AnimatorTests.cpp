#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/ui/Animator.h"

#include "UiTestSupport.h"

namespace animatortests {

using namespace ui;
using namespace ui::testing;

namespace {

    // Animations driven by the fixed clock for the length of one test.
    struct RealTime {
        RealTime() { Animator::setInstant(false); }
        ~RealTime() { Animator::setInstant(true); }
    };

} // namespace

TEST(Animator, InstantModelChangesAtOnceAndCompletesOnTheNextTurn)
{
    auto window = showWindow();
    auto view = std::make_shared<View>(Rect(0, 0, 50, 50));
    window->addSubview(view);
    std::vector<std::string> log;
    Animator::animateWithDuration(
        0.3,
        [&] {
            view->setAlpha(0);
            view->setFrame(Rect(100, 100, 20, 20));
        },
        [&](bool finished) { log.push_back(finished ? "done" : "interrupted"); });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->frame(), Rect(100, 100, 20, 20));
    EXPECT_EQ(view->presentation().center, (Point { 110, 110 }));
    EXPECT_TRUE(log.empty()); // never from inside the call
    EXPECT_EQ(RunLoop::main().nextDeadline(), base::Clock::now());
    RunLoop::main().runOnce();
    RunLoop::main().runOnce();
    EXPECT_EQ(join(log), "done");
    EXPECT_TRUE(RunLoop::main().isIdle());
}

TEST(Animator, PresentationFollowsTheClockWhileTheModelHasTheEndValue)
{
    RealTime realTime;
    auto window = showWindow();
    auto view = std::make_shared<View>(Rect(0, 0, 20, 20)); // centre (10, 10)
    window->addSubview(view);
    bool finished = false;
    Animator::animateWithDuration(
        1.0, 0, AnimationOptions::CurveLinear,
        [&] {
            view->setCenter({ 110, 10 });
        },
        [&](bool f) { finished = f; });
    EXPECT_EQ(view->center(), (Point { 110, 10 }));
    EXPECT_EQ(view->presentation().center, (Point { 10, 10 }));
    // Hit-testing uses the model: the view is already at its new place.
    EXPECT_EQ(window->hitTest({ 110, 10 }), window.get()); // but an animating view takes no touches

    ASSERT_TRUE(RunLoop::main().nextDeadline());
    EXPECT_NEAR(
        RunLoop::main().nextDeadline()->timeIntervalSinceDate(base::Clock::now()), RunLoop::kFrameInterval, 1e-6);
    advance(0.25);
    EXPECT_NEAR(view->presentation().center.x, 35, 1e-3);
    advance(0.5);
    EXPECT_NEAR(view->presentation().center.x, 85, 1e-3);
    EXPECT_FALSE(finished);
    advance(0.25);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->presentation().center, (Point { 110, 10 }));
    EXPECT_EQ(window->hitTest({ 110, 10 }), view.get());
    EXPECT_TRUE(RunLoop::main().isIdle());
}

TEST(Animator, CompletionsComeInOrderOfEndingAndExactlyOnce)
{
    RealTime realTime;
    auto window = showWindow();
    auto a = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto b = std::make_shared<View>(Rect(0, 0, 10, 10));
    window->addSubview(a);
    window->addSubview(b);
    std::vector<std::string> log;
    Animator::animateWithDuration(
        0.5, [&] { a->setAlpha(0.5); }, [&](bool f) { log.push_back(std::string("slow:") + (f ? "1" : "0")); });
    Animator::animateWithDuration(
        0.2, [&] { b->setAlpha(0.5); },
        [&](bool f) {
            log.push_back(std::string("quick:") + (f ? "1" : "0"));
            // Chained from a completion, as the popups do.
            Animator::animateWithDuration(
                0.2, [&] { b->setAlpha(1); },
                [&](bool g) { log.push_back(std::string("chained:") + (g ? "1" : "0")); });
        });
    // An empty animation completes on the next turn.
    Animator::animateWithDuration(
        0.4, [] {}, [&](bool f) { log.push_back(std::string("empty:") + (f ? "1" : "0")); });
    for (int frame = 0; frame < 60; ++frame)
        advance(RunLoop::kFrameInterval);
    EXPECT_EQ(join(log), "empty:1 quick:1 chained:1 slow:1");
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_EQ(b->presentation().alpha, 1);
}

TEST(Animator, ReplacedAnimationCompletesUnfinishedAndTheNewOneStartsFromWhatIsShown)
{
    RealTime realTime;
    auto window = showWindow();
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    window->addSubview(view);
    std::vector<std::string> log;
    Animator::animateWithDuration(
        1, 0, AnimationOptions::CurveLinear, [&] { view->setAlpha(0); },
        [&](bool f) { log.push_back(std::string("first:") + (f ? "1" : "0")); });
    advance(0.5);
    EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-3);
    Animator::animateWithDuration(
        1, 0, AnimationOptions::CurveLinear, [&] { view->setAlpha(1); },
        [&](bool f) { log.push_back(std::string("second:") + (f ? "1" : "0")); });
    EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-3); // no jump
    advance(0.5);
    EXPECT_EQ(join(log), "first:0");
    EXPECT_NEAR(view->presentation().alpha, 0.75, 1e-3);
    advance(0.5);
    EXPECT_EQ(join(log), "first:0 second:1");

    // Removing every animation of a view also completes unfinished.
    log.clear();
    Animator::animateWithDuration(
        1,
        [&] {
            view->setCenter({ 50, 50 });
        },
        [&](bool f) { log.push_back(f ? "1" : "0"); });
    Animator::removeAllAnimations(*view);
    RunLoop::main().runOnce();
    EXPECT_EQ(join(log), "0");
    EXPECT_EQ(view->presentation().center, (Point { 50, 50 }));
}

TEST(Animator, DelayAndCurvesShapeTheProgress)
{
    RealTime realTime;
    auto window = showWindow();
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    window->addSubview(view);
    Animator::animateWithDuration(1, 0.5, AnimationOptions::CurveEaseIn, [&] { view->setAlpha(0); });
    advance(0.4);
    EXPECT_EQ(view->presentation().alpha, 1); // still waiting
    advance(0.6); // half way through an ease-in: less than half done
    EXPECT_GT(view->presentation().alpha, 0.6);
    advance(0.6);
    EXPECT_EQ(view->presentation().alpha, 0);

    // The curves' shapes.
    EXPECT_NEAR(curveProgress(AnimationCurve::EaseInOut, 0.5), 0.5, 1e-6);
    EXPECT_LT(curveProgress(AnimationCurve::EaseIn, 0.5), 0.5);
    EXPECT_GT(curveProgress(AnimationCurve::EaseOut, 0.5), 0.5);
    for (auto curve :
        { AnimationCurve::Linear, AnimationCurve::EaseIn, AnimationCurve::EaseOut, AnimationCurve::EaseInOut }) {
        EXPECT_EQ(curveProgress(curve, 0), 0);
        EXPECT_NEAR(curveProgress(curve, 1), 1, 1e-6);
        double previous = 0;
        for (int i = 1; i <= 20; ++i) {
            double p = curveProgress(curve, i / 20.0);
            EXPECT_GE(p, previous - 1e-9);
            previous = p;
        }
    }
}

TEST(Animator, SpringOvershootsWhenUnderdampedAndEndsExactly)
{
    RealTime realTime;
    double bouncyPeak = 0, stiffPeak = 0;
    for (int i = 0; i <= 100; ++i) {
        bouncyPeak = std::max(bouncyPeak, springProgress({ 0.5, 0.5 }, 0.4, i / 100.0));
        stiffPeak = std::max(stiffPeak, springProgress({ 1.0, 1.0 }, 0.2, i / 100.0));
    }
    EXPECT_GT(bouncyPeak, 1.05);
    EXPECT_LE(stiffPeak, 1.0 + 1e-9);
    EXPECT_EQ(springProgress({ 0.5, 0.5 }, 0.4, 1), 1);

    // A pressed button grows with a spring and comes back to exactly its size.
    auto window = showWindow();
    auto button = std::make_shared<View>(Rect(0, 0, 40, 40));
    window->addSubview(button);
    Animator::animateWithDurationUsingSpring(0.2, 0, 1.0, 1.0, AnimationOptions::CurveLinear,
        [&] { button->setTransform(AffineTransform::makeScale(1.3, 1.3)); });
    advance(0.1);
    double midScale = button->presentation().transform.a;
    EXPECT_GT(midScale, 1.0);
    EXPECT_LT(midScale, 1.3);
    advance(0.15);
    EXPECT_EQ(button->presentation().transform, AffineTransform::makeScale(1.3, 1.3));
}

TEST(Animator, TurningTransformKeepsItsSizeOnTheWay)
{
    RealTime realTime;
    auto window = showWindow();
    auto spinner = std::make_shared<View>(Rect(0, 0, 46, 46));
    window->addSubview(spinner);
    Animator::animateWithDuration(0.5, 0, AnimationOptions::CurveLinear,
        [&] { spinner->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2)); });
    advance(0.25);
    auto shown = spinner->presentation().transform;
    EXPECT_NEAR(std::hypot(shown.a, shown.b), 1, 1e-9); // a matrix blend would shrink it to 0.71
    EXPECT_NEAR(std::atan2(shown.b, shown.a), std::numbers::pi / 4, 1e-3);
}

TEST(Animator, EndlessRotationRunsUntilRemovedAndDoesNotKeepTestsBusy)
{
    auto window = showWindow();
    auto ring = std::make_shared<View>(Rect(0, 0, 46, 46));
    window->addSubview(ring);
    {
        RealTime realTime;
        Animator::addRotation(*ring, "Spin", 2);
        advance(0.5);
        ASSERT_TRUE(ring->layer().presentationValue("transform.rotation"));
        EXPECT_NEAR(*ring->layer().presentationValue("transform.rotation"), std::numbers::pi / 2, 1e-3);
        advance(2); // a whole turn later, the same angle
        EXPECT_NEAR(*ring->layer().presentationValue("transform.rotation"), std::numbers::pi / 2, 1e-3);
        EXPECT_TRUE(RunLoop::main().nextDeadline()); // frames keep coming for the screen
        EXPECT_TRUE(RunLoop::main().isIdle()); // but a test pump is not kept busy
    }
    // Instant mode shows no spin and asks for no frames.
    EXPECT_FALSE(ring->layer().presentationValue("transform.rotation"));
    EXPECT_FALSE(RunLoop::main().nextDeadline());
    EXPECT_EQ(ring->layer().animationKeys(), std::vector<std::string> { "Spin" });
    Animator::removeAnimation(*ring, "Spin");
    EXPECT_TRUE(ring->layer().animationKeys().empty());
}

TEST(Animator, LayerKeyAnimationsEndAndCallBack)
{
    RealTime realTime;
    auto window = showWindow();
    auto card = std::make_shared<View>(Rect(0, 0, 46, 46));
    window->addSubview(card);
    std::vector<std::string> log;
    BasicAnimation pulse;
    pulse.keyPath = "transform.scale";
    pulse.fromValue = 0.95;
    pulse.toValue = 1.0;
    pulse.duration = 0.2;
    pulse.autoreverses = true;
    pulse.repeatCount = 2;
    pulse.completion = [&](bool f) { log.push_back(f ? "pulse done" : "pulse removed"); };
    card->layer().addAnimation(pulse, "pulse");
    advance(0.2); // at the far end of the first pass
    EXPECT_NEAR(*card->layer().presentationValue("transform.scale"), 1.0, 1e-6);
    advance(0.2); // back
    EXPECT_NEAR(*card->layer().presentationValue("transform.scale"), 0.95, 1e-6);
    advance(0.4);
    EXPECT_EQ(join(log), "pulse done");
    EXPECT_FALSE(card->layer().presentationValue("transform.scale"));

    // Replacing under the same key ends the old one unfinished.
    log.clear();
    BasicAnimation fade;
    fade.keyPath = "opacity";
    fade.completion = [&](bool f) { log.push_back(f ? "first done" : "first removed"); };
    card->layer().addAnimation(fade, "fade");
    fade.completion = [&](bool f) { log.push_back(f ? "second done" : "second removed"); };
    card->layer().addAnimation(fade, "fade");
    advance(1);
    EXPECT_EQ(join(log), "first removed second done");
}

TEST(Animator, ValueAnimationStepsToOneAndCanBeCancelled)
{
    RealTime realTime;
    std::vector<double> steps;
    bool finished = false;
    Animator::animateValue(
        0.3, AnimationCurve::Linear, [&](double p) { steps.push_back(p); }, [&](bool f) { finished = f; });
    advance(0.1);
    advance(0.1);
    advance(0.1);
    RunLoop::main().runOnce();
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(steps.front(), 1.0 / 3, 1e-3);
    EXPECT_EQ(steps.back(), 1);
    EXPECT_TRUE(finished);

    bool cancelledFinished = true;
    auto id = Animator::animateValue(1, AnimationCurve::Linear, {}, [&](bool f) { cancelledFinished = f; });
    Animator::cancelValueAnimation(id);
    RunLoop::main().runOnce();
    EXPECT_FALSE(cancelledFinished);
}

TEST(Animator, AnimationsOfDestroyedViewsCompleteUnfinished)
{
    RealTime realTime;
    auto window = showWindow();
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    window->addSubview(view);
    int calls = 0;
    bool result = true;
    Animator::animateWithDuration(
        1, [&] { view->setAlpha(0); },
        [&](bool f) {
            ++calls;
            result = f;
        });
    view->removeFromSuperview();
    view.reset();
    advance(2);
    advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

namespace {

    // Runs the loop the way the window's host does for `seconds` of clock time: a turn, then sleep
    // until the next deadline (or to the end when there is none). Returns the pictures presented,
    // one for each window that asked for redrawing in a turn. A turn that presents takes
    // `drawSeconds` of the clock more, as drawing a frame in a window does, before the loop asks
    // for its next deadline.
    int framesPresentedOver(double seconds, double drawSeconds = 0)
    {
        auto end = base::Clock::now().dateByAddingTimeInterval(seconds);
        int frames = 0;
        for (int turn = 0; turn < 10000; ++turn) {
            bool presented = false;
            for (auto& window : RunLoop::main().runOnce()) {
                window->clearNeedsRedraw();
                ++frames;
                presented = true;
            }
            if (presented && drawSeconds > 0)
                base::Clock::advance(drawSeconds);
            auto deadline = RunLoop::main().nextDeadline();
            if (!deadline || *deadline >= end)
                break;
            double step = deadline->timeIntervalSinceDate(base::Clock::now());
            if (step > 0)
                base::Clock::advance(step);
        }
        double rest = end.timeIntervalSinceDate(base::Clock::now());
        if (rest > 0)
            base::Clock::advance(rest);
        return frames;
    }

} // namespace

// An endless spinner that nobody can see used to keep the window drawing about 60 times a second.
TEST(Animator, AQuietSecondPresentsNoFramesWhenNoSpinnerCanBeSeen)
{
    struct Case {
        const char* name;
        std::function<void(Window&, View& container, View& spinner)> place;
        int expectedAtLeast;
        int expectedAtMost;
    };
    const Case cases[] = {
        { "spinner shown", [](Window&, View&, View&) {}, 55, 61 },
        { "spinner hidden", [](Window&, View&, View& spinner) { spinner.setHidden(true); }, 0, 0 },
        { "container hidden", [](Window&, View& container, View&) { container.setHidden(true); }, 0, 0 },
        { "container transparent", [](Window&, View& container, View&) { container.setAlpha(0); }, 0, 0 },
        { "spinner outside the window", [](Window&, View&, View& spinner) { spinner.setFrame(Rect(400, 600, 46, 46)); },
            0, 0 },
        { "window hidden", [](Window& window, View&, View&) { window.setHidden(true); }, 0, 0 },
    };
    for (const auto& c : cases) {
        RealTime realTime;
        auto window = showWindow();
        auto container = std::make_shared<View>(Rect(0, 0, 320, 480));
        auto spinner = std::make_shared<View>(Rect(100, 100, 46, 46));
        window->addSubview(container);
        container->addSubview(spinner);
        Animator::addRotation(*spinner, "Spin", 1);
        c.place(*window, *container, *spinner);
        framesPresentedOver(0.1); // the change itself is drawn once
        int frames = framesPresentedOver(1);
        EXPECT_GE(frames, c.expectedAtLeast) << c.name;
        EXPECT_LE(frames, c.expectedAtMost) << c.name;
        Animator::removeAnimation(*spinner, "Spin");
        window->setHidden(true);
    }
}

TEST(Animator, AHiddenSpinnerShownAgainAsksForFramesAgain)
{
    RealTime realTime;
    auto window = showWindow();
    auto spinner = std::make_shared<View>(Rect(100, 100, 46, 46));
    window->addSubview(spinner);
    Animator::addRotation(*spinner, "Spin", 1);
    spinner->setHidden(true);
    framesPresentedOver(0.1);
    EXPECT_EQ(framesPresentedOver(0.5), 0);
    spinner->setHidden(false);
    EXPECT_GE(framesPresentedOver(0.5), 25);
}

// Every turn of the loop moved the running animations on to the clock's time, so a timer firing
// between two frames (the focus looking each frame whether an overlay's opening has ended) drew
// another frame of them, and a screen's opening drew about twice the frames it needs. Woken
// between frames, the loop leaves the animations where they are; they still run their course.
// The next frame comes a frame interval after the last one was drawn: where drawing takes time, a
// timer set for every frame interval comes between the frames, and must draw none of them.
TEST(Animator, TurnsBetweenFramesDrawNoFramesOfTheAnimationsInBetween)
{
    struct Case {
        const char* name;
        double wakeEvery; // seconds; 0: nothing wakes the loop but the frames
        double drawSeconds; // what drawing a frame takes of the clock
    };
    const double kHalfAFrame = RunLoop::kFrameInterval / 2;
    const Case cases[] = { { "nothing else", 0, 0 }, { "a timer every 7 ms", 0.007, 0 },
        { "a timer every frame, out of step", RunLoop::kFrameInterval, 0 },
        { "nothing else, frames that take half a frame to draw", 0, kHalfAFrame },
        { "a timer every frame, out of step, frames that take half a frame to draw", RunLoop::kFrameInterval,
            kHalfAFrame } };
    for (const auto& c : cases) {
        RealTime realTime;
        auto window = showWindow();
        auto view = std::make_shared<View>(Rect(0, 0, 20, 20));
        window->addSubview(view);
        framesPresentedOver(0.1);
        bool finished = false;
        Animator::animateWithDuration(
            1.0, 0, AnimationOptions::CurveLinear,
            [&] {
                view->setCenter({ 210, 10 });
            },
            [&](bool f) { finished = f; });
        int woken = 0;
        std::function<void()> wake = [&woken, &wake, every = c.wakeEvery] {
            if (++woken < 1000)
                base::Dispatch::after(every, wake);
        };
        // Out of step with the frames: half a frame after the first.
        if (c.wakeEvery > 0)
            base::Dispatch::after(RunLoop::kFrameInterval / 2, wake);
        int frames = framesPresentedOver(1.2, c.drawSeconds);
        EXPECT_TRUE(finished) << c.name;
        EXPECT_EQ(view->presentation().center, (Point { 210, 10 })) << c.name;
        if (c.wakeEvery > 0) {
            EXPECT_GT(woken, int(1.0 / c.wakeEvery) - 2) << c.name << ": the timer ran";
        }
        // A second of animation at one frame a frame interval after the last was drawn (60 frames
        // a second where drawing takes no time), and the frame that ends it.
        const int perSecond = int(1 / (RunLoop::kFrameInterval + c.drawSeconds));
        EXPECT_GE(frames, perSecond - 5) << c.name;
        EXPECT_LE(frames, perSecond + 2) << c.name;
        woken = 1000; // the timer stops
        framesPresentedOver(0.1);
        window->setHidden(true);
    }
}

// With the loop asleep when nothing changes, closing a window on top (an alert, the keyboard's keys)
// must itself ask for a new picture of what it uncovers, or its pixels would stay on screen.
TEST(Animator, HidingAWindowRedrawsTheWindowsItCovered)
{
    auto below = showWindow();
    auto above = showWindow(Rect(0, 200, 320, 280));
    framesPresentedOver(0.1);
    EXPECT_EQ(framesPresentedOver(0.5), 0);
    above->setHidden(true);
    EXPECT_TRUE(RunLoop::main().hasDirtyWindows());
    EXPECT_EQ(framesPresentedOver(0.1), 1);
}

} // namespace animatortests
