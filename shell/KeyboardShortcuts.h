#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppFrame;

// The app's keyboard shortcuts and the key list F1 shows. The list names every key the app
// answers, the shortcuts registered here and the keys the toolkit gives every screen (Tab, Enter,
// Escape, the arrows); the README's key table says the same. Main thread.
class KeyboardShortcuts {
public:
    struct Entry {
        std::string keys; // "Ctrl+N", "Tab / Shift+Tab"
        std::string action; // what it does
    };

    // Every key of the key list, in the order shown.
    static const std::vector<Entry>& keyList();

    // Registers Ctrl+N (a new expense), Ctrl+Shift+N (a new income), Ctrl+Q (`quit`, which closes
    // the store as the window's close does; it also works on the passcode lock) and F1 and Ctrl+?
    // (the key list) with ui::KeyCommands. The root is held weakly.
    static void install(std::weak_ptr<AppFrame> root, std::function<void()> quit);

    // Shows the key list in an alert.
    static void showKeyList();
};
