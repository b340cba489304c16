#pragma once

#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;
class Window;

// The one door of the keys: every key and every piece of typed text, from the keyboard, the
// on-screen keypads (ui::Keypad) or the host's input method, comes in here and goes into the key
// window along one path; a paste is Ctrl+V, a key like the others, which the focused text input
// answers. Nothing else hands a key to a view; a view that wants what a key would
// do calls it (a popup asks its delegate to save, it does not make up Ctrl+S).
//
// A key that comes while views animate (a popup closing, a screen sliding in) waits, in order
// with the clicks, until they are in place (ui::HeldInput), then goes where they came to rest.
//
// A key goes to the focused view of the window's key scope (ui::KeyboardFocus: the front-most
// popup, sheet or alert, else the window), else to the first responder in that scope, else to the
// view of the front-most screen in it. From there it travels up the responder chain: each view
// (a control's own keys: View::handleOwnKey), its superview, the view controller whose view it is
// and that one's parents, to the scope's edge; nothing behind a scope hears it. Responder::keyDown
// turns the standard keys into the hooks of what lies on the way (Enter: performDefaultAction,
// Escape and Alt+Left: performCancelAction, which a navigation controller answers by going back).
// A key nobody took then gets the scope's answer: Enter presses the control of KeyRole::Default,
// Escape in a popup the one of KeyRole::Cancel, and an arrow (Page Up, Page Down, Home, End) moves
// the focus, with its ring, into the scope's list or picker and acts there, so that what the
// arrows move is always what the ring shows; a text input that has the keys keeps them. Last come
// the window's shortcuts (Window::keyCommands, tried from the key window down).
//
// Tab and Shift+Tab move the focus. Enter and Space act on the focused view: a list opens the row
// the ring is on. While the focus was set by a click (no ring shows), Enter goes past the focused
// control to the screen, so a clicked button is not pressed again.
//
// Typed text goes to the first responder of the scope and up its chain (a text input types it,
// a screen may take it: Responder::typeIntoScreen, the one way an amount is typed without a
// field), else into the scope's search field. Space presses the focused control instead
// (KeyEvent::space()).
//
// While an app lock (a window at kWindowLevelShield) is the key window, only its own path and
// the shortcuts that work while locked run: nothing can take the lock away. Main thread only.
class KeyInput {
public:
    // Each answers whether somebody took the key or the text; a key held until views are in
    // place counts as taken.
    static bool deliverKey(const KeyEvent& event);
    static bool deliverText(const std::string& text);
    // A press of the pointer at `screenPoint`: the focus of the window there moves to what it hits.
    static void pointerPressed(Point screenPoint);
    // The press ended (released or cancelled), and with it what the click did: a control the
    // click took the focus from hears that it left, as a Tab away tells it (a search with nothing
    // typed ends).
    static void pointerReleased();
    // Whether an app lock is the key window.
    static bool isLocked();
};

} // namespace ui
