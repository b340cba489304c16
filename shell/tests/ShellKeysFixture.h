#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/InputRouter.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "shell/tests/ShellLaunchFixture.h"

// The app launched headless and driven by keys alone, with what the ring is on told as text: the
// focused stop's name, "(none)" when nothing is focused, "(hidden) name" when the ring does not
// show round it, and "List › Row" for a list whose keys stand on a row.
template <typename Launch = ShellLaunchTest> class ShellKeysTestOf : public Launch {
protected:
    // The window the keys go to: an alert's or the passcode lock's own window while it shows, else
    // the app's.
    ui::Window& window()
    {
        if (auto* key = ui::Screen::main().keyWindow())
            return *key;
        return *this->delegate->rootViewCtrl()->view()->window();
    }
    ui::KeyboardFocus& focus() { return window().keyboardFocus(); }

    void key(ui::Key which, bool shift = false, bool alt = false)
    {
        ui::KeyEvent event;
        event.key = which;
        event.shift = shift;
        event.alt = alt;
        host::InputRouter::deliver(event);
        this->driver->advance(1);
    }
    void type(const std::string& text)
    {
        (void)this->driver->typeText(text);
        this->driver->advance(1);
    }

    // Runs the main queue until `done` holds, waiting for work of other threads (a file written,
    // a check made); false when it never does within a minute.
    template <typename Done> bool waitFor(Done done)
    {
        for (int turn = 0; turn < 6000 && !done(); ++turn) {
            this->driver->advance(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        this->driver->advance(1);
        return done();
    }
    bool inChain(const std::string& name)
    {
        for (auto* stop : focus().chain()) {
            if (stop->focusName() == name)
                return true;
        }
        return false;
    }

    std::string ring()
    {
        auto* focused = focus().focusedView();
        if (!focused)
            return "(none)";
        std::string name = (focus().isRingShown() ? "" : "(hidden) ") + focused->focusName();
        if (auto* row = focused->keyRowView())
            name += " › " + (row->rowName().empty() ? row->focusName() : row->rowName());
        return name;
    }
    std::string keyRow()
    {
        auto* focused = focus().focusedView();
        auto* row = focused ? focused->keyRowView() : nullptr;
        return row ? (row->rowName().empty() ? row->focusName() : row->rowName()) : "";
    }

    // Tabs (or Shift+Tabs) until the ring is on `name`; false when a round of the chain never
    // gets there.
    bool tabTo(const std::string& name, bool backwards = false)
    {
        const auto stops = focus().chain().size() + 8;
        tabbed_.clear();
        for (std::size_t i = 0; i < stops; ++i) {
            key(ui::Key::Tab, backwards);
            // A list whose keys stand on a row ("Menu › Home") is the list of that name.
            if (const auto at = ring(); at == name || at.starts_with(name + " › "))
                return true;
            tabbed_ += (tabbed_.empty() ? "" : ", ") + ring();
        }
        return false;
    }

    // Plays `steps`: "Name" tabs to the stop of that name and presses Enter on it, "to:Name" only
    // tabs there, "row:Name" steps the focused list to that row and presses Enter, "type:text"
    // types the text, "wait:Name" waits until a stop of that name shows; "down", "up", "right", "end", "tab", "esc" and
    // "enter" press those keys. Answers what went wrong, or "".
    std::string play(const std::vector<std::string>& steps)
    {
        for (const auto& step : steps) {
            if (step == "down")
                key(ui::Key::Down);
            else if (step == "up")
                key(ui::Key::Up);
            else if (step == "right")
                key(ui::Key::Right);
            else if (step == "end")
                key(ui::Key::End);
            else if (step == "tab")
                key(ui::Key::Tab);
            else if (step == "esc")
                key(ui::Key::Escape);
            else if (step == "enter")
                key(ui::Key::Return);
            else if (step.starts_with("type:"))
                type(step.substr(5));
            else if (step.starts_with("wait:")) {
                if (!waitFor([&] { return inChain(step.substr(5)); }))
                    return "no \"" + step.substr(5) + "\" showed (the chain: " + chainNames() + ")";
            } else if (step.starts_with("to:")) {
                // Tabs to that stop and leaves the ring there.
                if (!tabTo(step.substr(3)))
                    return "Tab never reached \"" + step.substr(3) + "\" (the ring went to " + tabbed_ + ")";
            } else if (step.starts_with("row:")) {
                // Down in the focused list until its keys stand on that row, then Enter.
                const std::string name = step.substr(4);
                key(ui::Key::Home);
                for (int i = 0; i < 30 && keyRow() != name; ++i)
                    key(ui::Key::Down);
                if (keyRow() != name)
                    return "no row \"" + name + "\" in " + ring();
                key(ui::Key::Return);
            } else if (!tabTo(step))
                return "Tab never reached \"" + step + "\" (the chain: " + chainNames() + "; the ring went to "
                    + tabbed_ + ")";
            else
                key(ui::Key::Return);
        }
        return "";
    }

    std::string chainNames()
    {
        std::string text;
        for (auto* stop : focus().chain())
            text += (text.empty() ? "" : ", ") + stop->focusName();
        return text;
    }

    std::string tabbed_; // where the ring went as tabTo tabbed, for its failure
};

using ShellKeysTest = ShellKeysTestOf<>;
