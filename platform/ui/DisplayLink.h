#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/Date.h"

namespace ui {

// Calls a function once a frame (every RunLoop::kFrameInterval) while it is running: for work
// that follows the screen's refresh, such as scrolling a list while a dragged row is held near
// its edge. Made with create(); addToRunLoop starts it and the run loop keeps it alive until
// invalidate(), which the owner must call when done (the callback often holds its owner).
// A running link asks the host for frames, but, like an endless animation, does not keep the
// headless driver's pump busy. Main thread only.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    using Callback = std::function<void(DisplayLink& link)>;

    static std::shared_ptr<DisplayLink> create(Callback callback);

    // The first call comes one frame later.
    void addToRunLoop();
    // Stops the calls for good and drops the callback (and what it holds). Safe from inside it.
    void invalidate();
    bool isValid() const { return static_cast<bool>(callback_); }

    bool isPaused() const { return paused_; }
    void setPaused(bool paused);

    // The time of the frame being called for, and the time between frames.
    base::Date timestamp() const { return timestamp_; }
    static double duration();

    // ---- For the run loop ----
    // Calls every running link whose frame is due at `now`.
    static void fireDue(base::Date now);
    // When the next running link is due; nothing when none runs.
    static std::optional<base::Date> nextDeadline();

private:
    explicit DisplayLink(Callback callback)
        : callback_(std::move(callback))
    {
    }

    Callback callback_;
    bool paused_ = false;
    bool added_ = false;
    base::Date timestamp_;
    base::Date due_;
};

} // namespace ui
