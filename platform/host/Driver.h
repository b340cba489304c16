#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Status.h"
#include "platform/gfx/Bitmap.h"
#include "platform/host/InputEvent.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {
class View;
class Window;
}

namespace host {

// Runs the app without a display, for tests and screenshots: the windows of ui::Screen::main() are
// driven with the same input a user gives the SDL window (through InputRouter), the run loop is
// pumped by hand, time moves only when advance() says so (base::Clock), and any window or the whole
// screen renders to a bitmap or a PNG.
//
// Actions name a view by what it says (tap("Done")), by accessibility identifier (tapId) or by tag
// (tapTag), or give a point in screen coordinates. An action on a view fails, with a message that
// says why, when the view is not found, not shown, or covered at its centre by another view; after
// an action the run loop is pumped until idle. Main thread only.
class Driver {
public:
    // Uses the screen's current device; with a device name, switches the screen to that device first.
    // `scale` is the pixels per point of rendered pictures; 0 takes the device's scale.
    // Requires: `device` is empty or a name of ui::Screen::devices().
    explicit Driver(std::string_view device = {}, double scale = 0);

    // Shows `content` filling a new key window and pumps until idle. Returns the window.
    std::shared_ptr<ui::Window> showInWindow(std::shared_ptr<ui::View> content);

    // Runs run-loop turns until nothing is due at the current time, no window waits for layout and
    // no work handed to another thread is awaited on the main queue (base::MainQueue::Awaited,
    // waited for in real time, a minute at most). False when that does not happen within
    // `maximumTurns` (something keeps adding work).
    static constexpr int kPumpTurns = 1000;
    bool pumpUntilIdle(int maximumTurns = kPumpTurns);
    // Moves the clock forward by `seconds`, stopping at each deadline on the way (timers, delayed work,
    // animation frames, long presses) to run what is due then, and ends idle at the new time.
    void advance(double seconds);

    // Finding views (nullptr when there is none).
    std::shared_ptr<ui::View> find(std::string_view label) const;
    std::shared_ptr<ui::View> findId(std::string_view identifier) const;
    std::shared_ptr<ui::View> findTag(int tag) const;

    // Taps: a touch down and up at the same place. When a recognizer still waits to decide (a single
    // tap waiting for a double tap to fail), the clock moves on until it has, so a tap always has its
    // effect and two taps in a row are two single taps.
    [[nodiscard]] base::Status tap(std::string_view label);
    [[nodiscard]] base::Status tapId(std::string_view identifier);
    [[nodiscard]] base::Status tapTag(int tag);
    [[nodiscard]] base::Status tapView(const std::shared_ptr<ui::View>& view);
    void tapAt(ui::Point point);

    // Holds a finger still for `seconds` (long-press recognizers need 0.5) and lifts it.
    [[nodiscard]] base::Status longPress(std::string_view label, double seconds = 1.0);
    [[nodiscard]] base::Status longPressView(const std::shared_ptr<ui::View>& view, double seconds = 1.0);
    void longPressAt(ui::Point point, double seconds = 1.0);

    // Moves a finger from `from` to `to` in `steps` moves spread over `seconds`.
    void drag(ui::Point from, ui::Point to, double seconds = 0.3, int steps = 10);
    // Drags from the view's centre by (dx, dy).
    [[nodiscard]] base::Status dragView(const std::shared_ptr<ui::View>& view, double dx, double dy);
    // A quick flick of 120 points from the view's centre in `direction`.
    [[nodiscard]] base::Status swipe(std::string_view label, ui::SwipeDirection direction);
    [[nodiscard]] base::Status swipeView(const std::shared_ptr<ui::View>& view, ui::SwipeDirection direction);
    void swipeAt(ui::Point point, ui::SwipeDirection direction);

    // Keyboard: text and keys go where a user's would (host::InputRouter): typeText fails when
    // nothing took the text (no first responder, and no screen that types without one).
    [[nodiscard]] base::Status typeText(std::string_view text);
    void pressKey(ui::Key key, bool shift = false, bool control = false);
    // Ctrl with a letter or digit: pressShortcut('c') copies.
    void pressShortcut(char32_t character, bool shift = false);

    // Wheel scrolling over a view or a point; positive dy scrolls down.
    [[nodiscard]] base::Status scroll(std::string_view label, double dx, double dy);
    [[nodiscard]] base::Status scrollView(const std::shared_ptr<ui::View>& view, double dx, double dy);
    void scrollAt(ui::Point point, double dx, double dy);

    // Pictures. render() draws the whole screen (windows bottom to top over black); renderView() one
    // view and its subviews with its bounds at the origin.
    gfx::Bitmap render() const;
    gfx::Bitmap renderView(ui::View& view) const;
    // The first pixel where a frame differs from a whole redraw of the same moment, as text;
    // empty when they are equal.
    static std::string firstDifferingPixel(const gfx::Bitmap& drawn, const gfx::Bitmap& whole);
    // Writes render() as a PNG, once the windows are laid out and nothing is due (work another
    // thread will hand back is not waited for: a save under way shows as under way). A bare file
    // name goes into base::testing::snapshotFolder() when running under tests
    // (TALLIBO_TEST_BINARY_DIR set) or the working folder otherwise; a path with a folder is used
    // as it is. Returns where the file went through `written` when given.
    [[nodiscard]] base::Status snapshot(const std::filesystem::path& name, std::filesystem::path* written = nullptr);
    [[nodiscard]] base::Status snapshot(
        ui::View& view, const std::filesystem::path& name, std::filesystem::path* written = nullptr);

    // The view trees of every window as indented text (see TreeDump).
    std::string dumpTree() const;

    double scale() const { return scale_; }

private:
    enum class Awaited { WaitFor, Leave };
    // pumpUntilIdle(), waiting for awaited work or leaving it.
    bool pump(int maximumTurns, Awaited awaited);
    [[nodiscard]] base::Status locate(
        const std::shared_ptr<ui::View>& view, std::string_view description, ui::Point& point) const;
    static std::string describe(const std::shared_ptr<ui::View>& view);
    void deliver(const InputEvent& event);
    void settleGestures();
    static std::filesystem::path snapshotPath(const std::filesystem::path& name);
    // Writes the bitmap as the snapshot of that name (see snapshot), creating its folder.
    [[nodiscard]] static base::Status writeSnapshot(
        const gfx::Bitmap& bitmap, const std::filesystem::path& name, std::filesystem::path* written);

    double scale_ = 1;
};

} // namespace host
