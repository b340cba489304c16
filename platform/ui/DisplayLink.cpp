#include "platform/ui/DisplayLink.h"

#include <algorithm>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/RunLoop.h"

namespace ui {

namespace {

    // Clock readings are seconds since 1970 in doubles, good to about a microsecond.
    constexpr double kClockTolerance = 1e-6;

    // The links added to the run loop and not yet invalidated; the loop keeps them alive.
    std::vector<std::shared_ptr<DisplayLink>>& running()
    {
        static base::NoDestructor<std::vector<std::shared_ptr<DisplayLink>>> links;
        return *links;
    }

} // namespace

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback)
{
    return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(callback)));
}

double DisplayLink::duration()
{
    return RunLoop::kFrameInterval;
}

void DisplayLink::addToRunLoop()
{
    if (added_ || !callback_)
        return;
    added_ = true;
    due_ = base::Clock::now().dateByAddingTimeInterval(duration());
    auto& links = running();
    for (auto& link : links) {
        if (link.get() == this)
            return;
    }
    links.push_back(shared_from_this());
}

void DisplayLink::invalidate()
{
    auto keep = std::move(callback_); // the callback may be the one running now
    callback_ = nullptr;
    added_ = false;
    std::erase_if(running(), [this](const auto& link) { return link.get() == this; });
}

void DisplayLink::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    if (!paused)
        due_ = base::Clock::now().dateByAddingTimeInterval(duration());
}

void DisplayLink::fireDue(base::Date now)
{
    auto links = running();
    for (auto& link : links) {
        if (!link->callback_ || link->paused_ || now.timeIntervalSinceDate(link->due_) < -kClockTolerance)
            continue;
        link->timestamp_ = now;
        // The next frame keeps the beat, but a late turn does not call for the frames it missed.
        link->due_ = link->due_.dateByAddingTimeInterval(duration());
        if (link->due_.timeIntervalSinceDate(now) <= kClockTolerance)
            link->due_ = now.dateByAddingTimeInterval(duration());
        auto callback = link->callback_;
        callback(*link);
    }
}

std::optional<base::Date> DisplayLink::nextDeadline()
{
    std::optional<base::Date> earliest;
    for (const auto& link : running()) {
        if (!link->callback_ || link->paused_)
            continue;
        if (!earliest || link->due_ < *earliest)
            earliest = link->due_;
    }
    return earliest;
}

} // namespace ui
