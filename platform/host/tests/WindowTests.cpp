// The SDL window, run on SDL's dummy video driver: no display is needed, events are pushed into SDL's
// queue as a display would deliver them, and the frames are read back from the renderer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/host/Window.h"
#include "platform/host/detail/SdlDisplay.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "XEventsForTests.h"

namespace {

const ui::Color kBefore = ui::Color::fromRGBA8(231, 76, 60);
const ui::Color kAfter = ui::Color::fromRGBA8(46, 204, 113);

class TextTarget : public ui::View {
public:
    using ui::View::View;
    bool canBecomeFirstResponder() const override { return true; }
};

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        host::Window::Options options;
        options.visibility = host::Window::Visibility::Hidden;
        auto status = host::Window::open(options, window);
        ASSERT_TRUE(status) << status.message();
        content = std::make_shared<ui::Window>();
        content->setBackgroundColor(ui::Color::white());
        content->makeKeyAndVisible();
    }

    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void pushButton(Uint32 type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        event.button.windowID = window->windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }

    SDL_Event windowEvent(Uint8 which) const
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = which;
        return event;
    }

    void pushWindowEvent(Uint8 which) { push(windowEvent(which)); }

    std::unique_ptr<host::Window> window;
    std::shared_ptr<ui::Window> content;
};

} // namespace

TEST_F(HostWindowTest, OpensAtTheDeviceSizeAndRefusesUnknownDevices)
{
    EXPECT_EQ(window->pointSize(), ui::Screen::main().bounds().size);
    EXPECT_DOUBLE_EQ(window->scale(), 1) << "the dummy display has one pixel per point";

    std::unique_ptr<host::Window> other;
    host::Window::Options options;
    options.device = "Toaster";
    auto status = host::Window::open(options, other);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message(), "Unknown device \"Toaster\"");
    EXPECT_FALSE(other);
}

TEST_F(HostWindowTest, ClickReachesTheViewAndOnlyChangesAreRedrawn)
{
    auto button = std::make_shared<ui::Control>(ui::Rect(100, 200, 120, 60));
    button->setBackgroundColor(kBefore);
    int taps = 0;
    button->addAction(
        [&](ui::Control& sender) {
            ++taps;
            sender.setBackgroundColor(kAfter);
        },
        ui::ControlEvents::TouchUpInside);
    content->addSubview(button);

    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_EQ(window->framesPresented(), 1);
    EXPECT_EQ(window->colorShownAt({ 160, 230 }), kBefore);
    EXPECT_EQ(window->colorShownAt({ 20, 20 }), ui::Color::white());
    EXPECT_FALSE(window->colorShownAt({ 20, 5000 })) << "outside the window";

    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_EQ(window->framesPresented(), 1) << "nothing changed, nothing drawn";

    // The frame's pixels went into the window once, and only the button's: they were copied into
    // a texture and from it into the window's framebuffer.
    auto copiedBefore = window->pixelsCopiedToPresent();
    pushButton(SDL_MOUSEBUTTONDOWN, 150, 220);
    pushButton(SDL_MOUSEBUTTONUP, 152, 221);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(window->framesPresented(), 2);
    EXPECT_EQ(window->colorShownAt({ 160, 230 }), kAfter);
    EXPECT_EQ(window->colorShownAt({ 90, 230 }), ui::Color::white()) << "beside the button, kept";
    EXPECT_EQ(window->pixelsCopiedToPresent() - copiedBefore, 120u * 60u);

    // A click with the other button is no touch.
    SDL_Event right {};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 150;
    right.button.y = 220;
    push(right);
    right.type = SDL_MOUSEBUTTONUP;
    push(right);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_EQ(taps, 1);
}

TEST_F(HostWindowTest, WindowEventsReachTheLifeCycleHooks)
{
    std::string log;
    window->onFocusGained = [&] { log += "focus+ "; };
    window->onFocusLost = [&] { log += "focus- "; };
    window->onHidden = [&] { log += "hidden "; };
    window->onShown = [&] { log += "shown "; };
    window->onCloseRequested = [&] { log += "close "; };

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(window->processPendingEvents());
    EXPECT_EQ(log, "focus+ focus- hidden shown ");

    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window->processPendingEvents()) << "a close request ends the loop";
    EXPECT_EQ(log, "focus+ focus- hidden shown close ") << "one close, however it was asked for";
}

// Used to go wrong: only minimising counted as leaving the screen, so a window unmapped (another
// workspace) or covered whole by other windows never told the app it was out of sight. Every way
// the X server reports is one hiding, ended only when none of them holds any more.
TEST_F(HostWindowTest, HiddenByAnyMeansIsOneHiding)
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    enum class Step { Minimise, Restore, Unmap, Map, Cover, Uncover };
    auto eventFor = [this](Step step) {
        switch (step) {
        case Step::Minimise:
            return windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        case Step::Restore:
            return windowEvent(SDL_WINDOWEVENT_RESTORED);
        case Step::Unmap:
            return windowEvent(SDL_WINDOWEVENT_HIDDEN);
        case Step::Map:
            return windowEvent(SDL_WINDOWEVENT_SHOWN);
        case Step::Cover:
            return hosttest::visibilityNotify(true);
        case Step::Uncover:
            break;
        }
        return hosttest::visibilityNotify(false);
    };
    struct Case {
        const char* name;
        std::vector<Step> steps; // each pushed and handled in a turn of its own
        const char* hooks;
    };
    const Case cases[] = {
        { "minimised and restored", { Step::Minimise, Step::Restore }, "hidden shown " },
        { "unmapped and mapped again (another workspace)", { Step::Unmap, Step::Map }, "hidden shown " },
        // SDL reports an unmapped window as minimised too, and its return as restored.
        { "unmapped as SDL reports it", { Step::Unmap, Step::Minimise, Step::Map, Step::Restore }, "hidden shown " },
        { "covered whole, then partly in sight", { Step::Cover, Step::Uncover }, "hidden shown " },
        { "restored while still covered", { Step::Cover, Step::Minimise, Step::Restore }, "hidden " },
        { "mapped and in sight at the start", { Step::Map, Step::Uncover, Step::Restore }, "" },
    };
    for (const auto& c : cases) {
        std::string log;
        window->onHidden = [&] { log += "hidden "; };
        window->onShown = [&] { log += "shown "; };
        for (auto step : c.steps) {
            push(eventFor(step));
            ASSERT_TRUE(window->processPendingEvents());
        }
        EXPECT_EQ(log, c.hooks) << c.name;
        EXPECT_EQ(window->isHidden(), std::string(c.hooks) == "hidden ") << c.name;
        // Back in sight for the next case.
        window->onHidden = window->onShown = {};
        for (auto step : { Step::Map, Step::Restore, Step::Uncover }) {
            push(eventFor(step));
            ASSERT_TRUE(window->processPendingEvents());
        }
        ASSERT_FALSE(window->isHidden()) << c.name;
    }
}

TEST_F(HostWindowTest, LosingFocusEndsATouchInProgress)
{
    auto button = std::make_shared<ui::Control>(ui::Rect(100, 200, 120, 60));
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    content->addSubview(button);

    pushButton(SDL_MOUSEBUTTONDOWN, 150, 220);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_TRUE(button->isTracking());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushButton(SDL_MOUSEBUTTONUP, 150, 220);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_FALSE(button->isTracking());
    EXPECT_EQ(taps, 0) << "a release after the focus went away is no tap";
}

// A busy app read a double click's second press on Done seconds after the first, took it for a
// click of its own, and delivered it to the screen below the form that Done had closed. The window
// takes each press's and release's time from the X event SDL hands on just before the button
// event, and a double click is told by those server times, whenever the app reads the clicks.
TEST_F(HostWindowTest, ADoubleClickIsToldByTheServersTimesOfItsClicks)
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    ui::Animator::setInstant(false);
    struct Case {
        const char* name;
        std::uint32_t apart; // server milliseconds from the first click's release to the second's press
        double readApart; // seconds on the app's clock between reading the two clicks
        const char* clicks; // the clicks the controls took
    };
    const Case cases[] = {
        { "a double click read at once", 80, 0.08, "done" },
        { "a double click read 2 s late by a busy app", 80, 2, "done" },
        { "two clicks 1.5 s apart read close together", 1500, 0.05, "done below" },
    };
    // The server's clock, near its wrap-around.
    std::uint32_t server = 0xFFFFFFFFu - 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string clicks;
        auto below = std::make_shared<ui::Control>(content->bounds());
        below->addAction(
            [&](ui::Control&) { clicks += clicks.empty() ? "below" : " below"; }, ui::ControlEvents::TouchUpInside);
        content->addSubview(below);
        // Done fades its screen out and then removes it, as a form's Done closes the form.
        auto screen = std::make_shared<ui::View>(content->bounds());
        screen->setBackgroundColor(kBefore);
        content->addSubview(screen);
        auto done = std::make_shared<ui::Control>(ui::Rect(100, 200, 120, 60));
        done->addAction(
            [&](ui::Control&) {
                clicks += clicks.empty() ? "done" : " done";
                ui::Animator::animateWithDuration(
                    0.3, 0, ui::AnimationOptions::None, [&] { screen->setAlpha(0); },
                    [&](bool) { screen->removeFromSuperview(); });
            },
            ui::ControlEvents::TouchUpInside);
        screen->addSubview(done);
        ASSERT_TRUE(window->processPendingEvents());

        auto click = [&](std::uint32_t pressed) {
            push(hosttest::primaryButton(true, pressed));
            pushButton(SDL_MOUSEBUTTONDOWN, 150, 220);
            push(hosttest::primaryButton(false, pressed + 60));
            pushButton(SDL_MOUSEBUTTONUP, 150, 220);
        };
        click(server);
        ASSERT_TRUE(window->processPendingEvents());
        ASSERT_EQ(clicks, "done");
        base::Clock::advance(c.readApart);
        click(server + 60 + c.apart);
        // The second click waits for the fade; the loop runs on until the screen has gone and
        // nothing is held.
        for (int frame = 0; frame < 100 && (screen->superview() || ui::HeldInput::hasHeldInput()); ++frame) {
            ASSERT_TRUE(window->processPendingEvents());
            base::Clock::advance(ui::RunLoop::kFrameInterval);
        }
        ASSERT_TRUE(window->processPendingEvents());
        EXPECT_FALSE(screen->superview()) << "Done never closed its screen";
        EXPECT_FALSE(ui::HeldInput::hasHeldInput());
        EXPECT_EQ(clicks, c.clicks);

        below->removeFromSuperview();
        // The next case's clicks are clicks of their own.
        server += 10'000;
        base::Clock::advance(10);
    }
}

// Typed text is taken without a first responder too (a form types digits into its amount, a list
// into its search field), so text input runs while a window of the app is key, and only then.
TEST_F(HostWindowTest, TextInputRunsWhileAWindowIsKey)
{
    auto target = std::make_shared<TextTarget>(ui::Rect(20, 100, 200, 40));
    content->addSubview(target);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "with no first responder";

    ASSERT_TRUE(target->becomeFirstResponder());
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_TRUE(SDL_IsTextInputActive());

    ASSERT_TRUE(target->resignFirstResponder());
    content->setHidden(true);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "with no key window";
}

// Text an input method committed was typed as it came, whatever its bytes. It is valid text
// before a field keeps it: an ill-formed sequence replaced, control characters left out.
TEST_F(HostWindowTest, TextFromAnInputMethodIsMadeValidBeforeAFieldKeepsIt)
{
    auto field = std::make_shared<ui::TextField>(ui::Rect(20, 100, 200, 40));
    content->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    struct Case {
        const char* name;
        const char* typed;
        const char* kept;
    } cases[] = {
        { "letters and an emoji", "Caf\xC3\xA9 \xF0\x9F\x92\xB6", "Caf\xC3\xA9 \xF0\x9F\x92\xB6" },
        { "a Latin-1 byte", "caf\xE9!", "caf\xEF\xBF\xBD!" },
        { "an escape and a bell", "a\x1B[1mb\x07", "a[1mb" },
    };
    for (const auto& c : cases) {
        field->setText("");
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window->windowId();
        std::snprintf(event.text.text, sizeof event.text.text, "%s", c.typed);
        push(event);
        ASSERT_TRUE(window->processPendingEvents());
        EXPECT_EQ(field->text(), c.kept) << c.name;
    }
}

TEST_F(HostWindowTest, WorkAddedFromAnotherThreadWakesTheLoop)
{
    // With nothing due the loop sleeps in SDL for its longest sleep; only the main queue's wake-up can
    // end that sleep early. The work comes from another thread as the loop goes to sleep.
    std::vector<int> sleeps;
    window->onSleep = [&](int milliseconds) {
        sleeps.push_back(milliseconds);
        if (sleeps.size() > 1)
            return;
        std::thread helper([&] { base::Dispatch::main().async([&] { window->quit(); }); });
        helper.join();
    };
    window->run();
    ASSERT_EQ(sleeps.size(), 1u) << "the work ended the first sleep";
    EXPECT_GT(sleeps[0], 0) << "nothing was due: the loop had no reason to come back at once";
    EXPECT_EQ(window->sleepsRunOut(), 0) << "the loop slept its whole sleep before it ran the work";
}

// The window tests wait, after a click, for the "Frames settled" that follows its "Pointer
// released": that line must come also when the release (and its press) drew nothing, else such a
// wait has nothing to end it but a time.
TEST_F(HostWindowTest, AClickThatDrawsNothingComesToRestAfterItsRelease)
{
    const bool tracing = base::Log::tracing();
    base::Log::setTracing(true);
    // One turn of the loop: it runs what is pending, traces, and is woken from its sleep to stop.
    auto turn = [this] {
        bool asked = false;
        window->onSleep = [&](int) {
            if (std::exchange(asked, true))
                return;
            std::thread helper([&] { base::Dispatch::main().async([&] { window->quit(); }); });
            helper.join();
        };
        window->run();
        window->onSleep = nullptr;
    };
    auto logText = [] {
        std::ifstream in(base::Paths::logs() / std::string(base::Log::fileName()));
        return std::string { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    };
    turn(); // the first frame, come to rest
    const int frames = window->framesPresented();
    const std::string before = logText();
    ASSERT_NE(before.rfind("Frames settled"), std::string::npos) << before;

    // On the plain window: nothing to highlight, nothing to draw.
    pushButton(SDL_MOUSEBUTTONDOWN, 20, 20);
    pushButton(SDL_MOUSEBUTTONUP, 20, 20);
    turn();
    base::Log::setTracing(tracing);
    EXPECT_EQ(window->framesPresented(), frames) << "the click drew something: it shows nothing here";
    const std::string after = logText().substr(before.size());
    const auto released = after.find("Pointer released");
    ASSERT_NE(released, std::string::npos) << after;
    EXPECT_NE(after.find("Frames settled", released), std::string::npos) << after;
}

namespace {

// Makes the loop's sleeps move base::Clock (fixed) by what each is allowed to last, as though each
// ran its whole length, and notes them; stops the loop when it never gets anywhere.
void followSleepsOnAFixedClock(host::Window& window, std::vector<int>& sleeps)
{
    base::Clock::set(base::Date(1'767'225'600));
    window.onSleep = [&window, &sleeps](int milliseconds) {
        sleeps.push_back(milliseconds);
        base::Clock::advance(milliseconds / 1000.0);
        if (sleeps.size() >= 100)
            window.quit();
    };
}

} // namespace

TEST_F(HostWindowTest, SleepsUntilTheNextTimer)
{
    std::vector<int> sleeps;
    followSleepsOnAFixedClock(*window, sleeps);
    bool fired = false;
    base::Dispatch::after(0.3, [&] {
        fired = true;
        window->quit();
    });
    window->run();
    EXPECT_TRUE(fired);
    // One sleep, to the timer's time: neither a busy loop nor a sleep past its deadline.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_GE(sleeps[0], 300) << "the loop woke before its timer was due";
    EXPECT_LE(sleeps[0], 301) << "the loop overslept its deadline";
    EXPECT_EQ(window->sleepsRunOut(), 1) << "nothing but the time running out ended the sleep";
}

TEST_F(HostWindowTest, AHeldButtonWakesTheLoopForALongPress)
{
    std::vector<int> sleeps;
    followSleepsOnAFixedClock(*window, sleeps);
    const base::Date pressed = base::Clock::now();
    base::Date began;
    auto target = std::make_shared<ui::View>(ui::Rect(50, 100, 200, 200));
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::GestureRecognizerState::Began)
            return;
        began = base::Clock::now();
        window->quit();
    });
    longPress->setMinimumPressDuration(0.2);
    target->addGestureRecognizer(longPress);
    content->addSubview(target);

    // Nothing else is scheduled: the loop must wake by itself when the press has lasted long enough.
    pushButton(SDL_MOUSEBUTTONDOWN, 150, 200);
    window->run();
    EXPECT_EQ(longPress->state(), ui::GestureRecognizerState::Began);
    ASSERT_EQ(sleeps.size(), 1u) << "one sleep, to the end of the press";
    EXPECT_GE(sleeps[0], 200);
    EXPECT_LE(sleeps[0], 201) << "the loop slept past the press's deadline";
    EXPECT_GE(began.timeIntervalSinceDate(pressed), 0.2);
}

// Copy and paste used to stay inside the app: the pasteboard kept its text to itself.
TEST_F(HostWindowTest, PasteboardGoesThroughTheDesktopClipboardWhileTheWindowIsOpen)
{
    auto& pasteboard = ui::Pasteboard::general();
    pasteboard.setString("12.50");
    char* shown = SDL_GetClipboardText();
    ASSERT_TRUE(shown);
    EXPECT_STREQ(shown, "12.50") << "a copy in the app reaches the desktop";
    SDL_free(shown);

    ASSERT_EQ(SDL_SetClipboardText("Groceries \xE2\x82\xAC"), 0) << SDL_GetError();
    EXPECT_EQ(pasteboard.string(), "Groceries \xE2\x82\xAC") << "a copy elsewhere can be pasted in the app";

    window.reset();
    pasteboard.setString("kept in the app");
    EXPECT_EQ(pasteboard.string(), "kept in the app") << "without a window the pasteboard keeps its own text";
}

TEST(HostWindowFit, TheWindowSizeFitsTheDesktopAndFollowsItsScale)
{
    struct Case {
        ui::Size device;
        double desktopScale;
        ui::Size available;
        ui::Size expected;
    };
    const Case cases[] = {
        { { 375, 667 }, 1, { 1920, 1040 }, { 375, 667 } }, // fits as it is
        { { 768, 1024 }, 1, { 1920, 1000 }, { 750, 1000 } }, // the tablet on a 1080p screen with panels
        { { 768, 1024 }, 1, { 1280, 760 }, { 570, 760 } },
        { { 375, 667 }, 2, { 2560, 1520 }, { 750, 1334 } }, // a high-density desktop
        { { 375, 667 }, 2, { 1280, 760 }, { 427, 760 } }, // ... whose screen is small
        { { 1024, 768 }, 1, { 700, 2000 }, { 700, 525 } }, // narrow
        { { 375, 667 }, 1, { 0, 0 }, { 375, 667 } }, // the usable area is unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::detail::fittedWindowSize(c.device, c.desktopScale, c.available), c.expected)
            << c.device.width << "x" << c.device.height << " at " << c.desktopScale << " in " << c.available.width
            << "x" << c.available.height;
}

TEST(HostWindowFit, TheDesktopScaleComesFromGdkScaleOrXftDpi)
{
    struct Case {
        const char* gdkScale;
        const char* resources;
        double expected;
    };
    const Case cases[] = {
        { "", "", 1 },
        { "2", "", 2 },
        { "2", "Xft.dpi:\t144\n", 2 }, // GDK_SCALE wins
        { "", "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2 },
        { "", "Xft.dpi:\t144", 1.5 },
        { "", "Xft.dpi:\t96\n", 1 },
        { "", "Xft.dpi:\t72\n", 1 }, // never below one pixel a point
        { "", "Xft.dpi:\t9600\n", 4 }, // nor absurdly large
        { "", "Xft.dpi:\tlarge\n", 1 },
        { "0", "", 1 },
        { "two", "", 1 },
        { "", "Xcursor.size:\t24\n", 1 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(host::detail::desktopScaleFrom(c.gdkScale, c.resources), c.expected)
            << "GDK_SCALE=" << c.gdkScale << " resources=" << c.resources;
}

// SDL's dummy display is 1024×768: the tablet does not fit and is scaled down; clicks, drawing and
// reading back stay in the device's points; a resized window scales the content again.
TEST(HostWindowFit, ATabletLargerThanTheDisplayIsScaledDownAndStaysUsable)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<host::Window> window;
    host::Window::Options options;
    options.device = "iPad";
    options.visibility = host::Window::Visibility::Hidden;
    ASSERT_TRUE(host::Window::open(options, window));
    SDL_Rect usable {};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    auto device = ui::Screen::main().bounds().size;
    ASSERT_EQ(device, (ui::Size { 768, 1024 }));
    EXPECT_EQ(window->pointSize(), device) << "the app still sees the tablet's points";
    EXPECT_LE(window->windowSize().height, usable.h);
    EXPECT_LE(window->windowSize().width, usable.w);
    EXPECT_LT(window->scale(), 1);
    EXPECT_NEAR(window->scale(), window->windowSize().height / device.height, 0.01);

    auto content = std::make_shared<ui::Window>();
    content->setBackgroundColor(ui::Color::white());
    content->makeKeyAndVisible();
    auto button = std::make_shared<ui::Control>(ui::Rect(600, 900, 100, 80));
    button->setBackgroundColor(kBefore);
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    content->addSubview(button);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_EQ(window->colorShownAt({ 650, 940 }), kBefore);
    EXPECT_EQ(window->colorShownAt({ 100, 100 }), ui::Color::white());

    // A click where the button shows in the smaller window lands on it.
    auto click = [&](double x, double y) {
        for (Uint32 type : { SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP }) {
            SDL_Event event {};
            event.type = type;
            event.button.windowID = window->windowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = int(x);
            event.button.y = int(y);
            SDL_PushEvent(&event);
        }
        window->processPendingEvents();
    };
    double scale = window->windowSize().width / device.width;
    click(650 * scale, 940 * scale);
    EXPECT_EQ(taps, 1);
    click(100 * scale, 100 * scale);
    EXPECT_EQ(taps, 1) << "a click elsewhere misses it";

    // Resized by the user: the content is drawn at the new size, in its own shape.
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window->windowId());
    ASSERT_TRUE(sdlWindow);
    SDL_SetWindowSize(sdlWindow, 384, 600);
    SDL_Event resized {};
    resized.type = SDL_WINDOWEVENT;
    resized.window.windowID = window->windowId();
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 384;
    resized.window.data2 = 600;
    SDL_PushEvent(&resized);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_DOUBLE_EQ(window->scale(), 0.5) << "384 of 768 points wide; the height is left over";
    EXPECT_EQ(window->colorShownAt({ 650, 940 }), kBefore);
    int framesBefore = window->framesPresented();
    EXPECT_GE(framesBefore, 2) << "the resize was drawn";
}

// The app's window used to go on the desktop as soon as it was made, and stayed empty there until
// the launch had drawn its first screen.
TEST_F(HostWindowTest, AWindowShownWithItsFirstFrameStaysOffTheDesktopUntilThatFrameIsDrawn)
{
    window.reset();
    host::Window::Options options;
    options.visibility = host::Window::Visibility::WithFirstFrame;
    auto status = host::Window::open(options, window);
    ASSERT_TRUE(status) << status.message();
    EXPECT_FALSE(window->isShown());

    content->setBackgroundColor(kBefore);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(window->framesPresented(), 1);
    EXPECT_EQ(window->colorShownAt({ 20, 20 }), kBefore);

    // The desktop's exposure of the window shows the same frame again, without drawing it anew.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(window->processPendingEvents());
    EXPECT_EQ(window->framesPresented(), 1);
    EXPECT_EQ(window->colorShownAt({ 20, 20 }), kBefore);
}
