#include "shell/KeyboardShortcuts.h"

#include "interface/AppFrame.h"
#include "interface/MessageAlert.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/KeyCommands.h"

namespace {

ui::KeyEvent ctrl(char32_t character, bool shift = false)
{
    ui::KeyEvent key;
    key.key = ui::Key::Character;
    key.character = character;
    key.control = true;
    key.shift = shift;
    return key;
}

} // namespace

const std::vector<KeyboardShortcuts::Entry>& KeyboardShortcuts::keyList()
{
    static const std::vector<Entry> kKeys {
        { "Tab / Shift+Tab", "Move the focus to the next / previous control" },
        { "Enter", "Save (Done), or the highlighted button of a message" },
        { "Ctrl+Enter / Ctrl+S", "Save, also while typing a note" },
        { "Escape", "Cancel a message, close a popup, cancel a search, or go back" },
        { "Space", "Press the focused button, toggle the focused switch, open the selected row" },
        { "Digits, the decimal separator, + - x /", "Type into the amount of a new transaction" },
        { "Up / Down", "Select the previous / next row; step a picker" },
        { "Page Up / Page Down", "Scroll a list a page; step a picker a page" },
        { "Home / End", "Select the first / last row of a list" },
        { "Alt+Left", "Go back" },
        { "Ctrl+N", "New expense" },
        { "Ctrl+Shift+N", "New income" },
        { "Ctrl+F", "Search the history" },
        { "Ctrl+Q", "Quit" },
        { "F1 / Ctrl+?", "Show this list of keys" },
    };
    return kKeys;
}

void KeyboardShortcuts::install(std::weak_ptr<AppFrame> root, std::function<void()> quit)
{
    ui::KeyCommands::add({ ctrl(U'n'), "Ctrl+N", "New expense", [root] {
                              if (auto frame = root.lock())
                                  frame->openExpense();
                          } });
    ui::KeyCommands::add({ ctrl(U'n', true), "Ctrl+Shift+N", "New income", [root] {
                              if (auto frame = root.lock())
                                  frame->openIncome();
                          } });
    ui::KeyCommands::add({ ctrl(U'q'), "Ctrl+Q", "Quit",
        [quit] {
            base::trace("Quit by the keyboard");
            if (quit)
                quit();
        },
        true });
    ui::KeyEvent f1;
    f1.key = ui::Key::Character;
    f1.character = ui::kF1Character;
    ui::KeyCommands::add({ f1, "F1", "Keys", [] { showKeyList(); } });
    // Ctrl+? is Ctrl+Shift+/ on most layouts; Ctrl+/ alone asks too.
    ui::KeyCommands::add({ ctrl(U'/', true), "Ctrl+?", "Keys", [] { showKeyList(); } });
    ui::KeyCommands::add({ ctrl(U'/'), "Ctrl+/", "Keys", [] { showKeyList(); } });
}

void KeyboardShortcuts::showKeyList()
{
    std::string text;
    for (const auto& entry : keyList())
        text += entry.keys + ": " + base::L(entry.action) + "\n";
    text.pop_back();
    MessageAlert::show(base::L("Keys"), text);
    base::trace("Key list shown");
}
