#pragma once

#include <string_view>

namespace base {

// The program's diagnostic log: plain text lines, each stamped with the time (from base::Clock)
// and written both to standard error and to the file "tallibo.log" in base::Paths::logs(). The
// file is opened in append mode for every line, so it follows the home folder when a test moves
// it and two programs (the app and its widget) can share it. Any thread: lines never interleave.
//
// Two levels: warnings and errors (line(), log()) are always written; traces of what the user did
// and what a screen showed (trace()) only when asked, by TALLIBO_LOG=trace in the environment at
// the start or by setTracing().
//
// A line goes into the file whole or not at all: one the disk has no room for leaves nothing there.
//
// Each line is written as one line of valid UTF-8 (base::printableForLog): a line break, another
// control character or an ill-formed byte in it is written as an escape, so the file stays text.
//
// Never log secrets (passcodes, hashes, tokens).
class Log {
public:
    // A warning or an error: always written.
    static void line(std::string_view text);
    // A trace: written only while tracing is on.
    static void trace(std::string_view text);

    // Whether traces are written: TALLIBO_LOG=trace at the first call, until setTracing().
    static bool tracing();
    static void setTracing(bool on);

    // The file the next line goes to.
    static std::string_view fileName() { return "tallibo.log"; }

    // Turns the copy on standard error on or off (on by default); the file always gets the line.
    static void setEchoesToStandardError(bool echoes);
};

// Shorthand for Log::line: a warning or an error.
inline void log(std::string_view text)
{
    Log::line(text);
}

// Shorthand for Log::trace.
inline void trace(std::string_view text)
{
    Log::trace(text);
}

} // namespace base
