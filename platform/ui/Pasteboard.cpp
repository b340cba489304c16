#include "platform/ui/Pasteboard.h"

#include <utility>

#include "platform/base/NoDestructor.h"
#include "platform/base/ValidText.h"

namespace ui {

Pasteboard& Pasteboard::general()
{
    static base::NoDestructor<Pasteboard> pasteboard;
    return *pasteboard;
}

void Pasteboard::requestString(Take take)
{
    if (!system_.read) {
        if (text_ && !text_->empty())
            hand(*text_, take);
        return;
    }
    if (reading_)
        return;
    reading_ = true;
    const std::uint64_t number = ++readNumber_;
    // The pasteboard lives as long as the program, so the answer may find it whenever it comes.
    system_.read([this, number, take = std::move(take)](Read read) {
        if (!reading_ || number != readNumber_)
            return; // cancelled, or the clipboard was disconnected meanwhile
        reading_ = false;
        finishRead(std::move(read), take);
    });
}

void Pasteboard::hand(const std::string& text, const Take& take)
{
    if (!take(text) && cameTooLate_)
        cameTooLate_();
}

void Pasteboard::finishRead(Read read, const Take& take)
{
    if (read.failed) {
        if (readFailed_)
            readFailed_();
        return;
    }
    if (!read.text || read.text->empty())
        return;
    auto valid = base::validText(*read.text, base::LineBreaks::Keep);
    if (!valid.text.empty())
        hand(valid.text, take);
    if (valid.changed && textChanged_)
        textChanged_();
}

std::optional<std::string> Pasteboard::string()
{
    if (reading_)
        return std::nullopt; // a paste waits for the text already
    std::optional<std::string> text;
    requestString([&text](const std::string& pasted) {
        text = pasted;
        return true;
    });
    // What did not come at once is not waited for here; `text` goes out of scope with this call.
    cancelRead();
    return text;
}

bool Pasteboard::cancelRead()
{
    if (!reading_)
        return false;
    reading_ = false;
    ++readNumber_;
    if (system_.cancel)
        system_.cancel();
    return true;
}

void Pasteboard::setString(std::string text)
{
    if (system_.write) {
        system_.write(text);
        return;
    }
    text_ = std::move(text);
}

void Pasteboard::setSystemClipboard(SystemClipboard clipboard)
{
    cancelRead();
    system_ = std::move(clipboard);
}

} // namespace ui
