#pragma once

#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;
class Window;

// Where the keyboard's keys and typed text go: into the key window, along one path, as desktop
// toolkits send them.
//
// A key goes to the focused view of the window's key scope (ui::KeyboardFocus: the front-most
// popup, sheet or alert, else the window), else to the first responder in that scope, else to the
// view of the front-most screen in it. From there it travels up the responder chain: each view
// (a control's own keys: View::handleOwnKey), its superview, the view controller whose view it is
// and that one's parents, to the scope's edge; nothing behind a scope hears it. Responder::keyDown
// turns the standard keys into the screen's hooks on the way (Enter: performDefaultAction, Escape:
// performCancelAction). A key nobody took then gets the scope's answer: Enter presses the
// control of KeyRole::Default, Escape the one of KeyRole::Cancel (with no popup in front, Escape
// and Alt+Left go back on the front-most navigation bar); the arrows step the scope's list or
// picker while the focus is elsewhere. Last come the window's shortcuts (Window::keyCommands,
// tried from the key window down).
//
// Tab and Shift+Tab move the focus. While the focus was set by a click (no ring shows), Enter
// goes past the focused control to the screen, so a clicked button is not pressed again.
//
// Typed text goes to the first responder of the scope and up its chain (a text input types it,
// a screen may take it: Responder::typeIntoScreen), else into the scope's search field. Space
// presses the focused control instead (KeyEvent::space()).
//
// While an app lock (a window at kWindowLevelShield) is the key window, only its own path and
// the shortcuts that work while locked run: nothing can take the lock away. Main thread only.
class KeyInput {
public:
    // Each answers whether somebody took the key or the text.
    static bool deliverKey(const KeyEvent& event);
    static bool deliverText(const std::string& text);
    // A press of the pointer at `screenPoint`: the focus of the window there moves to what it hits.
    static void pointerPressed(Point screenPoint);
    // Whether an app lock is the key window.
    static bool isLocked();
};

} // namespace ui
