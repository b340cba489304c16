#include "platform/ui/KeyCommands.h"

#include <algorithm>

namespace ui {

namespace {

    std::vector<KeyCommand>& commands()
    {
        static auto* kept = new std::vector<KeyCommand>; // never destroyed, like the other registries
        return *kept;
    }

    bool sameKey(const KeyEvent& a, const KeyEvent& b)
    {
        return a.key == b.key && a.character == b.character && a.shift == b.shift && a.control == b.control
            && a.alt == b.alt;
    }

} // namespace

void KeyCommands::add(KeyCommand command)
{
    auto& all = commands();
    std::erase_if(all, [&](const KeyCommand& kept) { return sameKey(kept.key, command.key); });
    all.push_back(std::move(command));
}

const std::vector<KeyCommand>& KeyCommands::all()
{
    return commands();
}

const KeyCommand* KeyCommands::commandFor(const KeyEvent& event)
{
    auto& all = commands();
    auto found
        = std::find_if(all.begin(), all.end(), [&](const KeyCommand& command) { return sameKey(command.key, event); });
    return found == all.end() ? nullptr : &*found;
}

bool KeyCommands::perform(const KeyEvent& event, bool locked)
{
    const KeyCommand* command = commandFor(event);
    if (!command || !command->action || (locked && !command->worksWhileLocked))
        return false;
    // A copy: the action may register or reset commands.
    auto action = command->action;
    action();
    return true;
}

void KeyCommands::reset()
{
    commands().clear();
}

} // namespace ui
