#include "platform/ui/Pasteboard.h"

#include "platform/base/NoDestructor.h"

namespace ui {

Pasteboard& Pasteboard::general()
{
    static base::NoDestructor<Pasteboard> pasteboard;
    return *pasteboard;
}

std::optional<std::string> Pasteboard::string() const
{
    if (!read_)
        return text_;
    Read read = read_();
    if (read.failed && readFailed_)
        readFailed_();
    return read.text;
}

void Pasteboard::setString(std::string text)
{
    if (write_) {
        write_(text);
        return;
    }
    text_ = std::move(text);
}

void Pasteboard::setSystemClipboard(std::function<Read()> read, std::function<void(const std::string&)> write)
{
    read_ = std::move(read);
    write_ = std::move(write);
}

} // namespace ui
