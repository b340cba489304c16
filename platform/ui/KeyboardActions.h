#pragma once

#include <string>

namespace ui {

// What Enter, Escape and typing do on a screen, declared by the screen's view controller (it also
// derives from this class), or by a popup or sheet that is a view laid over the window's screens.
// ui::KeyboardRouter asks the front one (for a controller, it or the nearest of its parents that
// declares them) once the focused control and the text input with the keyboard have passed the
// key on. Every hook answers whether it acted; the defaults do nothing, so a screen
// overrides only what it has. Main thread.
class KeyboardActions {
public:
    virtual ~KeyboardActions() = default;

    // Enter: the screen's default action, taken through the same control a click would use (the
    // bar's Done or Save, an alert's preferred button), so the same checks and messages apply.
    virtual bool performDefaultAction() { return false; }
    // Escape: the screen's way out (an alert's cancel button, a sheet's or popup's Close), asking
    // first where something typed would be lost. False leaves Escape to the way back of the bars.
    virtual bool performCancelAction() { return false; }
    // Text typed while no text input has the keyboard (digits and operators for an amount).
    virtual bool typeIntoScreen(const std::string& text)
    {
        (void)text;
        return false;
    }
    // Backspace while no text input has the keyboard.
    virtual bool deleteBackwardInScreen() { return false; }
};

} // namespace ui
