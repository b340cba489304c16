#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Responder.h"

namespace ui {

// F1 arrives as Key::Character with this character, a code point of the private-use area kept for
// function keys (as some desktops name them), since no text ever holds it.
inline constexpr char32_t kF1Character = 0xF704;

// One shortcut of the whole app (Ctrl+N: a new expense), whatever has the keyboard.
struct KeyCommand {
    KeyEvent key; // the key and its modifiers; `alt` and `shift` must match too
    std::string keys; // how the key list names it: "Ctrl+N"
    std::string title; // what it does, for the key list
    std::function<void()> action;
    // Also while an app lock (a window at kWindowLevelShield) is in front; the others wait.
    bool worksWhileLocked = false;
};

// The app's shortcuts, registered once at launch, tried before the keyboard's first responder
// sees a key. Main thread only.
class KeyCommands {
public:
    // Adds `command`; a later command for the same key replaces the earlier one.
    static void add(KeyCommand command);
    static const std::vector<KeyCommand>& all();
    // Runs the command for `event`, unless a lock is in front (`locked`) and it does not work
    // then. Answers whether one ran.
    static bool perform(const KeyEvent& event, bool locked);
    // The command for `event`, or nothing.
    static const KeyCommand* commandFor(const KeyEvent& event);
    static void reset();
};

} // namespace ui
