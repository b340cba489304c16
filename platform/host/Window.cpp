#include "platform/host/Window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include <SDL.h>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/gfx/Bitmap.h"
#include "platform/host/InputRouter.h"
#include "platform/host/detail/DesktopClipboard.h"
#include "platform/host/detail/SdlDisplay.h"
#include "platform/host/detail/SdlEvents.h"
#include "platform/host/detail/XVisibility.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/FramePainter.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace host {

namespace {

    // The longest single sleep. Deadlines are measured on base::Clock, which a debugger or a test may
    // move; sleeping in bounded steps keeps the loop from oversleeping such a change.
    constexpr int kLongestWaitMilliseconds = 1000;

    void callHook(const std::function<void()>& hook)
    {
        if (hook)
            hook();
    }

} // namespace

base::Status Window::open(const Options& options, std::unique_ptr<Window>& window)
{
    auto& screen = ui::Screen::main();
    if (!options.device.empty()) {
        auto device = ui::Screen::deviceNamed(options.device);
        if (!device)
            return base::Status::other("Unknown device \"" + options.device + "\"");
        screen.setDevice(*device);
    }
    std::unique_ptr<Window> made(new Window);
    auto visibility = options.visibility == Visibility::Shown ? detail::Visibility::Shown : detail::Visibility::Hidden;
    made->showWithFirstFrame_ = options.visibility == Visibility::WithFirstFrame;
    auto showRedraws = base::Paths::environment("TALLIBO_SHOW_REDRAWS");
    made->showsRedraws_ = !showRedraws.empty() && showRedraws != "0";
    if (auto status = detail::SdlDisplay::open(options.title, screen.bounds().size, visibility, made->display_);
        !status)
        return status;

    made->wakeUpEventType_ = SDL_RegisterEvents(1);
    if (made->wakeUpEventType_ == std::uint32_t(-1))
        return base::Status::other("Could not register the wake-up event with SDL");
    made->wakeUpPending_ = std::make_shared<std::atomic<bool>>(false);
    base::Dispatch::main().setWakeUp([type = made->wakeUpEventType_, pending = made->wakeUpPending_] {
        // One queued wake-up is enough however much work arrives before the loop gets to it.
        if (pending->exchange(true))
            return;
        SDL_Event event {};
        event.type = type;
        SDL_PushEvent(&event);
    });
    made->clipboard_ = std::make_unique<detail::DesktopClipboard>();
    ui::Pasteboard::general().setSystemClipboard(made->clipboard_->connection());
    window = std::move(made);
    return base::Status::ok();
}

Window::~Window()
{
    if (wakeUpPending_)
        base::Dispatch::main().setWakeUp({});
    if (clipboard_)
        ui::Pasteboard::general().setSystemClipboard({});
}

void Window::raise()
{
    ++timesRaised_;
    display_->raise();
}

std::string Window::videoDriver() const
{
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

bool Window::isOnDisplay() const
{
    auto driver = videoDriver();
    return !driver.empty() && driver != "dummy" && driver != "offscreen" && driver != "evdev";
}

double Window::scale() const
{
    return display_->scale();
}

gfx::Size Window::pointSize() const
{
    return display_->pointSize();
}

gfx::Size Window::windowSize() const
{
    return display_->windowSize();
}

std::uint32_t Window::windowId() const
{
    return display_->windowId();
}

std::uint64_t Window::pixelsCopiedToPresent() const
{
    return display_->pixelsCopied();
}

bool Window::isShown() const
{
    return display_->isShown();
}

void Window::run()
{
    running_ = true;
    // The turn may call quit(), so look at running_ after it.
    while (processPendingEvents() && running_) {
        traceWhenSettled();
        const int wait = millisecondsToWait();
        if (onSleep)
            onSleep(wait);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, wait))
            handle(event);
        else
            ++sleepsRunOut_;
    }
    running_ = false;
}

void Window::traceWhenSettled()
{
    // What the window tests wait for after a key or a click, instead of a time: the frames it led
    // to have come to rest, and what they set off has run (nothing animates, nothing waits to be
    // drawn, and no delayed step, such as a popup that closes a moment after a choice, is due
    // within kSettledHorizon). A timer further off does not count. A pointer release delivered
    // since counts as a frame: a click that drew nothing when let go has come to rest too.
    constexpr double kSettledHorizon = 1;
    const std::uint64_t releases = ui::PointerInput::releasesDelivered();
    if ((framesPresented_ == framesWhenSettled_ && releases == releasesWhenSettled_)
        || ui::RunLoop::main().hasDirtyWindows())
        return;
    auto next = ui::RunLoop::main().nextDeadline();
    if (next && next->timeIntervalSinceDate(base::Clock::now()) <= kSettledHorizon)
        return;
    framesWhenSettled_ = framesPresented_;
    releasesWhenSettled_ = releases;
    base::trace("Frames settled");
}

void Window::quit()
{
    running_ = false;
}

void Window::showClosing()
{
    // Above the app's own windows, the lock's included: it only dims what they show.
    constexpr ui::WindowLevel kClosingLevel = ui::kWindowLevelShield + 1;
    constexpr double kDimming = 0.55;
    constexpr double kTextSize = 20;
    // The word sits on a dark card of its own, legible over whatever the window shows.
    constexpr double kCardShade = 0.85;
    constexpr double kCardPadding = 24;
    constexpr double kCardHeight = 48;
    constexpr double kCardRadius = 12;
    if (closingCover_)
        return;
    closingCover_ = std::make_shared<ui::Window>();
    closingCover_->setWindowLevel(kClosingLevel);
    closingCover_->setCanBecomeKey(false);
    closingCover_->setBackgroundColor(ui::Color::withWhite(0, kDimming));
    auto label = std::make_shared<ui::Label>();
    label->setText(base::L("Closing…"));
    label->setFont(ui::Font::systemFontOfSize(kTextSize, gfx::FontWeight::Medium));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::withWhite(0.1, kCardShade));
    label->layer().setCornerRadius(kCardRadius);
    label->setClipsToBounds(true);
    const ui::Rect shown = closingCover_->bounds();
    const double width = std::min(shown.width(), label->sizeThatFits(shown.size).width + 2 * kCardPadding);
    label->setFrame(ui::Rect(shown.midX() - width / 2, shown.midY() - kCardHeight / 2, width, kCardHeight));
    closingCover_->addSubview(label);
    closingCover_->setHidden(false);
    // Drawn now: what follows may keep this thread from the loop for a while.
    windowsDirty_ = true;
    redrawIfNeeded();
    base::trace("Closing shown");
}

void Window::callUnlessClosing(const std::function<void()>& hook)
{
    // While the program ends, nothing of the app runs on this thread any more.
    if (!waitingWhileClosing_)
        callHook(hook);
}

void Window::waitWhileClosing(const std::function<bool()>& done)
{
    constexpr int kLongestLookMilliseconds = 100;
    waitingWhileClosing_ = true;
    while (!done()) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, kLongestLookMilliseconds))
            continue;
        bool answered = false;
        do {
            if (event.type == wakeUpEventType_) {
                wakeUpPending_->store(false);
                continue;
            }
            // Input goes nowhere; what the desktop did to the window is followed.
            if (auto translation = detail::translateSdlEvent(event); translation.window) {
                handleWindowEvent(*translation.window);
                answered = answered || *translation.window == WindowEvent::Exposed
                    || *translation.window == WindowEvent::Resized || *translation.window == WindowEvent::Shown
                    || *translation.window == WindowEvent::Restored || *translation.window == WindowEvent::Revealed;
            }
        } while (SDL_PollEvent(&event));
        redrawIfNeeded();
        if (answered && !minimized_)
            base::trace("Closing redrawn");
    }
    waitingWhileClosing_ = false;
}

bool Window::processPendingEvents()
{
    SDL_Event event;
    while (!closeRequested_ && SDL_PollEvent(&event))
        handle(event);
    if (closeRequested_)
        return false;
    auto dirty = ui::RunLoop::main().runOnce();
    if (!dirty.empty())
        windowsDirty_ = true;
    redrawIfNeeded();
    updateTextInput();
    return !closeRequested_;
}

int Window::millisecondsToWait() const
{
    auto deadline = ui::RunLoop::main().nextDeadline();
    if (!deadline)
        return kLongestWaitMilliseconds;
    double seconds = deadline->timeIntervalSinceDate(base::Clock::now());
    if (seconds <= 0)
        return 0;
    return int(std::min<double>(kLongestWaitMilliseconds, std::ceil(seconds * 1000)));
}

void Window::handle(const SDL_Event& event)
{
    if (event.type == wakeUpEventType_) {
        wakeUpPending_->store(false);
        return;
    }
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg) {
        if (auto time = detail::primaryButtonTime(*event.syswm.msg))
            buttonTime_ = time;
    }
    auto translation = detail::translateSdlEvent(event);
    if (translation.input) {
        if (auto* pointer = std::get_if<PointerEvent>(&*translation.input);
            pointer && pointer->phase != PointerPhase::Move)
            pointer->serverMilliseconds = std::exchange(buttonTime_, std::nullopt);
        InputRouter::deliver(*translation.input);
    }
    if (translation.window)
        handleWindowEvent(*translation.window);
}

void Window::handleWindowEvent(WindowEvent event)
{
    bool wasHidden = isHidden();
    switch (event) {
    case WindowEvent::FocusGained:
        callUnlessClosing(onFocusGained);
        break;
    case WindowEvent::FocusLost:
        // The button may be released where we cannot see it; no finger may stay down, now or
        // once a held press is delivered.
        ui::EventDispatcher::cancelAllTouches();
        ui::HeldInput::pointerLost();
        callUnlessClosing(onFocusLost);
        break;
    case WindowEvent::Minimized:
        minimized_ = true;
        break;
    case WindowEvent::Restored:
        minimized_ = false;
        mustRedraw_ = true;
        break;
    case WindowEvent::Hidden:
        unmapped_ = true;
        break;
    case WindowEvent::Shown:
        // Back from being unmapped: draw afresh. A window first shown with its first frame already
        // shows what is current.
        if (unmapped_)
            mustRedraw_ = true;
        unmapped_ = false;
        break;
    case WindowEvent::Obscured:
        obscured_ = true;
        break;
    case WindowEvent::Revealed:
        obscured_ = false;
        mustRedraw_ = true;
        break;
    case WindowEvent::CloseRequested:
        if (closeRequested_)
            break;
        closeRequested_ = true;
        callUnlessClosing(onCloseRequested);
        break;
    case WindowEvent::Exposed:
        // The desktop lost the window's pixels: the last frame goes back at once, before the rest
        // of the turn's work.
        if (painter_ && !mustRedraw_ && !minimized_)
            presentFrame();
        else
            mustRedraw_ = true;
        break;
    case WindowEvent::Resized:
        if (display_->refreshSize())
            painter_.reset();
        mustRedraw_ = true;
        break;
    }
    // The hooks run before this turn draws, so what they change (the lock coming up) is in the
    // first frame drawn after the window comes back.
    if (isHidden() != wasHidden)
        callUnlessClosing(isHidden() ? onHidden : onShown);
}

namespace {

    detail::PixelsView pixelsOf(const gfx::Bitmap& frame)
    {
        return { reinterpret_cast<const unsigned char*>(frame.row(0)), frame.pixelWidth(), frame.pixelHeight(),
            frame.stride() };
    }

} // namespace

void Window::presentFrame()
{
    display_->present(pixelsOf(painter_->frame()));
}

void Window::redrawIfNeeded()
{
    if (minimized_)
        return;
    if (!mustRedraw_ && painter_ && !windowsDirty_ && !ui::DamageTracker::hasPendingDamage())
        return;
    if (!painter_) {
        painter_
            = std::make_unique<ui::FramePainter>(display_->pixelWidth(), display_->pixelHeight(), display_->scale());
        ui::Screen::main().setDrawingScale(display_->scale());
        painter_->setShowsDrawnAreas(showsRedraws_);
    }
    if (mustRedraw_)
        painter_->invalidate();
    mustRedraw_ = false;
    windowsDirty_ = false;
    ui::Region painted = painter_->paint();
    if (painted.isEmpty())
        return;
    if (painted == ui::Region(painter_->pixelBounds()))
        presentFrame();
    else
        display_->present(pixelsOf(painter_->frame()), painted);
    ++framesPresented_;
    if (showWithFirstFrame_) {
        // Shown now that there is something to show; the desktop's first exposure presents this
        // frame again, without drawing it anew.
        showWithFirstFrame_ = false;
        display_->show();
    }
}

void Window::updateTextInput()
{
    // Typed text is taken with or without a first responder: a form types digits into its amount
    // and a list into its search field (ui::KeyInput).
    bool wanted = ui::Screen::main().keyWindow() != nullptr;
    if (wanted == textInputActive_)
        return;
    textInputActive_ = wanted;
    if (wanted)
        display_->startTextInput();
    else
        display_->stopTextInput();
}

std::optional<gfx::Color> Window::colorShownAt(gfx::Point point)
{
    int x = int(std::floor(point.x * display_->scale()));
    int y = int(std::floor(point.y * display_->scale()));
    auto pixel = display_->readPixel(x, y);
    if (!pixel)
        return std::nullopt;
    return gfx::Color::fromRGBA8(
        int((*pixel >> 16) & 0xFF), int((*pixel >> 8) & 0xFF), int(*pixel & 0xFF), int((*pixel >> 24) & 0xFF));
}

} // namespace host
