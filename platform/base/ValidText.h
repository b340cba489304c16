#pragma once

#include <string>
#include <string_view>

namespace base {

// Whether a text keeps its tabs and line breaks: a note does, a name does not.
enum class LineBreaks { Keep, Drop };

// A text from outside the program (the clipboard, an input method, a backup, a file) as the
// program keeps it, and whether making it so changed anything.
struct ValidText {
    std::string text;
    bool changed = false;
};

// Makes `text` valid UTF-8 without control characters, the form every text the program keeps or
// shows has:
// - each ill-formed sequence becomes U+FFFD, one for each of its maximal parts (the rule of the
//   Unicode standard, which decoders agree on): a stray continuation byte, an overlong form, an
//   encoded surrogate, a lead byte past U+10FFFF and a sequence cut short are each replaced;
// - control characters (U+0000 to U+001F, U+007F, U+0080 to U+009F) are dropped, NUL among them;
// - with LineBreaks::Keep, tab and line feed stay, and a carriage return becomes a line feed (a
//   CR LF pair one line feed) without counting as a change; with LineBreaks::Drop they go too.
// Valid text without control characters comes back unchanged. Any thread.
ValidText validText(std::string_view text, LineBreaks lineBreaks);

// `text` as one printable line for a log: valid characters stay as they are, and what a reader of
// the log could not see or would take for the end of the line is written as an escape: "\n",
// "\r" and "\t", "\u{85}" for another control character and "\xFF" for a byte of an ill-formed
// sequence. A backslash stays as it is. Any thread.
std::string printableForLog(std::string_view text);

} // namespace base
