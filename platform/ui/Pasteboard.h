#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/NoDestructor.h"

namespace ui {

// The general pasteboard that copy, cut and paste of text go through. It keeps the text itself;
// the host may connect it to the desktop clipboard with setSystemClipboard, after which reads and
// writes go there. Main thread only.
class Pasteboard {
public:
    // What the desktop clipboard answered: its text, or none (`text` empty), or a failure to read
    // what it holds (`failed`; the host has logged why).
    struct Read {
        std::optional<std::string> text;
        bool failed = false;
    };

    static Pasteboard& general();

    // The text to paste, or nothing. When the desktop clipboard holds something that cannot be
    // read, answers nothing and tells the user through the readFailed handler.
    std::optional<std::string> string() const;
    void setString(std::string text);

    // Reads and writes the desktop clipboard instead of the private text; empty functions go
    // back to the private text.
    void setSystemClipboard(std::function<Read()> read, std::function<void(const std::string&)> write);

    // Called when a paste finds the clipboard unreadable, so that the user is told in words of
    // the app's (the host logs the reason). Empty: nobody is told.
    void setReadFailed(std::function<void()> tell) { readFailed_ = std::move(tell); }

private:
    friend class base::NoDestructor<Pasteboard>; // made once, by general()
    Pasteboard() = default;

    std::optional<std::string> text_;
    std::function<Read()> read_;
    std::function<void(const std::string&)> write_;
    std::function<void()> readFailed_;
};

} // namespace ui
