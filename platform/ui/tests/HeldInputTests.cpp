#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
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

    // Runs the loop as the window's host does: a turn, then a sleep until the next deadline, and
    // when there is none, asleep until an event comes, which no test posts. Returns the turns run.
    int runUntilAsleep()
    {
        int turns = 0;
        for (; turns < 200; ++turns) {
            auto deadline = RunLoop::main().nextDeadline();
            if (!deadline)
                break;
            const double wait = deadline->timeIntervalSinceDate(base::Clock::now());
            if (wait > 0)
                base::Clock::advance(wait);
            RunLoop::main().runOnce();
        }
        return turns;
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

// A key typed while a save ran on a worker, with nothing on screen moving, reached the form still
// saving at once: only moving views held keys. Work under way holds them as well, until it ends.
TEST(HeldInput, AKeyWaitsForWorkUnderWayWhenNothingMoves)
{
    auto window = showWindow();
    std::vector<std::string> log;
    auto form = std::make_shared<KeyLog>("form", Rect(0, 0, 320, 480), log);
    window->addSubview(form);
    ASSERT_TRUE(form->becomeFirstResponder());
    RunLoop::main().runOnce();
    ASSERT_EQ(Animator::inputHoldingMark(), 0u) << "something moves";

    auto saving = std::make_unique<HeldInput::Busy>();
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Return }));
    RunLoop::main().runOnce();
    EXPECT_EQ(join(log), "") << "a key reached the form while its save was under way";
    EXPECT_TRUE(HeldInput::hasHeldInput());

    saving.reset();
    runUntilAsleep();
    EXPECT_EQ(join(log), "form:Return");
    EXPECT_FALSE(HeldInput::hasHeldInput());
}

// A key held behind moving views stayed held, with the window's loop asleep, when what it waited
// for ended outside a frame of the loop: a view dropped while it moved (its animation ends with
// it), or work whose last hold went on a worker. Ctrl+Q then waited for an event that never came.
// Held input is delivered once what it waited for has ended, with no further event posted.
TEST(HeldInput, HeldInputIsDeliveredWhenWhatItWaitedForEndsWithNoFurtherEvent)
{
    RealTime realTime;
    struct Case {
        const char* name;
        bool moves; // a view moves when the key comes
        bool busy; // work is under way when the key comes
        std::function<void(std::shared_ptr<View>&, std::unique_ptr<HeldInput::Busy>&)> end;
    };
    const Case cases[] = {
        { "the animation runs to its end", true, false,
            [](std::shared_ptr<View>&, std::unique_ptr<HeldInput::Busy>&) {} },
        { "the moving view is dropped", true, false,
            [](std::shared_ptr<View>& moving, std::unique_ptr<HeldInput::Busy>&) {
                moving->removeFromSuperview();
                moving.reset();
            } },
        { "the work's last hold goes on a worker", false, true,
            [](std::shared_ptr<View>&, std::unique_ptr<HeldInput::Busy>& busy) {
                std::thread worker([held = std::move(busy)]() mutable { held.reset(); });
                worker.join();
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = showWindow();
        std::vector<std::string> log;
        auto form = std::make_shared<KeyLog>("form", Rect(0, 0, 320, 480), log);
        window->addSubview(form);
        ASSERT_TRUE(form->becomeFirstResponder());
        auto moving = std::make_shared<View>(Rect(0, 0, 10, 10));
        window->addSubview(moving);
        runUntilAsleep();
        if (c.moves)
            Animator::animateWithDuration(0.3, 0, AnimationOptions::None, [&] { moving->setCenter({ 200, 200 }); });
        std::unique_ptr<HeldInput::Busy> busy;
        if (c.busy)
            busy = std::make_unique<HeldInput::Busy>();
        advance(0.05);
        EXPECT_TRUE(KeyInput::deliverKey({ Key::Return }));
        RunLoop::main().runOnce();
        ASSERT_EQ(join(log), "") << "the key was not held";

        // The host goes to sleep here when nothing is due; ending work on a worker must wake it.
        std::atomic<bool> woken { false };
        if (c.busy) {
            ASSERT_FALSE(RunLoop::main().nextDeadline()) << "the loop does not sleep while work runs";
            base::Dispatch::main().setWakeUp([&woken] { woken = true; });
        }
        c.end(moving, busy);
        if (c.busy) {
            base::Dispatch::main().setWakeUp({});
            EXPECT_TRUE(woken) << "the loop sleeps on, waiting for an event, after the work ended";
        }
        runUntilAsleep();
        EXPECT_EQ(join(log), "form:Return") << "the held key waits for an event";
        EXPECT_FALSE(HeldInput::hasHeldInput());
        window->setHidden(true);
        HeldInput::reset();
    }
}

// A key pressed while a save waited for another program's lock was delivered to the failure
// message the save ended in, and closed it before it was read. An alert takes only what is
// pressed once it has come: what was held while the work ran is dropped, what comes during its
// opening reaches it.
TEST(HeldInput, AnAlertTakesOnlyTheInputGivenAfterItCame)
{
    RealTime realTime;
    auto window = showWindow();
    std::vector<std::string> log;
    auto form = std::make_shared<KeyLog>("form", Rect(0, 0, 320, 480), log);
    window->addSubview(form);
    ASSERT_TRUE(form->becomeFirstResponder());
    runUntilAsleep();

    std::vector<std::string> answers;
    auto busy = std::make_unique<HeldInput::Busy>();
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Return }));
    PointerInput::deliver(TouchPhase::Began, { 160, 240 });
    PointerInput::deliver(TouchPhase::Ended, { 160, 240 });
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Escape }));
    RunLoop::main().runOnce();
    ASSERT_EQ(join(log), "");

    // The work ends in a message, shown before its hold goes.
    auto alert = AlertController::alertControllerWithTitle("", "Could not be saved", AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle(
        "OK", AlertActionStyle::Cancel, [&](AlertAction& action) { answers.push_back(action.title()); }));
    alert->show();
    busy.reset();
    runUntilAsleep();
    EXPECT_EQ(join(answers), "") << "a key or click given before the message answered it";
    EXPECT_NE(alert->alertWindow(), nullptr) << "the message is gone";
    EXPECT_EQ(join(log), "") << "input given before the message reached what lies under it";
    EXPECT_FALSE(HeldInput::hasHeldInput());

    // A key pressed while the next message still opens is for that message.
    auto next = AlertController::alertControllerWithTitle("", "Try again later", AlertControllerStyle::Alert);
    next->addAction(AlertAction::actionWithTitle(
        "OK", AlertActionStyle::Cancel, [&](AlertAction& action) { answers.push_back(action.title()); }));
    next->show();
    advance(0.02);
    EXPECT_TRUE(KeyInput::deliverKey({ Key::Return }));
    runUntilAsleep();
    EXPECT_EQ(join(answers), "OK");
    EXPECT_EQ(next->alertWindow(), nullptr);
    EXPECT_EQ(join(log), "");
}

// A double click on Done: the first click saved and closed the form, and the second, held while
// the form closed, landed on the screen below and opened what lay under the pointer there. The
// second click of a double click held while its first closed the screen it pressed goes nowhere;
// one on a button that stays lands on it. A busy app reads the second click late: the X server's
// times of the clicks tell the double click then, not when the app read them.
TEST(PointerInput, TheSecondClickOfADoubleClickThatClosedItsScreenGoesNowhere)
{
    RealTime realTime;
    struct Case {
        const char* name;
        bool closes;
        const char* clicks; // the clicks the buttons took
        double readLate; // seconds the app takes to read the second click, with the server's times given
    };
    const Case cases[] = {
        { "Done closes its screen", true, "done", 0 },
        { "a button that stays", false, "stays stays", 0 },
        { "Done, its second click read late by a busy app", true, "done", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = showWindow();
        std::vector<std::string> clicks;
        auto below = Button::buttonWithType(ButtonType::System);
        below->setFrame(Rect(0, 0, 320, 480));
        below->addAction([&](Control&) { clicks.push_back("below"); }, ControlEvents::TouchUpInside);
        window->addSubview(below);
        auto screen = std::make_shared<View>(Rect(0, 0, 320, 480));
        window->presentOverlay(screen);
        auto button = Button::buttonWithType(ButtonType::System);
        button->setFrame(Rect(100, 100, 120, 44));
        button->addAction(
            [&](Control&) {
                clicks.push_back(c.closes ? "done" : "stays");
                Animator::animateWithDuration(
                    0.3, 0, AnimationOptions::None, [&] { screen->setAlpha(c.closes ? 0 : 0.9); },
                    [&](bool) {
                        if (c.closes)
                            screen->removeFromSuperview();
                    });
            },
            ControlEvents::TouchUpInside);
        screen->addSubview(button);
        runUntilAsleep();

        const Point point { 160, 122 };
        // The server's clock, near its wrap-around.
        std::optional<std::uint32_t> server;
        if (c.readLate > 0)
            server = 0xFFFFFFFFu - 50;
        auto at = [&](std::uint32_t later) {
            return server ? std::optional<std::uint32_t>(*server + later) : std::nullopt;
        };
        PointerInput::deliver(TouchPhase::Began, point, at(0));
        PointerInput::deliver(TouchPhase::Ended, point, at(80));
        base::Clock::advance(0.1 + c.readLate);
        PointerInput::deliver(TouchPhase::Began, point, at(160));
        PointerInput::deliver(TouchPhase::Ended, point, at(240));
        runUntilAsleep();
        EXPECT_EQ(join(clicks), c.clicks);
        EXPECT_FALSE(EventDispatcher::isTouching());
        EXPECT_FALSE(HeldInput::hasHeldInput());

        // A click that comes later is a click of its own, and goes where it lands.
        base::Clock::advance(1);
        PointerInput::deliver(TouchPhase::Began, point, at(1500));
        PointerInput::deliver(TouchPhase::Ended, point, at(1580));
        runUntilAsleep();
        EXPECT_EQ(join(clicks), std::string(c.clicks) + (c.closes ? " below" : " stays"));
        window->setHidden(true);
    }
}

} // namespace heldinputtests
