#include "platform/host/detail/DesktopClipboard.h"

#include <atomic>
#include <functional>
#include <utility>

#include <SDL.h>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/host/detail/XSelection.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace host::detail {

namespace {

    bool onX11()
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::string(driver) == "x11";
    }

    // "Pasting…" on a card at the foot of the window, in the colours of the app's alerts, while
    // another program's text is on its way. It takes no touches: the screen under it works on.
    class PastingNotice : public ui::View {
    public:
        PastingNotice()
        {
            setAccessibilityIdentifier("PastingNotice");
            setUserInteractionEnabled(false);
            const auto& alert = ui::Appearance::alert();
            setBackgroundColor(alert.backgroundColor.value_or(ui::Color::white()));
            layer().setCornerRadius(kPadding);
            layer().setBorderWidth(1);
            layer().setBorderColor(alert.textColor.value_or(ui::Color::black()).withAlpha(0.25));
            label_->setText(base::L("Pasting… Press Esc to cancel."));
            label_->setFont(ui::Font::systemFontOfSize(kFontSize));
            label_->setTextColor(alert.textColor.value_or(ui::Color::black()));
            addSubview(label_);
        }

        // Sized to its text and placed at the foot of `window`, in the middle.
        void place(const ui::Rect& window)
        {
            const ui::Size text = label_->sizeThatFits({ window.width() - 4 * kPadding, kFontSize * 2 });
            const ui::Size size { text.width + 2 * kPadding, text.height + kPadding };
            setFrame({ window.x() + (window.width() - size.width) / 2, window.maxY() - size.height - 3 * kPadding,
                size.width, size.height });
            label_->setFrame({ kPadding, kPadding / 2, text.width, text.height });
        }

    private:
        // A one-off card of the host's own, not part of any screen's design.
        static constexpr double kPadding = 12;
        static constexpr double kFontSize = 15;
        std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
    };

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
