#include "platform/host/DesktopMessage.h"

#include <string>

#include <SDL.h>

namespace host {

namespace {

    // The box lays each line out as it is, however long: lines are broken between words, at most
    // kLineLength bytes each, so that the box fits the screen. A word longer than that (a path)
    // stands on a line of its own.
    constexpr std::size_t kLineLength = 60;

    std::string wrapped(const std::string& text)
    {
        std::string result;
        std::size_t lineStart = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            auto end = text.find_first_of(" \n", at);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(at, end - at);
            if (result.size() > lineStart && result.size() - lineStart + 1 + word.size() > kLineLength) {
                result += '\n';
                lineStart = result.size();
            } else if (result.size() > lineStart) {
                result += ' ';
            }
            result += word;
            if (end < text.size() && text[end] == '\n') {
                result += '\n';
                lineStart = result.size();
            }
            at = end + 1;
        }
        return result;
    }

} // namespace

base::Status showDesktopMessage(const std::string& title, const std::string& text)
{
    // SDL's simple message box needs neither SDL_Init nor a window of ours. Nothing is logged:
    // the log lives in the data folder, which may be what cannot be used.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), wrapped(text).c_str(), nullptr) != 0)
        return base::Status::unavailable(std::string("the desktop's message box cannot be shown: ") + SDL_GetError());
    return {};
}

} // namespace host
