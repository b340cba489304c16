#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Status.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/host/InputEvent.h"

union SDL_Event;

namespace ui {
class FramePainter;
class Window;
}

namespace host {

namespace detail {
    class DesktopClipboard;
    class SdlDisplay;
}

// The desktop window the app runs in: one SDL window for ui::Screen::main()'s device, which fits the
// desktop (see detail::SdlDisplay: scaled down to the usable area, resizable, drawn at the desktop's
// scale factor, presented without OpenGL). It feeds mouse, wheel, keys and text to the view
// tree (through InputRouter), reports focus, hiding and closing to the life-cycle hooks below,
// and runs the main run loop: each turn runs ui::RunLoop, draws again only the part of the screen
// that changed (ui::FramePainter keeps the last frame) and sends only that part to the display,
// and then sleeps in SDL until the run loop's next deadline, an input event or a wake-up from
// base::Dispatch (work added from any thread). While open, the general ui::Pasteboard reads and
// writes the desktop clipboard (detail::DesktopClipboard: another program's text is read without
// stopping frames and keys).
//
// With TALLIBO_SHOW_REDRAWS=1 in the environment each frame's drawn area is tinted, in a colour
// that changes from frame to frame, for a person to see what a change redraws.
//
// One Window per process. Main thread only.
class Window {
public:
    // WithFirstFrame keeps the window off the desktop until its first frame is drawn, so that
    // the first thing the user sees of it is content and never an empty window.
    enum class Visibility { Shown, Hidden, WithFirstFrame };

    struct Options {
        std::string title = "Tallibo";
        std::string device; // a ui::Screen device name; empty keeps the screen's current device
        Visibility visibility = Visibility::Shown;
    };

    // Sets the screen's device and opens the window. Fails when the device is unknown or there is no
    // display to open a window on.
    [[nodiscard]] static base::Status open(const Options& options, std::unique_ptr<Window>& window);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Life cycle. Each is called on the main thread when the window gains or loses the keyboard
    // focus, goes out of sight or comes back, or the user asks to close it (the close button, or
    // the system's quit). The window is out of sight by any means the X server reports: minimised,
    // unmapped (another workspace, say) or covered whole by other windows; onHidden comes when the
    // first of these begins, onShown when the last ends. run() returns after onCloseRequested.
    std::function<void()> onFocusGained;
    std::function<void()> onFocusLost;
    std::function<void()> onHidden;
    std::function<void()> onShown;
    std::function<void()> onCloseRequested;

    // Called on the main thread each time the loop is about to sleep in SDL, with the longest it will
    // sleep (milliseconds; it never sleeps without a bound). For tests that follow the loop's sleeps.
    std::function<void(int milliseconds)> onSleep;
    // How many of the loop's sleeps lasted their whole length: no event or wake-up came to end them.
    int sleepsRunOut() const { return sleepsRunOut_; }

    // Whether the window is out of sight (see onHidden).
    bool isHidden() const { return minimized_ || unmapped_ || obscured_; }

    // Runs the loop until quit() or a close request.
    void run();
    // Makes run() return after the current turn. Main thread.
    void quit();

    // Says at once that the program is closing, for the time its last work takes (the store
    // closing, settings still on their way to a slow disk): a frame is shown, over everything
    // the app drew, of its content dimmed under "Closing…". Traces "Closing shown". Later calls
    // do nothing.
    void showClosing();
    bool isClosing() const { return closingCover_ != nullptr; }
    // Waits until `done` answers true while the program's last work runs elsewhere (after
    // showClosing()): the window goes on answering the desktop, its last frame shown again when it
    // is exposed and drawn anew when it is resized or shown again (tracing "Closing redrawn"), and
    // nothing reaches the app meanwhile: no input, no life-cycle hook, no work of the main queue.
    // `done` is asked whenever the loop wakes: at an event, when the main queue is given work, and
    // at least every tenth of a second. Main thread.
    void waitWhileClosing(const std::function<bool()>& done);

    // One turn of the loop without waiting: handles the SDL events that are queued, runs the run loop
    // and redraws what is dirty. Returns false once a close was requested. For tests and for callers
    // that interleave their own work.
    bool processPendingEvents();

    // Brings the window in front of the others with the keyboard focus, restoring it first when
    // minimised (another start of the app handed this one a request).
    void raise();
    // How many times raise() was called.
    int timesRaised() const { return timesRaised_; }

    // The SDL video driver the window runs on ("x11", "wayland", "dummy" ...), and whether that is
    // a display someone can see rather than SDL's dummy or offscreen stand-ins.
    std::string videoDriver() const;
    bool isOnDisplay() const;

    // Pixels per point of the window (2 on a typical HiDPI display).
    double scale() const;
    // The device's size in points, whatever the window's size.
    gfx::Size pointSize() const;
    // The window's size on the desktop (pixels on X11): the device size at the desktop's scale, made
    // smaller when that does not fit the screen, or what the user resized it to.
    gfx::Size windowSize() const;
    std::uint32_t windowId() const;
    // How many frames have been drawn and shown so far.
    int framesPresented() const { return framesPresented_; }
    // How many pixels showing them has copied, each copy counted (see detail::SdlDisplay).
    std::uint64_t pixelsCopiedToPresent() const;
    // Whether the window is on the desktop (shown, minimised or not).
    bool isShown() const;

    // The colour shown at `point` (in points) in the last frame, read back from the window's
    // renderer; nothing outside the window or when the renderer cannot read.
    std::optional<gfx::Color> colorShownAt(gfx::Point point);

private:
    Window() = default;

    void handle(const SDL_Event& event);
    void handleWindowEvent(WindowEvent event);
    // Calls a life-cycle hook, unless the program ends (waitWhileClosing()).
    void callUnlessClosing(const std::function<void()>& hook);
    void redrawIfNeeded();
    // Traces "Frames settled" once the frames presented (or the pointer releases delivered) since
    // the last such line have come to rest.
    void traceWhenSettled();
    // Shows the painter's frame (drawn already) in the window again.
    void presentFrame();
    void updateTextInput();
    // Milliseconds until the run loop's next deadline; -1 to sleep until an event comes.
    int millisecondsToWait() const;

    std::unique_ptr<detail::SdlDisplay> display_;
    std::unique_ptr<detail::DesktopClipboard> clipboard_;
    std::unique_ptr<ui::FramePainter> painter_;
    std::shared_ptr<ui::Window> closingCover_; // over everything once showClosing() was called
    std::uint32_t wakeUpEventType_ = 0;
    std::shared_ptr<std::atomic<bool>> wakeUpPending_; // shared with the hook, which any thread may call
    // The X server's time of the press or release whose SDL event comes next.
    std::optional<std::uint32_t> buttonTime_;
    bool running_ = false;
    bool closeRequested_ = false;
    // Why the window is out of sight; any of them hides it.
    bool minimized_ = false;
    bool unmapped_ = false;
    bool obscured_ = false;
    bool mustRedraw_ = true; // the whole frame, also when no window is dirty (first frame, resize)
    bool windowsDirty_ = false; // a window asked for a redraw: draw what changed
    bool showsRedraws_ = false;
    bool showWithFirstFrame_ = false;
    bool waitingWhileClosing_ = false; // in waitWhileClosing(): the hooks are not called
    bool textInputActive_ = false;
    int framesPresented_ = 0;
    int framesWhenSettled_ = 0; // framesPresented_ when the last "Frames settled" was traced
    std::uint64_t releasesWhenSettled_ = 0; // ui::PointerInput::releasesDelivered() then
    int timesRaised_ = 0;
    int sleepsRunOut_ = 0;
};

} // namespace host
