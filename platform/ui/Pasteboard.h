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
    static Pasteboard& general();

    std::optional<std::string> string() const;
    void setString(std::string text);

    // Reads and writes the desktop clipboard instead of the private text; empty functions go
    // back to the private text.
    void setSystemClipboard(
        std::function<std::optional<std::string>()> read, std::function<void(const std::string&)> write);

private:
    friend class base::NoDestructor<Pasteboard>; // made once, by general()
    Pasteboard() = default;

    std::optional<std::string> text_;
    std::function<std::optional<std::string>()> read_;
    std::function<void(const std::string&)> write_;
};

} // namespace ui
