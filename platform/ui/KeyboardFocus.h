#pragma once

#include <cstdint>
#include <functional>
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
// The focus is one record: the focused view (weakly) and what it stands for (View::focusIdentity,
// and its place: the list row it lies in and its own name there). Asking for the focus reads that
// record; it never lays out, hit-tests or walks the window. The record changes only at these
// moments: a key (Tab, or a key that moves the focus into a list), a click, a text input that
// took the keys, a screen or overlay shown (once its opening animation has ended) or gone, a list
// that reloaded its rows, and a view that leaves the window or hides. Never while a frame is
// painted and never from a poll. Where a moment cannot settle the focus yet (an overlay still
// springs open), it leaves one request, settled at the next moment that can. The record has one
// writer (write), called with the moment that changes it; the ring's shown state is part of it,
// and the first responder follows it.
//
// The key scope is the front-most overlay shown through Window::presentOverlay, else the whole
// window. The focus chain is every stop of the scope (View::acceptsFocus) that is shown, enabled
// and not covered at its centre (but for a bar over a list that scrolls: the keys scroll such a
// stop out from under it), in reading order: top to bottom, and left to right along a line; the
// stops of a focus group (View::setFocusGroup, a column such as a split view's side menu) stay
// together, placed by the group's frame. Tab and Shift+Tab move along it, wrapping round, so the
// focus never leaves a popup while it shows; Tab from a list whose keys stand on a row goes to that
// row's controls first. A click moves the focus to what was clicked. A text input that gets the
// focus becomes first responder; another control that gets it takes the keyboard from a text
// input.
//
// Where the focus starts in what is shown (a pushed or presented screen, a sheet, a popup, an
// alert) is one rule, applied once it has appeared (its opening animation has ended, as held
// input waits for): the focus the screen saved (Back rings what opened the next one); else a text
// input of it that has the keys already keeps them; else its own choice
// (Responder::initiallyFocusedView of the view or of the controller that owns it, or the first
// stop inside it, as a date picker's first wheel); else the
// chosen entry of its list or picker; else its default button (KeyRole::Default); else its first
// list; else its first stop. A keypad's keys are no stops, and a text that only reads is none. What
// is shown later wins. An overlay is always entered with the ring; a screen is entered when the
// keys brought it (the ring showed), and otherwise leaves the focus to the pointer.
//
// When the focused thing comes back (an overlay gone, a screen back in sight, a list reloaded),
// the focus goes to the view that stands for the same thing, never to whatever sits in its place;
// where that thing is gone, to the row that took its place, else the row before, else the list;
// and for a view that left or hid outside a list, to the stop before it in the chain (but for a
// button Enter or Escape stands for: its scope's roles take those keys again).
//
// The focused control shows a ring (chrome::drawKeyFocusRing, in ringColor()) while the focus was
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
    // The focus chain of the scope, in reading order. Lays the window out first.
    std::vector<View*> chain() const;
    // The focused view: the text input of the scope that has the keyboard, else the record's view
    // while it is in the scope, shown and stands for what it stood for; else nothing.
    View* focusedView() const;
    // Focuses `view` (or the chain's stop that holds it). False when it is in no stop of the chain.
    bool focus(View& view, Cause cause = Cause::Keyboard);
    // One control takes the place of another that had the focus (a popup's Close swapped for its
    // Done, an amount page's Done once a value is typed): a focus in `from` (or a view inside it)
    // moves to `to` once `change` has run (it may show `to` and hide `from`), and the ring shows
    // there as it showed before. Answers whether the focus moved; `change` runs either way.
    bool handOver(View& from, View& to, const std::function<void()>& change = {});
    // Tab (forwards) and Shift+Tab (backwards). False when the chain is empty.
    bool moveFocus(bool backwards);
    // Whether the ring shows around focusedView().
    bool isRingShown() const;
    // The view the record holds, as last written, wherever it is now: focusedView() answers only
    // for a view in the scope that still stands for what it stood for, and hides a record left on
    // a view that went. For tests that look at the record itself.
    std::shared_ptr<View> recordedViewForTesting() const { return record_.focused.view.lock(); }
    // Where the ring of `view` goes, in window coordinates: View::focusRingRect, kept inside the
    // window's edges, inside the ancestors that clip and clear of views over a whole side of it (a
    // tab bar over a list's foot); empty when nothing of it is in sight.
    Rect ringRect(View& view) const;

    // Window::presentOverlay's steps: before `overlay` becomes the scope, the focus is kept for
    // its return; once it is the scope, the focus enters it (see the class comment) as soon as
    // its opening animation has ended, unless the keys or the pointer moved the focus first.
    void overlayWillAppear(View& overlay);
    void overlayDidAppear(View& overlay);
    // `overlay` leaves the window: the focus and its ring go back to what had them before it.
    void overlayWillGo(View& overlay);

    // A view controller's view goes out of sight (a screen pushed over it, a tab left): where the
    // focus is inside it is kept for its return.
    void screenWillGo(View& screen);
    // The view is shown (pushed, presented, a tab chosen) or in sight again (a Back, a modal
    // closed): the focus returns to what it kept, by what that stands for; a screen that kept
    // nothing is entered by the rule of the class comment.
    void screenDidReturn(View& screen);
    // The window takes the keys back from a window over it that the keys answered (a lock lifted
    // by its typed code): the ring shows again on the focus it kept, else enters the window by
    // the rule of the class comment, as a screen the keys brought.
    void keysCameBack();
    // A text input took the keys (Responder::becomeFirstResponder): the record moves to its stop.
    void textInputTookKeys(View& input);

    // A key arrives: a request left by an earlier moment is settled first.
    void keyWillArrive();
    // A press of the pointer at `point` (window coordinates): the focus moves to the stop there.
    void pointerPressed(Point point);
    // `list` reloaded or changed its rows and placed their cells: a focus inside it goes to the
    // row that stands for the same object.
    void listReloaded(View& list);
    // `view` leaves the window or hides: a focus inside it goes back to the same thing once that
    // shows again (a list's row rebuilt), else as the class comment says.
    void viewWillLeave(View& view);
    // `view` came into the window. Where it lies over the ringed focus (a panel laid over the card
    // that had it) and holds stops of its own, the focus goes to its first stop once it is in
    // place, and back to what it covered when it leaves; a cover with no stops (a spinner) leaves the record as it is,
    // and the ring shows again when it has gone.
    void viewDidArrive(View& view);

    // Whether `view` can be shown to the user as ringed: it lies in this window, it and every
    // view around it is shown (not hidden, not transparent, takes input), and nothing in front
    // covers its centre (but for a bar over a list that scrolls it clear). One rule for what is a
    // stop of the chain and for where the ring is drawn: a view that cannot be shown is no stop
    // and shows no ring.
    bool canBeShown(View& view) const;

    // Damages the ring's old and new place when it moved (the keys stepped a list's selection,
    // the list scrolled). Changes no focus.
    void updateRing();
    // Where the ring's pixels lie on the screen (its stroke included) as updateRing last placed
    // it; nothing while none shows. A frame that moves pixels (a list scrolled) moves the ring's
    // too, and draws again where they went (FramePainter).
    std::optional<Rect> ringArea() const;
    // Draws the ring where updateRing last placed it. Called by the renderer after the window's
    // views; changes no focus and damages nothing.
    void drawRing(gfx::Context& context);

    // What a person calls the ringed `stop`: its View::focusName, and for a list whose keys stand
    // on a row, the list and that row ("Settings › Utilities"). The trace's "Focus: " lines say it.
    static std::string ringName(const View& stop);

    // The ring's colour: the theme's (set by the app), else a dark blue. Shared by all windows.
    static void setRingColor(std::optional<Color> color);
    static Color ringColor();

private:
    // A focus as it is kept: the view, what it stood for when it got the focus, and its place.
    struct Held {
        std::weak_ptr<View> view;
        std::string identity; // its View::focusIdentity; empty: the view itself
        std::string rowIdentity; // the identity of the list row it lies in; empty: none
        std::weak_ptr<View> list; // the list whose row it lies in (or that it is)
        int row = -1; // that row's View::rowIndex; -1: none
        std::string name; // its own name within the row; empty for the row or the list itself
    };
    // What the focus goes back to in `place` (a scope or a screen).
    struct Saved {
        std::weak_ptr<View> place;
        Held focused;
        bool ringShown = false;
    };
    // The one pending request: how the focus is still to be settled in `place`.
    struct Request {
        enum class Rule { Enter, Return };
        Rule rule = Rule::Return;
        bool saved = false; // Return: a screen back in sight returns to the focus it saved
        std::weak_ptr<View> place; // the overlay entered, or the scope or screen returned to
        Held target; // Return: what had the focus
        bool ringShown = false;
        std::weak_ptr<View> before; // Return: the stop before the focused view when it left
        bool chosenOnly = false; // Enter: the focus is in; only a choice shown later moves it
        bool toFirstStop = true; // Return: the place's first stop when nothing else stands in
        // Return: a row of the same object scrolled out of sight comes back into view. Not so for
        // a row the user scrolled away (its view left as the list scrolled): the list keeps the keys.
        bool scrollsRowIn = true;
    };
    // How far a moment settles the request: Wait leaves what it cannot settle yet for a later
    // moment; Enter (an overlay's opening has ended) settles what it can and still lets a choice
    // shown later take the focus; Settle (a key) ends the request.
    enum class Must { Wait, Enter, Settle };

    static Held hold(View& view);
    // The record's view while it is in the scope, shown, and stands for what it stood for.
    View* recordedView() const;
    // Whether `view` stands for what `held` kept: the same row's object, else the same identity.
    static bool standsFor(const View& view, const Held& held);
    // The stop in `place`'s tree that stands for `held` now: the view itself while it still does,
    // else the row's view that does; nothing when none is shown.
    static View* standIn(const Held& held, View& place);
    // The stop in `held`'s row, found by the row's identity wherever the row now lies in its list
    // and scrolled into view; nothing when the row is gone (or is not in `place`).
    static View* sameRowScrolledIn(const Held& held, View& place);
    // Where the focus goes in the row that took `held`'s place, else the row before, else the list.
    static View* rowInPlace(const Held& held);
    // Sets the record to `stop`, a stop of the scope; a text input becomes first responder unless
    // `editing` is Leave.
    enum class Editing { Start, Leave };
    bool take(View& stop, Cause cause, Editing editing = Editing::Start);
    // Settles the pending request where it can be (or must be) settled now.
    void settle(Must must);
    bool settleEnter(const Request& request, View& overlay, Must must);
    bool settleReturn(const Request& request, View& place, Must must);
    // Settles the request once the animations that hold input, as the overlay starts opening,
    // have ended: with the input held meanwhile, before it.
    void settleAfterAnimations();
    // A screen shown that saved no focus: entered by the rule, once it has appeared.
    void enterScreen(View& screen);
    // Settles the request once the work of this turn is done, unless a moment settles it sooner.
    void settleSoon(Must must);
    // The views that came in since the last look (viewDidArrive), once they are in place: a
    // focus they cover goes into the one that covers it.
    void arrivalsSettled();
    bool isStop(const View& view) const;
    bool isInScope(const View& view) const;
    // Adds the stops in `view`'s tree to `units`, each with its frame; a focus group's stops as
    // one unit, already in reading order.
    void collect(View& view, std::vector<std::pair<Rect, std::vector<View*>>>& units) const;
    std::vector<View*> chainAsLaidOut() const;
    std::optional<Rect> currentRing() const;

    // What changes the record (write): told in the trace where the ring moves.
    enum class Moment { Key, Click, TextInput, Entered, Returned, OverlayShown, OverlayGone };
    struct Record {
        Held focused;
        bool ringShown = false; // the ring shows around it: the focus was last moved by the keys
    };
    // The one writer of the record: sets it for `moment` and damages the ring's old and new place.
    void write(Record record, Moment moment);
    // Where the rule of the class comment starts the focus in `place`, and by which step; nothing
    // when it has no stop.
    enum class Entry { Typing, Own, Chosen, Other };
    View* entryOf(View& place, const std::vector<View*>& stops, Entry& entry) const;

    Window& window_;
    Record record_;
    // What the trace last said the ring went to, in any window: one ring shows at a time, and
    // the ring coming back from an alert's window to the same view has moved.
    static Held traced_;
    bool taking_ = false; // take() gives a text input the keys: the record is written by take
    std::vector<Saved> overlays_; // the overlays shown, oldest first, each with the focus before it
    std::vector<Saved> screens_; // the screens out of sight that had the focus
    std::optional<Request> request_;
    std::optional<Rect> drawnRing_; // where the ring was last damaged for, window coordinates
    std::vector<std::weak_ptr<View>> arrived_; // views come in since arrivalsSettled last looked
    std::vector<Saved> covers_; // views laid over the focus, each with the focus it covered
};

} // namespace ui
