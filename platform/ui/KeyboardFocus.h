#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace gfx {
class Context;
}

namespace ui {

class View;
class Window;

// A mark for views whose subtree stays out of every focus chain: on-screen keypads, whose keys the
// physical keyboard types already. Such a view also derives from this class.
class OutsideFocusChain {
public:
    virtual ~OutsideFocusChain() = default;
};

// Keyboard focus on the key window's front screen, and the keys that act on what has it.
//
// The focus chain is every text field, text view, button, switch, segmented control, picker, date
// picker, table and collection of the key window that is shown, enabled and not covered at its
// centre (so a popup, a sheet or an alert in front leaves only its own controls), in reading order:
// top to bottom, and left to right along a line. A table or collection is one stop; the controls
// in its cells are not. Tab and Shift+Tab move along the chain, wrapping round; a click moves the
// focus to what was clicked. A text input that gets the focus becomes first responder; another
// control that gets it takes the keyboard from a text input, so keys no longer type there.
//
// The focused control shows a ring (chrome::drawFocusRing, in ringColor()) while the focus was last moved by the
// keyboard, as desktops do: a click moves the focus without showing it.
//
// Main thread only.
class KeyboardFocus {
public:
    enum class Cause { Keyboard, Pointer };

    // The focus chain of `window`, in reading order.
    static std::vector<View*> chain(Window& window);
    // The focused view when it is still in the key window's chain; else nothing.
    static View* focusedView();
    // Focuses `view` (or the chain's stop that holds it). False when it is in no chain.
    static bool focus(View& view, Cause cause = Cause::Keyboard);
    // Tab (forwards) and Shift+Tab (backwards). False when the chain is empty.
    static bool moveFocus(bool backwards);
    // Whether the ring shows around focusedView().
    static bool isRingShown();
    // The ring's colour: the theme's (set by the app), else a dark blue.
    static void setRingColor(std::optional<Color> color);
    static Color ringColor();
    // Where the ring of `view` goes, in window coordinates: around the selected row of a list,
    // else around the view.
    static Rect ringRect(View& view);

    // Makes `stop` a stop of the chain although it is no control; focusing it makes `takesKeys`
    // first responder (an amount shown in a label and typed through its screen). Held weakly.
    static void addTypingStop(View& stop, Responder& takesKeys);

    // A press of the pointer at `screenPoint`: the focus moves to the stop under it.
    static void pointerPressed(Point screenPoint);
    // Draws the ring when it shows in `window`. Called by the renderer after the window's views.
    static void drawRing(Window& window, gfx::Context& context);

    // Forgets the focus and the registrations (tests start clean).
    static void reset();
};

} // namespace ui
