#include "platform/ui/HeldInput.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Animator.h"

namespace ui {

namespace {

    struct Held {
        HeldInput::Kind kind;
        std::function<void()> deliver;
        std::uint64_t mark; // waits for the animations of this mark (Animator::inputHoldingMark); 0: none
    };

    // Never destroyed, like the dispatcher's state.
    std::deque<Held>& held()
    {
        static base::NoDestructor<std::deque<Held>> events;
        return *events;
    }

    // The Busy holds alive, and whether the input held must wait for the animations that the end
    // of the last one started.
    // Atomic: the last owner of a hold may let it go on another thread.
    std::atomic<int> busyHolds { 0 };
    std::atomic<bool> waitsForWhatBusyStarted { false };

    // Whether input of `kind` waits for the animations running when it came: the moves and the
    // release of a press only follow it.
    bool waitsForAnimations(HeldInput::Kind kind)
    {
        return kind == HeldInput::Kind::Press || kind == HeldInput::Kind::Key || kind == HeldInput::Kind::Settle;
    }

} // namespace

bool HeldInput::holdIfNeeded(Kind kind, std::function<void()> deliver)
{
    auto& events = held();
    std::uint64_t mark = waitsForAnimations(kind) ? Animator::inputHoldingMark() : 0;
    if (events.empty() && mark == 0 && busyHolds == 0)
        return false;
    events.push_back({ kind, std::move(deliver), mark });
    return true;
}

bool HeldInput::deliverHeld()
{
    auto& events = held();
    if (busyHolds > 0)
        return false;
    if (waitsForWhatBusyStarted.exchange(false)) {
        auto next
            = std::find_if(events.begin(), events.end(), [](const Held& e) { return waitsForAnimations(e.kind); });
        if (next != events.end())
            next->mark = std::max(next->mark, Animator::inputHoldingMark());
    }
    bool delivered = false;
    while (!events.empty()) {
        if (busyHolds > 0)
            break; // what the input just delivered started work elsewhere: the rest waits for it
        if (events.front().mark != 0 && !Animator::hasPassedMark(events.front().mark))
            break;
        auto deliver = std::move(events.front().deliver);
        events.pop_front();
        const std::uint64_t before = Animator::inputHoldingMark();
        deliver();
        delivered = true;
        // What the input started (the amount popup opening on a digit, a popup closing on Enter)
        // holds what came after it, as it would have had each piece waited for the one before.
        // Animations that ran already (a pulse starting anew) hold nothing new.
        const std::uint64_t after = Animator::inputHoldingMark();
        if (after <= before)
            continue;
        auto next
            = std::find_if(events.begin(), events.end(), [](const Held& e) { return waitsForAnimations(e.kind); });
        if (next != events.end())
            next->mark = std::max(next->mark, after);
    }
    return delivered;
}

bool HeldInput::hasHeldInput()
{
    const auto& events = held();
    return std::any_of(events.begin(), events.end(), [](const Held& e) { return e.kind != Kind::Settle; });
}

bool HeldInput::isDue()
{
    const auto& events = held();
    if (events.empty() || busyHolds > 0)
        return false;
    if (waitsForWhatBusyStarted)
        return true;
    const std::uint64_t mark = events.front().mark;
    return mark == 0 || Animator::hasPassedMark(mark);
}

void HeldInput::alertShown()
{
    auto& events = held();
    const auto before = events.size();
    // A move or release held behind a dropped press goes with it; one whose press was delivered
    // before stays.
    bool pressDropped = false;
    std::erase_if(events, [&pressDropped](const Held& e) {
        switch (e.kind) {
        case Kind::Key:
            return true;
        case Kind::Press:
            pressDropped = true;
            return true;
        case Kind::PointerMove:
            return pressDropped;
        case Kind::PointerRelease: {
            const bool dropped = pressDropped;
            pressDropped = false;
            return dropped;
        }
        case Kind::Settle:
            return false;
        }
        return false;
    });
    // The window tests wait for this line before they look at what the input did not do.
    if (events.size() != before)
        base::trace("Held input dropped: " + std::to_string(before - events.size()) + " given before an alert came");
}

void HeldInput::pointerLost()
{
    auto& events = held();
    auto press = std::find_if(events.rbegin(), events.rend(), [](const Held& e) { return e.kind == Kind::Press; });
    if (press == events.rend())
        return;
    bool released = std::any_of(events.rbegin(), press, [](const Held& e) { return e.kind == Kind::PointerRelease; });
    if (released)
        return;
    // The press and its moves go; keys typed meanwhile stay.
    auto from = std::prev(press.base());
    auto kept = std::remove_if(
        from, events.end(), [](const Held& e) { return e.kind == Kind::Press || e.kind == Kind::PointerMove; });
    events.erase(kept, events.end());
}

void HeldInput::reset()
{
    held().clear();
    waitsForWhatBusyStarted = false;
}

HeldInput::Busy::Busy()
{
    ++busyHolds;
}

HeldInput::Busy::~Busy()
{
    if (--busyHolds != 0)
        return;
    waitsForWhatBusyStarted = true;
    // The last hold may go on a worker, with the window's loop asleep waiting for an event that
    // need not come: a turn of the main queue wakes it, and that turn delivers what was held.
    base::Dispatch::main().async([] {});
}

} // namespace ui
