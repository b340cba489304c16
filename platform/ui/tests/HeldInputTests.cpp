#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Animator.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/PointerInput.h"

#include "UiTestSupport.h"

// Input that comes while views move: clicks and keys wait, in order, for the views to be in
// place (ui::HeldInput), then go where the views came to rest.
namespace heldinputtests {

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

    // A view that logs the keys and the text that reach it, and takes them: "name:Return",
    // "name:text s". Its first responder is typed into; elsewhere text reaches it on the chain.
    class KeyLog : public View {
    public:
        KeyLog(std::string name, const Rect& frame, std::vector<std::string>& log)
            : View(frame)
            , name_(std::move(name))
            , log_(log)
        {
        }
        std::function<void()> onReturn;

        bool canBecomeFirstResponder() const override { return true; }
        void insertText(const std::string& text) override { log_.push_back(name_ + ":text " + text); }
        bool typeIntoScreen(const std::string& text) override
        {
            insertText(text);
            return true;
        }
        bool handleOwnKey(const KeyEvent& event) override
        {
            if (event.key != Key::Return)
                return false;
            log_.push_back(name_ + ":Return");
            if (onReturn)
                onReturn();
            return true;
        }
        void touchesBegan(const TouchSet&) override { log_.push_back(name_ + ":began"); }
        void touchesEnded(const TouchSet&) override { log_.push_back(name_ + ":ended"); }

    private:
        std::string name_;
        std::vector<std::string>& log_;
    };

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
        EXPECT_FALSE(HeldInput::hasHeldInput()) << c.name;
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
    HeldInput::pointerLost();
    advance(0.5);
    RunLoop::main().runOnce();
    EXPECT_EQ(join(log), "form:began form:ended");
    EXPECT_FALSE(EventDispatcher::isTouching());
    EXPECT_FALSE(HeldInput::hasHeldInput());
}

// Held input was let go once the animations it waited for had ended, also while the completion
// of one of them still had to run on the next turn (a close in two steps, the second with nothing
// left to move): the click landed on the popup that completion was about to remove.
TEST(HeldInput, AClickWaitsForTheCompletionsOfTheAnimationsNotOnlyForTheirEnd)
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
        0.5, 0, AnimationOptions::None, [&] { content->setAlpha(0); },
        [&](bool) {
            Animator::animateWithDuration(
                0.2, 0, AnimationOptions::None, [&] { content->setAlpha(0); },
                [&](bool) { popup->removeFromSuperview(); });
        });
    advance(0.1);
    click({ 100, 100 });
    advance(0.5); // the fade ends; the second step's completion is due on the next turn
    EXPECT_EQ(join(log), "") << "the click went to the popup before its close had run";
    RunLoop::main().runOnce();
    EXPECT_EQ(join(log), "form:began form:ended");
    EXPECT_FALSE(HeldInput::hasHeldInput());
}

// Keys typed ahead were dropped: Enter and Ctrl+S pressed while a popup still opened or closed
// reached the popup on its way in or out, which took or ignored them, and the form never saved.
// Keys wait as clicks do, in one line with them, and what a key starts (Enter closing the popup)
// holds the input typed after it, as if each had waited for the one before.
TEST(HeldInput, KeysAndClicksTypedAheadArriveInOrderWhereTheViewsCameToRest)
{
    RealTime realTime;
    auto window = showWindow();
    std::vector<std::string> log;
    auto form = std::make_shared<KeyLog>("form", Rect(0, 0, 320, 480), log);
    window->addSubview(form);
    ASSERT_TRUE(form->becomeFirstResponder());
    auto popup = std::make_shared<KeyLog>("popup", Rect(0, 0, 320, 480), log);
    auto panel = std::make_shared<View>(Rect(40, 40, 240, 240));
    popup->addSubview(panel);
    panel->setAlpha(0);
    window->presentOverlay(popup);
    Animator::animateWithDuration(0.3, 0, AnimationOptions::None, [&] { panel->setAlpha(1); });
    popup->onReturn = [&] {
        Animator::animateWithDuration(
            0.3, 0, AnimationOptions::None, [&] { panel->setAlpha(0); }, [&](bool) { popup->removeFromSuperview(); });
    };

    advance(0.05);
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Return })) << "a held key counts as taken";
    PointerInput::deliver(TouchPhase::Began, { 20, 20 });
    PointerInput::deliver(TouchPhase::Ended, { 20, 20 });
    EXPECT_TRUE(KeyInput::deliverText("s"));
    EXPECT_EQ(join(log), "") << "input reached the popup while it opened";

    advance(0.3); // opened: Enter closes it, and what came after Enter waits for the close
    EXPECT_EQ(join(log), "popup:Return");
    advance(0.35);
    EXPECT_EQ(join(log), "popup:Return form:began form:ended form:text s");
    EXPECT_FALSE(HeldInput::hasHeldInput());
}

// Ctrl+S saved the form on a worker and the screen closed when the answer came: the keys typed
// after it (Ctrl+N, an amount), held while the form still opened, were delivered with it at once
// and reached the screen still saving, which ignored them. Input waits while such work is under
// way, and then for the close its answer starts.
TEST(HeldInput, KeysWaitForWorkUnderWayAndForTheCloseItsAnswerStarts)
{
    RealTime realTime;
    auto window = showWindow();
    std::vector<std::string> log;
    auto home = std::make_shared<KeyLog>("home", Rect(0, 0, 320, 480), log);
    window->addSubview(home);
    auto form = std::make_shared<KeyLog>("form", Rect(0, 0, 320, 480), log);
    form->setAlpha(0);
    window->presentOverlay(form);
    ASSERT_TRUE(form->becomeFirstResponder());
    Animator::animateWithDuration(0.3, 0, AnimationOptions::None, [&] { form->setAlpha(1); });
    std::unique_ptr<HeldInput::Busy> saving;
    form->onReturn = [&] { saving = std::make_unique<HeldInput::Busy>(); };

    advance(0.05);
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Return }));
    EXPECT_TRUE(KeyInput::deliverText("n"));
    advance(0.3); // opened: Enter starts the save, and the key after it waits for the answer
    EXPECT_EQ(join(log), "form:Return") << "a key reached the form while its save was under way";
    advance(0.5);
    EXPECT_EQ(join(log), "form:Return");

    // The answer comes: the form closes, and the hold goes.
    Animator::animateWithDuration(
        0.3, 0, AnimationOptions::None, [&] { form->setAlpha(0); },
        [&](bool) {
            form->removeFromSuperview();
            (void)home->becomeFirstResponder();
        });
    saving.reset();
    advance(0.1);
    EXPECT_EQ(join(log), "form:Return") << "a key reached the form while it closed";
    advance(0.3);
    EXPECT_EQ(join(log), "form:Return home:text n");
    EXPECT_FALSE(HeldInput::hasHeldInput());
}

} // namespace heldinputtests
