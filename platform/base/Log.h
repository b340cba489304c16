#pragma once

#include <string_view>

namespace base {

// The program's diagnostic log: plain text lines, each stamped with the time (from base::Clock)
// and written both to standard error and to the file "tallibo.log" in base::Paths::logs(). The
// file is opened in append mode for every line, so it follows the home folder when a test moves
// it and two programs (the app and its widget) can share it. Any thread: lines never interleave.
//
// Never log secrets (passcodes, hashes, tokens).
class Log {
public:
    static void line(std::string_view text);

    // The file the next line goes to.
    static std::string_view fileName() { return "tallibo.log"; }

    // Turns the copy on standard error on or off (on by default); the file always gets the line.
    static void setEchoesToStandardError(bool echoes);
};

// Shorthand for Log::line.
inline void log(std::string_view text)
{
    Log::line(text);
}

} // namespace base
