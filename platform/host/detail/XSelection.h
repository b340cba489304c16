#pragma once

#include <cstddef>
#include <string>

namespace host::detail {

// What a read of the desktop clipboard found.
struct ClipboardText {
    enum class Outcome {
        Text, // `text` holds it, whole or (when `cut`) its first maximumBytes
        NoText, // no owner, or the owner has no text to give
        Failed, // the owner began to answer and did not finish; `failure` says how, for the log
    };
    Outcome outcome = Outcome::NoText;
    std::string text;
    bool cut = false;
    std::string failure;
};

// Reads the X selection CLIPBOARD as UTF-8 text (UTF8_STRING) from its owner on the display named
// by $DISPLAY, on a connection of its own: in one piece, or in parts when the owner hands a large
// text over incrementally (the INCR protocol, used by toolkits for texts past a few kilobytes).
// Keeps at most `maximumBytes` of it (`cut` tells that more was offered). Waits at most
// `patienceSeconds` for each answer of the owner, so an owner that stops answering fails the read
// rather than freezing the caller.
// Requires: the owner is another client than the caller's own thread (this call waits for its
// answers). Any thread.
ClipboardText readClipboardSelection(std::size_t maximumBytes, double patienceSeconds);

// The window that owns CLIPBOARD now, 0 for none or no display (to tell whether the caller's own
// toolkit owns it).
unsigned long clipboardOwner();

} // namespace host::detail
