#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace gfx {
class Context;
}

namespace ui {

class View;
class Window;

// The keyboard focus of one window: which control the keys go to first, the ring around it, and
// the modal key scope they stay in. Each window owns one (Window::keyboardFocus()).
//
// The key scope is the front-most key scope shown in the window (a popup, sheet or alert shown
// through Window::presentOverlay), else the whole window. The focus chain is every stop of the scope
// (View::acceptsFocus) that is shown, enabled and not covered at its centre (but for a bar over a
// list that scrolls: the keys scroll such a stop out from under it), in reading order: top
// to bottom, and left to right along a line; the stops of a focus group (View::setFocusGroup, a
// column such as a split view's side menu) stay together, placed by the group's frame. Tab and Shift+Tab move along it,
// wrapping round, so the focus never leaves a popup while it shows; a click moves the focus to what was clicked. A text
// input that gets the focus becomes first responder; another control that gets it takes the keyboard from a text input,
// so keys no longer type there. Each scope keeps its own focus. An overlay's focus enters it on the chosen entry of its
// list or picker, else on its default button (KeyRole::Default).
//
// The focus is kept as the view and what it stands for (View::focusIdentity): when a screen rebuilds
// or reuses its views (a list reloaded after the store changed), the focus is on the view that now
// stands for the same thing, never on whatever sits in its place; while nothing stands for it,
// nothing is focused. When an overlay goes, or a screen comes back into sight (a Back, a modal
// closed), the focus with its ring as it was returns to what had it before, and where that thing
// is gone, to the first stop of the scope or screen.
//
// The focused control shows a ring (chrome::drawFocusRing, in ringColor()) while the focus was
// last moved by the keyboard, as desktops do: a click moves the focus without showing it. A change
// of the ring damages where it was and where it is, nothing more.
//
// Main thread only.
class KeyboardFocus {
public:
    enum class Cause { Keyboard, Pointer };

    explicit KeyboardFocus(Window& window);
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    // The front-most key scope shown in the window, or the window itself.
    View& scope() const;
    // Whether a popup, sheet or alert is the scope (not the window).
    bool isInPopup() const;
    // The focus chain of the scope, in reading order.
    std::vector<View*> chain() const;
    // The focused view while it is still in the chain; else nothing.
    View* focusedView() const;
    // Focuses `view` (or the chain's stop that holds it). False when it is in no stop of the chain.
    bool focus(View& view, Cause cause = Cause::Keyboard);
    // Tab (forwards) and Shift+Tab (backwards). False when the chain is empty.
    bool moveFocus(bool backwards);
    // Whether the ring shows around focusedView().
    bool isRingShown() const;
    // Where the ring of `view` goes, in window coordinates: View::focusRingRect, kept inside the
    // window's edges, inside the ancestors that clip and clear of views over a whole side of it (a
    // tab bar over a list's foot); empty when nothing of it is in sight.
    Rect ringRect(View& view) const;

    // Window::presentOverlay's steps: before `overlay` becomes the scope, where the focus is now
    // is kept for its return; once it is the scope, the focus enters it on the first of its views
    // that selects a chosen entry (View::selectChosenEntry). An entry the chain does not hold yet
    // (the overlay still springs open, so nothing in it takes a click), or a list whose rows come
    // later, is entered as soon as it can be, unless the keys or the pointer moved the focus first.
    void overlayWillAppear(View& overlay);
    void overlayDidAppear(View& overlay);
    // `overlay` leaves the window: the focus and its ring go back to what had them before it, and
    // where that is gone, to the first stop of the scope behind it (settled at the next key or frame,
    // once the overlay has gone).
    void overlayWillGo(View& overlay);

    // Puts the focus back after an overlay went, once its scope is the front-most again; does
    // nothing when no overlay went since.
    void settleReturn();

    // A view controller's view goes out of sight (a screen pushed over it, a tab left): where the
    // focus is inside it is kept for its return.
    void screenWillGo(View& screen);
    // The view is in sight again (a Back, a modal closed): when nothing is focused, the focus
    // returns to what it kept, by what that stands for, else to the screen's first stop; with the
    // ring when it showed then or shows now.
    void screenDidReturn(View& screen);

    // A press of the pointer at `point` (window coordinates): the focus moves to the stop there.
    void pointerPressed(Point point);
    // Damages the ring's old and new place when it moved (the keys stepped a list's selection).
    void updateRing();
    // Once per turn of the run loop, after layout: an overlay's list that was out of sight when
    // the overlay showed (it fades in) takes the ring as soon as it is in sight.
    void enterListInSight();
    // Draws the ring when it shows. Called by the renderer after the window's views.
    void drawRing(gfx::Context& context);

    // The ring's colour: the theme's (set by the app), else a dark blue. Shared by all windows.
    static void setRingColor(std::optional<Color> color);
    static Color ringColor();

private:
    // A focus as it is kept: the view, and what it stood for when it got the focus.
    struct Held {
        std::weak_ptr<View> view;
        std::string identity; // its View::focusIdentity; empty: the view itself
    };
    struct ScopeFocus {
        std::weak_ptr<View> scope; // the scope; the window's own entry holds the window
        Held focused;
    };

    struct OverlayReturn {
        std::weak_ptr<View> overlay;
        Held focused; // what had the focus before it came; empty for nothing
        bool ringShown = false;
    };
    // Where the focus goes back to: in a scope once an overlay has gone, or in a screen.
    struct Return {
        std::weak_ptr<View> place; // the scope or the screen
        Held focused;
        bool ringShown = false;
    };

    static Held hold(View& view);
    // The stop of `stops` that stands for what `held` kept: the view itself while it stands for the
    // same thing, else the stop that now does; nothing when none does.
    static View* find(const Held& held, const std::vector<View*>& stops);
    ScopeFocus& entryFor(View& scope);
    // Focuses the view an overlay's focus enters on, once the chain holds it.
    void enterPending();
    ScopeFocus* findEntry(const View& scope) const;
    bool isStop(const View& view) const;
    // Adds the stops in `view`'s tree to `units`, each with its frame; a focus group's stops as
    // one unit, already in reading order.
    void collect(View& view, std::vector<std::pair<Rect, std::vector<View*>>>& units) const;
    std::optional<Rect> currentRing() const;

    Window& window_;
    mutable std::vector<ScopeFocus> scopes_;
    std::vector<OverlayReturn> returns_; // the overlays shown, oldest first
    std::optional<Return> pendingReturn_; // an overlay went; its scope's focus is settled next
    std::vector<Return> screens_; // the screens out of sight that had the focus
    std::weak_ptr<View> pendingOverlay_; // an overlay whose list has not yet shown its choice
    std::weak_ptr<View> pendingEntry_; // an overlay's chosen entry not yet focused
    std::weak_ptr<View> pendingList_; // an overlay with no choice whose list is not yet in sight
    bool ringShown_ = false;
    std::optional<Rect> drawnRing_; // where the ring was last damaged for, window coordinates
};

} // namespace ui
