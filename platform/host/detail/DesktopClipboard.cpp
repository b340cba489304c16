#include "platform/host/detail/DesktopClipboard.h"

#include <atomic>
#include <functional>
#include <utility>

#include <SDL.h>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/host/detail/PastingNotice.h"
#include "platform/host/detail/XSelection.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace host::detail {

namespace {

    bool onX11()
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::string(driver) == "x11";
    }

} // namespace

// What the main thread and a read's thread share.
struct DesktopClipboard::Reading {
    std::atomic<bool> cancelled { false };
};

DesktopClipboard::DesktopClipboard() = default;

DesktopClipboard::~DesktopClipboard()
{
    if (reading_)
        reading_->cancelled = true;
    if (thread_.joinable())
        thread_.join();
    hideNotice();
}

ui::Pasteboard::SystemClipboard DesktopClipboard::connection()
{
    return { [this](ui::Pasteboard::ReadDone done) { read(std::move(done)); }, [this] { cancel(); },
        [this](const std::string& text) { write(text); } };
}

void DesktopClipboard::read(ui::Pasteboard::ReadDone done)
{
    if (onX11()) {
        const unsigned long owner = clipboardOwner();
        if (owner != 0 && owner != ownWindow_) {
            startReading(std::move(done));
            return;
        }
    }
    // Our own copy, or a desktop SDL answers for: at once.
    if (!SDL_HasClipboardText())
        return done({});
    char* text = SDL_GetClipboardText();
    if (!text)
        return done({});
    std::string copy(text);
    SDL_free(text);
    done({ std::move(copy), false });
}

void DesktopClipboard::startReading(ui::Pasteboard::ReadDone done)
{
    if (thread_.joinable())
        thread_.join(); // a read that ended or was cancelled: it is gone or going within moments
    auto reading = std::make_shared<Reading>();
    reading_ = reading;
    base::trace("Pasting from another program");
    showNotice();
    thread_ = std::thread([this, reading, done = std::move(done)]() mutable {
        auto text = readClipboardSelection({ kMaxBytes, kPatienceSeconds, kWholeReadSeconds }, reading->cancelled);
        // The answer goes to the main thread, which alone looks at this object: unless the read
        // was cancelled there meanwhile (or this object went, which cancels it first).
        base::Dispatch::main().async([this, reading, done = std::move(done), text = std::move(text)]() mutable {
            if (reading->cancelled)
                return;
            finishReading(std::move(text), done);
        });
    });
}

void DesktopClipboard::finishReading(ClipboardText text, const ui::Pasteboard::ReadDone& done)
{
    reading_.reset();
    hideNotice();
    switch (text.outcome) {
    case ClipboardText::Outcome::Text:
        if (text.cut)
            base::log("Paste: the clipboard's text is longer than " + std::to_string(kMaxBytes)
                + " bytes; only its start was read");
        done({ std::move(text.text), false });
        return;
    case ClipboardText::Outcome::NoText:
    case ClipboardText::Outcome::Cancelled:
        done({});
        return;
    case ClipboardText::Outcome::Failed:
        base::log("Could not paste: " + text.failure);
        done({ std::nullopt, true });
        return;
    }
}

void DesktopClipboard::cancel()
{
    if (!reading_)
        return;
    reading_->cancelled = true;
    reading_.reset();
    hideNotice();
    base::log("Paste cancelled: nothing was pasted");
}

void DesktopClipboard::write(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        base::log(std::string("Could not write the clipboard: ") + SDL_GetError());
        return;
    }
    if (onX11())
        ownWindow_ = clipboardOwner();
}

void DesktopClipboard::showNotice()
{
    ui::Window* window = ui::Screen::main().keyWindow();
    if (!window)
        return;
    auto notice = std::make_shared<PastingNotice>();
    notice->place(window->bounds());
    window->addSubview(notice);
    notice_ = notice;
}

void DesktopClipboard::hideNotice()
{
    if (!notice_)
        return;
    notice_->removeFromSuperview();
    notice_.reset();
}

} // namespace host::detail
