#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace host::detail {

// What a read of the desktop clipboard found.
struct ClipboardText {
    enum class Outcome {
        Text, // `text` holds it, whole or (when `cut`) its first maximumBytes
        NoText, // no owner, or the owner has no text to give
        Failed, // the owner began to answer and did not finish in time; `failure` says how, for the log
        Cancelled, // the caller ended the read
    };
    Outcome outcome = Outcome::NoText;
    std::string text;
    bool cut = false;
    std::string failure;
};

// How long and how much a read of the clipboard may take.
struct ClipboardReadLimits {
    std::size_t maximumBytes = 0; // the most of the text kept
    double patienceSeconds = 0; // the longest wait for each answer of the owner
    double wholeSeconds = 0; // the longest the whole read may take, however the owner paces it
};

// Reads the X selection CLIPBOARD as UTF-8 text (UTF8_STRING) from its owner on the display named
// by $DISPLAY, on a connection of its own: in one piece, or in parts when the owner hands a large
// text over incrementally (the INCR protocol, used by toolkits for texts past a few kilobytes).
// Keeps at most `maximumBytes` of it (`cut` tells that more was offered). An owner that stops
// answering, or that hands its text over so slowly that the whole read passes `wholeSeconds`,
// fails the read, and what came of it is dropped. Setting `cancelled` ends the read within a tenth
// of a second. Requires: the owner is another client than the caller's own thread (this call waits
// for its answers); `cancelled` outlives the call. Any thread; meant for one off the main thread.
ClipboardText readClipboardSelection(const ClipboardReadLimits& limits, const std::atomic<bool>& cancelled);

// The window that owns CLIPBOARD now, 0 for none or no display (to tell whether the caller's own
// toolkit owns it).
unsigned long clipboardOwner();

} // namespace host::detail
