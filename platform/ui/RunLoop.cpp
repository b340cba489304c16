#include "platform/ui/RunLoop.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Animator.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

RunLoop& RunLoop::main()
{
    static base::NoDestructor<RunLoop> loop;
    return *loop;
}

std::vector<std::shared_ptr<Window>> RunLoop::runOnce()
{
    base::Dispatch::main().runPending();

    base::Date now = base::Clock::now();
    EventDispatcher::fireDeadlines(now);
    DisplayLink::fireDue(now);
    // Each frame of the animations is drawn once: woken again before the next is due, the loop
    // leaves them where they are, and draws only what the turn's work changed.
    if (Animator::hasPendingCompletions() || frameIsDue(now)) {
        Animator::tick(now);
        lastFrame_ = Animator::needsFrames(true) ? std::optional(now) : std::nullopt;
        frameDone_.reset();
    }

    // Layout after the animations' completions, which often change the tree; then the pointer
    // input held while they ran lands on the tree as they left it, and what it changed is laid out.
    for (auto& window : Screen::main().windows())
        window->layoutIfNeeded();
    if (HeldInput::deliverHeld()) {
        for (auto& window : Screen::main().windows())
            window->layoutIfNeeded();
    }

    // The ring follows what moved under it (a list scrolled, a popup slid in): its old and new
    // place are damaged now, before the frame is painted.
    for (auto& window : Screen::main().windows())
        window->keyboardFocus().updateRing();

    std::vector<std::shared_ptr<Window>> dirty;
    for (auto& window : Screen::main().windows()) {
        if (window->needsRedraw())
            dirty.push_back(window);
    }
    return dirty;
}

std::optional<base::Date> RunLoop::deadline(bool includeEndless) const
{
    base::Date now = base::Clock::now();
    if (Animator::hasPendingCompletions() || HeldInput::isDue())
        return now;
    std::optional<base::Date> earliest;
    auto consider = [&](std::optional<base::Date> candidate) {
        if (candidate && (!earliest || *candidate < *earliest))
            earliest = candidate;
    };
    consider(base::Dispatch::main().nextDeadline());
    consider(EventDispatcher::nextDeadline());
    if (Animator::needsFrames(includeEndless)) {
        // The next frame comes a frame interval after the last was drawn, whatever woke the loop
        // since.
        if (lastFrame_ && !frameDone_ && lastFrame_->timeIntervalSinceDate(now) <= 0)
            frameDone_ = now;
        bool paced = frameDone_ && frameDone_->timeIntervalSinceDate(now) <= 0;
        consider((paced ? *frameDone_ : now).dateByAddingTimeInterval(kFrameInterval));
    }
    if (includeEndless)
        consider(DisplayLink::nextDeadline());
    return earliest;
}

bool RunLoop::frameIsDue(base::Date now) const
{
    // A timer that fires a moment early still finds its frame due.
    constexpr double kEarly = 0.001;
    if (!lastFrame_)
        return true;
    double since = now.timeIntervalSinceDate(frameDone_.value_or(*lastFrame_));
    // A clock set back (a test's) starts the frames anew.
    return since < 0 || since >= kFrameInterval - kEarly;
}

std::optional<base::Date> RunLoop::nextDeadline() const
{
    return deadline(true);
}

bool RunLoop::isIdle() const
{
    return !deadline(false);
}

bool RunLoop::hasDirtyWindows() const
{
    const auto& windows = Screen::main().windows();
    return std::any_of(windows.begin(), windows.end(), [](const auto& window) { return window->needsRedraw(); });
}

} // namespace ui
