#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/NoDestructor.h"

namespace ui {

// The general pasteboard that copy, cut and paste of text go through. It keeps the text itself;
// the host may connect it to the desktop clipboard with setSystemClipboard, after which reads and
// writes go there.
//
// A paste asks for the text (requestString) and is handed it when it comes: at once when it is at
// hand (the program's own copy), later when the host must read it from another program, which may
// take its time. Meanwhile frames and keys go on, and cancelRead() (Escape) ends the wait. What
// comes from the desktop clipboard is made valid text first (base::validText: ill-formed UTF-8
// replaced, control characters but tab and line feed dropped), and the user is told once, through
// the textChanged handler, when that changed it. One paste at a time. Main thread only.
class Pasteboard {
public:
    // What the desktop clipboard answered: its text, or none (`text` empty), or a failure to read
    // what it holds (`failed`; the host has logged why).
    struct Read {
        std::optional<std::string> text;
        bool failed = false;
    };
    using ReadDone = std::function<void(Read)>;

    // The host's side of the desktop clipboard. `read` answers through the ReadDone it is given, on
    // the main thread: before it returns when the text is at hand, else later; `cancel` ends a read
    // that has not answered yet, which then never answers. `write` puts a copy of ours there.
    struct SystemClipboard {
        std::function<void(ReadDone)> read;
        std::function<void()> cancel;
        std::function<void(const std::string&)> write;
    };

    static Pasteboard& general();

    // Hands the text to paste to `take` when it comes (not at all when there is none, the read
    // fails or is cancelled; a failure is told through the readFailed handler). `take` answers
    // whether the text had somewhere to go: false when the field it was for has gone meanwhile
    // (its form was saved or closed), which is told through the cameTooLate handler. A request
    // while another one waits is dropped: the first paste is still coming.
    using Take = std::function<bool(const std::string& text)>;
    void requestString(Take take);
    // The text to paste when it is at hand now; nothing when there is none, or when it must be
    // read from another program (use requestString).
    std::optional<std::string> string();
    void setString(std::string text);

    // Whether a paste waits for another program's text.
    bool isReading() const { return reading_; }
    // Ends the wait of a paste without pasting anything. Returns whether a paste was waiting.
    bool cancelRead();

    // Reads and writes the desktop clipboard instead of the private text; an empty one goes back
    // to the private text (and ends a read in progress).
    void setSystemClipboard(SystemClipboard clipboard);

    // Called when a paste finds the clipboard unreadable, so that the user is told in words of
    // the app's (the host logs the reason). Empty: nobody is told.
    void setReadFailed(std::function<void()> tell) { readFailed_ = std::move(tell); }
    // Called once for a paste whose text had to be made valid (see above). Empty: nobody is told.
    void setTextChanged(std::function<void()> tell) { textChanged_ = std::move(tell); }
    // Called when a paste's text comes after the field it was for has gone, so that the user is
    // told that nothing was pasted. Empty: nobody is told.
    void setCameTooLate(std::function<void()> tell) { cameTooLate_ = std::move(tell); }

private:
    friend class base::NoDestructor<Pasteboard>; // made once, by general()
    Pasteboard() = default;

    void finishRead(Read read, const Take& take);
    // Hands `text` to `take`, telling when it had nowhere to go.
    void hand(const std::string& text, const Take& take);

    std::optional<std::string> text_;
    SystemClipboard system_;
    bool reading_ = false;
    std::uint64_t readNumber_ = 0; // tells the answer of a read from that of one cancelled before
    std::function<void()> readFailed_;
    std::function<void()> textChanged_;
    std::function<void()> cameTooLate_;
};

} // namespace ui
