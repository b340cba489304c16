#include "platform/ui/KeyCommands.h"

#include <algorithm>

namespace ui {

namespace {

    bool sameKey(const KeyEvent& a, const KeyEvent& b)
    {
        return a.key == b.key && a.character == b.character && a.shift == b.shift && a.control == b.control
            && a.alt == b.alt;
    }

} // namespace

void KeyCommands::add(KeyCommand command)
{
    std::erase_if(commands_, [&](const KeyCommand& kept) { return sameKey(kept.key, command.key); });
    commands_.push_back(std::move(command));
}

const KeyCommand* KeyCommands::commandFor(const KeyEvent& event) const
{
    auto found = std::find_if(
        commands_.begin(), commands_.end(), [&](const KeyCommand& command) { return sameKey(command.key, event); });
    return found == commands_.end() ? nullptr : &*found;
}

bool KeyCommands::perform(const KeyEvent& event, bool inPopup, bool locked) const
{
    const KeyCommand* command = commandFor(event);
    if (!command || !command->action)
        return false;
    if (locked && command->reach != KeyCommandReach::Locked)
        return false;
    if (inPopup && command->reach == KeyCommandReach::Screens)
        return false;
    // A copy: the action may register commands or close the window.
    auto action = command->action;
    action();
    return true;
}

} // namespace ui
