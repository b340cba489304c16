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
    Animator::tick(now);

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
    if (Animator::needsFrames(includeEndless))
        consider(now.dateByAddingTimeInterval(kFrameInterval));
    if (includeEndless)
        consider(DisplayLink::nextDeadline());
    return earliest;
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
