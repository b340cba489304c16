#pragma once

#include <functional>
#include <memory>

#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/View.h"

namespace ui {

// Window levels: windows are drawn bottom to top by level (then by the order they became
// visible) and touches go to the topmost visible window that a point hits. Any double is a
// valid level.
using WindowLevel = double;
inline constexpr WindowLevel kWindowLevelNormal = 0;
inline constexpr WindowLevel kWindowLevelStatusBar = 1000;
inline constexpr WindowLevel kWindowLevelAlert = 2000;
// A window at this level or above (an app lock) stays above every alert shown later, and while one
// is visible no window below it becomes key; nothing else is placed there.
inline constexpr WindowLevel kWindowLevelShield = 1e9;

// The root of a view tree on the screen. A window is listed on the screen (Screen::windows())
// while it is visible, and the screen keeps it alive for that time; a hidden window is dropped
// from the list. One visible window is the key window: it gets keyboard events through its first
// responder.
//
// The root view controller slot: view controllers (a later layer) call setRootViewController
// with the controller and its view; the window shows that view filling its bounds and keeps the
// controller alive. Main thread only.
class Window : public View {
public:
    // A window covering the main screen.
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    Window* asWindow() override { return this; }

    WindowLevel windowLevel() const { return level_; }
    void setWindowLevel(WindowLevel level);

    // Shows the window and makes it the key window, unless a window of a higher level that may be
    // key shows (an alert, an app lock): the keys stay with that one, and come here when it goes.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Whether the window may be the key window (true by default). The window of the on-screen
    // keyboard may not: the keys stay with the input it serves, also when a window above it goes.
    bool canBecomeKey() const { return canBecomeKey_; }
    void setCanBecomeKey(bool canBecomeKey) { canBecomeKey_ = canBecomeKey; }

    // The root view controller (a ui::ViewController of the controllers layer, held here as a
    // Responder) and its view. The view replaces the previous root view, fills the window and
    // follows its size. Either may be empty.
    void setRootViewController(std::shared_ptr<Responder> controller, std::shared_ptr<View> view);
    Responder* rootViewController() const { return rootViewController_.get(); }
    std::shared_ptr<Responder> sharedRootViewController() const { return rootViewController_; }
    View* rootView() const { return rootView_.get(); }

    Responder* firstResponder() const { return firstResponder_.lock().get(); }
    // The first responder as the view it always is (see Responder::asView), or null.
    View* firstResponderView() const
    {
        Responder* first = firstResponder();
        return first ? first->asView() : nullptr;
    }

    // Shows `overlay` (a popup, sheet, alert or progress view) over everything in the window, or
    // over everything in `over` (a view of this window, such as the sheet a popup belongs to), and
    // makes it modal: it goes to the front (added, or brought there), becomes the key scope, so
    // that keys reach nothing behind it while it shows, and the focus enters it on the chosen entry
    // of its list or picker (View::selectChosenEntry) with the ring. When it leaves the window,
    // by whatever path, it stops being a scope and the focus with its ring goes back to what had
    // them before it came. The one way a view laid over the window becomes modal.
    void presentOverlay(std::shared_ptr<View> overlay, View* over = nullptr);

    // The keyboard's focus in this window, and the shortcuts it answers (see ui::KeyInput).
    KeyboardFocus& keyboardFocus() { return focus_; }
    const KeyboardFocus& keyboardFocus() const { return focus_; }
    KeyCommands& keyCommands() { return keyCommands_; }
    const KeyCommands& keyCommands() const { return keyCommands_; }

    // Redraw bookkeeping for the host: set by setNeedsDisplay anywhere in the tree, by layout and
    // by running animations.
    bool needsRedraw() const { return needsRedraw_; }
    void setNeedsRedraw() { needsRedraw_ = true; }
    void clearNeedsRedraw() { needsRedraw_ = false; }

protected:
    virtual void becomeKeyWindow() { }
    virtual void resignKeyWindow() { }
    void hiddenDidChange() override;

private:
    friend class Responder;
    friend class Screen;
    friend class View;

    WindowLevel level_ = kWindowLevelNormal;
    std::shared_ptr<Responder> rootViewController_;
    std::shared_ptr<View> rootView_;
    std::weak_ptr<Responder> firstResponder_;
    bool needsRedraw_ = true;
    bool canBecomeKey_ = true;
    KeyCommands keyCommands_;
    KeyboardFocus focus_ { *this }; // last: it refers back to this window
};

// Shows `overlay` over `host` through the presentOverlay of `host`'s window (over the whole window
// when `host` is the window). A host in no window only takes it as its front-most subview.
void presentOverlay(View& host, std::shared_ptr<View> overlay);

} // namespace ui
