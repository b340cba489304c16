#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/NoDestructor.h"

namespace ui {

class Window;

// The main thread's loop, run by the host (the SDL window or the headless driver): each turn
// runs what is due at base::Clock::now() and tells the host what to redraw and when to come back.
// Nothing here sleeps or waits; the host sleeps until nextDeadline() or until woken
// (base::Dispatch's wake-up hook, input events). Main thread only.
class RunLoop {
public:
    static constexpr double kFrameInterval = 1.0 / 60;

    static RunLoop& main();

    // One turn:
    // 1. the main queue's due work (base::Dispatch), 2. gesture deadlines (long presses),
    // 3. display links that are due, 4. animations and their completions (running animations
    // move on once a frame interval: a turn in between, for a timer, work a worker handed back
    // or input, shows what that changed, not one more step of them), 5. pending layout of
    // every visible window, 6. input held while animations ran (ui::HeldInput).
    // Returns the visible windows that need redrawing, bottom first; the host draws them (with
    // ui::Renderer) and clears their flag.
    std::vector<std::shared_ptr<Window>> runOnce();

    // When the next turn has work: now when work or held input that may go waits, the next frame
    // while animations run, else the earliest timer, delayed call, gesture deadline or display
    // link; nothing when only input can bring work. Endless animations (spinners) count unless the animator is instant.
    std::optional<base::Date> nextDeadline() const;

    // True when nothing is due now or later apart from endless animations and display links; the
    // headless driver
    // pumps until this holds.
    bool isIdle() const;

    // Whether any visible window waits for layout or redrawing.
    bool hasDirtyWindows() const;

private:
    friend class base::NoDestructor<RunLoop>; // made once, by main()
    RunLoop() = default;
    std::optional<base::Date> deadline(bool includeEndless) const;
    // Whether running animations are due to move on at `now`.
    bool frameIsDue(base::Date now) const;

    // When the animations last moved on while some ran; nothing while none runs.
    std::optional<base::Date> lastFrame_;
    // When the host first asked for the next deadline after that: the frame it drew then was done.
    mutable std::optional<base::Date> frameDone_;
};

} // namespace ui
