#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Responder.h"

class AppFrame;

namespace ui {
class Window;
}

// The app's keys, written once: the key list F1 shows (and the README's table, which a test holds
// to it) and the shortcuts registered on the main window come from the one table keyList().
// Main thread.
class KeyboardShortcuts {
public:
    // What a shortcut of the list does; None for the keys the toolkit gives every screen (Tab,
    // Enter, Escape, the arrows).
    enum class Shortcut { None, NewExpense, NewIncome, SearchHistory, Quit, KeyList };

    struct Entry {
        std::string keys; // how the list names the keys: "Ctrl+N", "Tab / Shift+Tab"
        std::string action; // what they do
        Shortcut shortcut = Shortcut::None;
        std::vector<ui::KeyEvent> presses = {}; // the keys a shortcut answers
    };

    // Every key of the key list, in the order shown.
    static const std::vector<Entry>& keyList();

    // Registers the list's shortcuts with `window`: a new expense, a new income, History's search,
    // Quit (`quit`, which closes the store as the window's close does; it also works on the
    // passcode lock) and the key list (also over a popup). The root is held weakly.
    static void install(ui::Window& window, std::weak_ptr<AppFrame> root, std::function<void()> quit);

    // Shows the key list in an alert.
    static void showKeyList();
};
