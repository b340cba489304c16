#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Animator.h"
#include "platform/ui/PointerInput.h"

#include "UiTestSupport.h"

namespace pointerinputtests {

using namespace ui;
using namespace ui::testing;

namespace {

    struct RealTime {
        RealTime() { Animator::setInstant(false); }
        ~RealTime() { Animator::setInstant(true); }
    };

    void click(Point point)
    {
        PointerInput::deliver(TouchPhase::Began, point);
        PointerInput::deliver(TouchPhase::Ended, point);
        RunLoop::main().runOnce();
    }

} // namespace

// A click during a popup's close was taken by the popup on its way out (its overlay stays until
// the close's completion removes it), so the form under it never saw it. It now waits for the
// close and its completion and lands on the form; two quick clicks land in order. Views animated
// with AllowUserInteraction keep taking clicks at once.
TEST(PointerInput, AClickDuringAnAnimationLandsWhereTheViewsEndUp)
{
    RealTime realTime;
    struct Case {
        const char* name;
        AnimationOptions options;
        const char* atOnce; // what the views saw right after the clicks
        const char* after; // and once the close has run
    };
    const Case cases[] = {
        { "takes no touches", AnimationOptions::None, "", "form:began form:ended form:began form:ended" },
        { "allows interaction", AnimationOptions::AllowUserInteraction,
            "popup:began popup:ended popup:began popup:ended", "popup:began popup:ended popup:began popup:ended" },
    };
    for (const auto& c : cases) {
        auto window = showWindow();
        std::vector<std::string> log;
        auto form = std::make_shared<RecordingView>("form", Rect(0, 0, 320, 480), log);
        auto popup = std::make_shared<RecordingView>("popup", Rect(0, 0, 320, 480), log);
        auto content = std::make_shared<View>(Rect(40, 40, 240, 240));
        window->addSubview(form);
        window->addSubview(popup);
        popup->addSubview(content);
        Animator::animateWithDuration(
            0.5, 0, c.options, [&] { content->setAlpha(0); }, [&](bool) { popup->removeFromSuperview(); });
        advance(0.1);
        click({ 100, 100 });
        click({ 120, 100 });
        EXPECT_EQ(join(log), c.atOnce) << c.name;
        advance(0.5);
        RunLoop::main().runOnce();
        EXPECT_EQ(join(log), c.after) << c.name;
        EXPECT_FALSE(PointerInput::hasHeldInput()) << c.name;
        window->setHidden(true);
    }
}

// A click waits only for the animations that ran when it landed: one that keeps starting anew from
// its completion (a pulse) must not hold it for ever.
TEST(PointerInput, AClickWaitsOnlyForTheAnimationsRunningWhenItLanded)
{
    RealTime realTime;
    auto window = showWindow();
    std::vector<std::string> log;
    auto form = std::make_shared<RecordingView>("form", Rect(0, 0, 320, 480), log);
    auto pulse = std::make_shared<View>(Rect(0, 0, 10, 10));
    window->addSubview(form);
    window->addSubview(pulse);
    std::function<void()> beat = [&] {
        Animator::animateWithDuration(
            0.2, 0, AnimationOptions::None, [&] { pulse->setAlpha(pulse->alpha() > 0.5 ? 0.2 : 1); },
            [&](bool finished) {
                if (finished)
                    beat();
            });
    };
    beat();
    advance(0.05);
    click({ 100, 100 });
    EXPECT_EQ(join(log), "");
    for (int frame = 0; frame < 20 && log.empty(); ++frame)
        advance(RunLoop::kFrameInterval);
    EXPECT_EQ(join(log), "form:began form:ended");
    EXPECT_TRUE(pulse->isAnimating()) << "the pulse goes on";
    Animator::removeAllAnimations(*pulse);
    beat = nullptr;
    RunLoop::main().runOnce();
}

// A close that ends in two steps, the second one with nothing left to move (its completion only
// waits for the next frame), left the popup in place for a frame after its animations had ended:
// a click held during the close landed on the popup. It waits for the completions due as well.
TEST(PointerInput, AClickWaitsForTheCompletionsTheAnimationsLeftDue)
{
    RealTime realTime;
    auto window = showWindow();
    std::vector<std::string> log;
    auto form = std::make_shared<RecordingView>("form", Rect(0, 0, 320, 480), log);
    auto popup = std::make_shared<RecordingView>("popup", Rect(0, 0, 320, 480), log);
    auto content = std::make_shared<View>(Rect(40, 40, 240, 240));
    window->addSubview(form);
    window->addSubview(popup);
    popup->addSubview(content);
    Animator::animateWithDuration(
        0.3, 0, AnimationOptions::None, [&] { content->setAlpha(0); },
        [content, popup](bool) {
            Animator::animateWithDuration(
                0.2, 0, AnimationOptions::None, [content] { content->setAlpha(0); },
                [popup](bool) { popup->removeFromSuperview(); });
        });
    advance(0.1);
    click({ 100, 100 });
    EXPECT_EQ(join(log), "");
    advance(0.3);
    advance(RunLoop::kFrameInterval);
    EXPECT_FALSE(popup->superview()) << "the close never ended";
    EXPECT_EQ(join(log), "form:began form:ended");
    window->setHidden(true);
}

// Focus lost while a press is held: the press whose release never came is dropped (it would leave
// a finger down on what it lands on), a whole click held before it still lands.
TEST(PointerInput, LosingThePointerDropsAHeldPressWithoutItsRelease)
{
    RealTime realTime;
    auto window = showWindow();
    std::vector<std::string> log;
    auto form = std::make_shared<RecordingView>("form", Rect(0, 0, 320, 480), log);
    auto moving = std::make_shared<View>(Rect(0, 0, 10, 10));
    window->addSubview(form);
    window->addSubview(moving);
    Animator::animateWithDuration(0.3, 0, AnimationOptions::None, [&] { moving->setCenter({ 200, 200 }); });
    click({ 100, 100 });
    PointerInput::deliver(TouchPhase::Began, { 50, 50 });
    PointerInput::deliver(TouchPhase::Moved, { 60, 50 });
    PointerInput::pointerLost();
    advance(0.5);
    RunLoop::main().runOnce();
    EXPECT_EQ(join(log), "form:began form:ended");
    EXPECT_FALSE(EventDispatcher::isTouching());
    EXPECT_FALSE(PointerInput::hasHeldInput());
}

} // namespace pointerinputtests
