#pragma once

namespace ui {

// Escape and Alt+Left go back on the front-most navigation bar of the key window. A screen that
// shows no navigation bar but has a way back of its own (a form presented over everything, with
// its Cancel) is a view controller that also derives from KeyboardWayBack: while its view lies in
// front of every bar, NavigationController::goBackInKeyWindow calls goBackByKeyboard() on it
// instead, and the screens behind are left alone. Main thread.
class KeyboardWayBack {
public:
    virtual ~KeyboardWayBack() = default;
    virtual void goBackByKeyboard() = 0;
};

} // namespace ui
