#include "shell/KeyboardShortcuts.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/Window.h"

#include "interface/AppFrame.h"
#include "interface/MessageAlert.h"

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

ui::KeyEvent f1()
{
    ui::KeyEvent key;
    key.key = ui::Key::Character;
    key.character = ui::kF1Character;
    return key;
}

ui::KeyCommandReach reachOf(KeyboardShortcuts::Shortcut shortcut)
{
    switch (shortcut) {
    case KeyboardShortcuts::Shortcut::Quit:
        return ui::KeyCommandReach::Locked;
    case KeyboardShortcuts::Shortcut::KeyList:
        return ui::KeyCommandReach::Popups;
    default:
        return ui::KeyCommandReach::Screens;
    }
}

std::function<void()> actionOf(
    KeyboardShortcuts::Shortcut shortcut, const std::weak_ptr<AppFrame>& root, const std::function<void()>& quit)
{
    switch (shortcut) {
    case KeyboardShortcuts::Shortcut::NewExpense:
        return [root] {
            if (auto frame = root.lock())
                frame->openExpense();
        };
    case KeyboardShortcuts::Shortcut::NewIncome:
        return [root] {
            if (auto frame = root.lock())
                frame->openIncome();
        };
    case KeyboardShortcuts::Shortcut::SearchHistory:
        return [root] {
            if (auto frame = root.lock())
                frame->searchHistory();
        };
    case KeyboardShortcuts::Shortcut::Quit:
        return [quit] {
            base::trace("Quit by the keyboard");
            if (quit)
                quit();
        };
    case KeyboardShortcuts::Shortcut::KeyList:
        return [] { KeyboardShortcuts::showKeyList(); };
    case KeyboardShortcuts::Shortcut::None:
        break;
    }
    return {};
}

} // namespace

const std::vector<KeyboardShortcuts::Entry>& KeyboardShortcuts::keyList()
{
    using enum Shortcut;
    static const std::vector<Entry> kKeys {
        { "Tab / Shift+Tab", "Move the focus to the next / previous control" },
        { "Enter",
            "Press the focused control, or take the default action: Save (the form's Done), the highlighted "
            "button of a message or popup; open the ringed row of a list" },
        { "Ctrl+Enter / Ctrl+S", "Save, also while typing a note" },
        { "Escape",
            "Cancel a message, close a popup or sheet (asking first when it holds typed text), cancel a search, or "
            "go back; leaves the new-transaction form without saving (asking first when something was typed)" },
        { "Space", "Press the focused button, toggle the focused switch, open the ringed row" },
        { "Digits, the decimal separator, + - x /",
            "Type into the amount of a new transaction or of an amount popup (the first key types over the "
            "amount shown)" },
        { "Delete", "Clear the amount of an amount popup" },
        { "Up / Down",
            "Select the previous / next row; an arrow from outside a list brings the ring into it (a list the focus "
            "comes to rings its chosen row, else its first); step a picker" },
        { "Page Up / Page Down", "Scroll a list a page; step a picker a page" },
        { "Home / End", "Select the first / last row of a list" },
        { "Alt+Left", "Go back" },
        { "Ctrl+N", "New expense", NewExpense, { ctrl(U'n') } },
        { "Ctrl+Shift+N", "New income", NewIncome, { ctrl(U'n', true) } },
        { "Ctrl+F", "Search the history", SearchHistory, { ctrl(U'f') } },
        { "Ctrl+Q", "Quit", Quit, { ctrl(U'q') } },
        // Ctrl+? is Ctrl+Shift+/ on most layouts; Ctrl+/ alone asks too.
        { "F1 / Ctrl+?", "Show the list of keys", KeyList, { f1(), ctrl(U'/', true), ctrl(U'/') } },
    };
    return kKeys;
}

void KeyboardShortcuts::install(ui::Window& window, std::weak_ptr<AppFrame> root, std::function<void()> quit)
{
    for (const auto& entry : keyList()) {
        for (const auto& press : entry.presses)
            window.keyCommands().add({ press, actionOf(entry.shortcut, root, quit), reachOf(entry.shortcut) });
    }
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
