#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Responder.h"

namespace ui {

// F1 arrives as Key::Character with this character, a code point of the private-use area kept for
// function keys (as some desktops name them), since no text ever holds it.
inline constexpr char32_t kF1Character = 0xF704;

// Where a shortcut works.
enum class KeyCommandReach {
    Screens, // on the screens only: a popup, sheet or alert in front keeps its keys to itself
    Popups, // also over a popup, sheet or alert (the key list)
    Locked, // also while an app lock (a window at kWindowLevelShield) is in front
};

// One shortcut of the whole app (Ctrl+N: a new expense), the last stop of a key nobody took.
struct KeyCommand {
    KeyEvent key; // the key and its modifiers; `alt` and `shift` must match too
    std::function<void()> action;
    KeyCommandReach reach = KeyCommandReach::Screens;
};

// The shortcuts of a window (Window::keyCommands()): the app registers its own on its main
// window at launch. A key that neither the focused view nor anything up its chain took is tried
// here. Main thread only.
class KeyCommands {
public:
    // Adds `command`; a later command for the same key replaces the earlier one.
    void add(KeyCommand command);
    // The command for `event`, or nothing.
    const KeyCommand* commandFor(const KeyEvent& event) const;
    // Runs the command for `event` when it reaches where the key is: `inPopup` when a popup,
    // sheet or alert is in front, `locked` when an app lock is. Answers whether one ran.
    bool perform(const KeyEvent& event, bool inPopup, bool locked) const;
    bool isEmpty() const { return commands_.empty(); }

private:
    std::vector<KeyCommand> commands_;
};

} // namespace ui
