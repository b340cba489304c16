#pragma once

#include <string>

#include "platform/ui/Responder.h"

namespace ui {

class KeyboardActions;
class Window;

// A mark for a responder that is first responder only to hear shortcuts (a screen's root view, a
// popup that leaves typing to its search field): typed text and Backspace pass it by, to where
// KeyboardRouter sends text that no text input takes. Such a responder also derives from this.
class TakesNoTypedText {
public:
    virtual ~TakesNoTypedText() = default;
};

// Where a key or typed text goes, so that every screen answers the keyboard the same way.
//
// A key goes, until one takes it:
// 1. to the app's shortcuts (KeyCommands);
// 2. Tab and Shift+Tab move the focus (KeyboardFocus); Enter in a search field whose list shows
//    one row picks that row;
// 3. to the key window's first responder and up its responder chain (a text field's Return, a
//    popup's Enter and Escape; in a text view, which takes Enter as a new line, Ctrl+Enter goes up
//    the chain as Enter); Backspace nobody handled deletes backwards in it unless it is marked
//    TakesNoTypedText;
// 4. Escape cancels a search in progress, then takes the front screen's cancel action
//    (KeyboardActions), then goes back on the front-most navigation bar; Alt+Left goes back;
// 5. Enter (and Ctrl+Enter, Ctrl+S) takes the front screen's default action, else activates the
//    focused control or the selected row of the screen's list; Backspace goes to the screen;
// 6. arrows, Page Up/Down, Home and End step the focused list, picker or segmented control, else
//    the screen's first list or picker.
// While an app lock (a window at kWindowLevelShield) is the key window only steps 1 (for
// shortcuts that work while locked), 2 and 3 run: nothing can take the lock away.
//
// Typed text: a space presses or toggles the focused control (a button, a switch, a list's row),
// or, with nothing focused, opens the row the arrows (or Home and End) chose;
// other text goes to the first responder when it takes typed text, else to the front screen
// (KeyboardActions::typeIntoScreen), else into the screen's search field, which takes the keyboard.
//
// An alert (AlertController) in front takes Enter as its preferred action (the only action that does
// not cancel) and Escape as its cancel action (else its only action), as a click on that button.
//
// The front screen is a popup or sheet laid over the key window's screens that declares
// KeyboardActions (a popup that took the keyboard without declaring any answers its keys alone),
// else the controller of the front-most screen of the key window, or the nearest of its parents,
// that declares them. Main thread only.
class KeyboardRouter {
public:
    // Each answers whether somebody took the key or the text.
    static bool deliverKey(const KeyEvent& event);
    static bool deliverText(const std::string& text);

    // The keyboard actions of the front screen of `window`, or nothing.
    static KeyboardActions* frontScreenActions(Window& window);
    // Whether an app lock is the key window.
    static bool isLocked();
};

} // namespace ui
