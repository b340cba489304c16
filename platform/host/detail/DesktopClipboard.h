#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/ui/Pasteboard.h"

namespace ui {
class View;
}

namespace host::detail {

struct ClipboardText;

// The desktop clipboard behind ui::Pasteboard while the window is open. A copy of ours goes to SDL,
// which answers for it, and a paste of it is answered at once. Another program's text (on X11) is
// read off the main thread, on an X connection of that thread's own, in parts when it is large
// (SDL reads only what comes in one piece, and a large text then pastes as nothing): frames and
// keys go on meanwhile, a notice "Pasting…" shows on the key window, and the whole read is bounded
// (kWholeReadSeconds), so a slow or stuck owner ends in a failure the user is told of, never in a
// frozen window or half a text. Escape (ui::Pasteboard::cancelRead) ends it sooner.
// Main thread only; the reading thread touches nothing but its own connection and a cancel flag.
class DesktopClipboard {
public:
    // The most of a clipboard's text a paste reads: far past the bound of any text the app keeps,
    // which cuts it to that bound and says so.
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 20;
    // How long a paste waits for each answer of the clipboard's owner, and for the whole text.
    static constexpr double kPatienceSeconds = 2;
    static constexpr double kWholeReadSeconds = 5;

    DesktopClipboard();
    // Ends a read in progress (its answer is dropped) and waits for its thread.
    ~DesktopClipboard();
    DesktopClipboard(const DesktopClipboard&) = delete;
    DesktopClipboard& operator=(const DesktopClipboard&) = delete;

    // The functions ui::Pasteboard reads and writes through; they refer to this object, so the
    // pasteboard lets go of them before it goes.
    ui::Pasteboard::SystemClipboard connection();

private:
    struct Reading;

    void read(ui::Pasteboard::ReadDone done);
    void startReading(ui::Pasteboard::ReadDone done);
    void finishReading(ClipboardText text, const ui::Pasteboard::ReadDone& done);
    void cancel();
    void write(const std::string& text);
    void showNotice();
    void hideNotice();

    unsigned long ownWindow_ = 0; // the window SDL took the clipboard with at our last copy
    std::shared_ptr<Reading> reading_; // the read in progress, shared with its thread
    std::thread thread_; // the last read's; joined before the next starts
    std::shared_ptr<ui::View> notice_; // "Pasting…", while a read is in progress
};

} // namespace host::detail
