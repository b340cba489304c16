#include "platform/host/detail/XSelection.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <poll.h>
#include <sstream>

// Xlib defines macros (Status, None, Bool...) that clash with our names, so it has a file to itself.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace host::detail {

namespace {

    using Clock = std::chrono::steady_clock;

    // How a wait for the owner ended.
    enum class Wait { Matched, OwnerSilent, WholeTooLong, Cancelled };

    // Owns the connection and the window the owner writes its answer onto.
    class Requestor {
    public:
        Requestor()
            : display_(XOpenDisplay(nullptr))
        {
            if (!display_)
                return;
            window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
            XSelectInput(display_, window_, PropertyChangeMask);
        }
        ~Requestor()
        {
            if (!display_)
                return;
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
        Requestor(const Requestor&) = delete;
        Requestor& operator=(const Requestor&) = delete;

        Display* display() const { return display_; }
        ::Window window() const { return window_; }
        Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

        // Waits for an event `matches` takes, for at most `seconds` and never past `wholeDeadline`;
        // other events are dropped (the connection and its window are ours alone). Looks at
        // `cancelled` at least every kCancelCheck.
        Wait waitFor(const std::function<bool(const XEvent&)>& matches, double seconds, Clock::time_point wholeDeadline,
            const std::atomic<bool>& cancelled, XEvent& event)
        {
            constexpr std::chrono::milliseconds kCancelCheck { 100 };
            const auto deadline = std::min(
                Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)),
                wholeDeadline);
            while (true) {
                while (XPending(display_) > 0) {
                    XNextEvent(display_, &event);
                    if (matches(event))
                        return Wait::Matched;
                }
                if (cancelled.load())
                    return Wait::Cancelled;
                const auto now = Clock::now();
                if (now >= deadline)
                    return now >= wholeDeadline ? Wait::WholeTooLong : Wait::OwnerSilent;
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
                pollfd descriptor { ConnectionNumber(display_), POLLIN, 0 };
                poll(&descriptor, 1, static_cast<int>(std::clamp<long long>(left.count(), 1, kCancelCheck.count())));
            }
        }

        // Takes the property's whole value off the window (deleting it, which tells an owner
        // handing over in parts to send the next one). False when the window has no such property.
        bool takeProperty(Atom property, Atom& type, std::string& bytes)
        {
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, window_, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                    &items, &after, &data)
                != Success)
                return false;
            const std::size_t unit = format == 32 ? sizeof(long) : std::size_t(format / 8);
            bytes.assign(reinterpret_cast<const char*>(data), data ? items * unit : 0);
            if (data)
                XFree(data);
            return true;
        }

    private:
        Display* display_ = nullptr;
        ::Window window_ = 0;
    };

    // Appends `part` to the result, keeping at most `maximumBytes`.
    void keep(ClipboardText& result, const std::string& part, std::size_t maximumBytes)
    {
        const std::size_t room = maximumBytes - std::min(maximumBytes, result.text.size());
        if (part.size() > room)
            result.cut = true;
        result.text.append(part, 0, std::min(room, part.size()));
    }

    // "5 seconds", "2.5 seconds".
    std::string seconds(double value)
    {
        std::ostringstream text;
        text << value << (value == 1 ? " second" : " seconds");
        return text.str();
    }

    ClipboardText failed(std::string why)
    {
        ClipboardText result;
        result.outcome = ClipboardText::Outcome::Failed;
        result.failure = std::move(why);
        return result;
    }

} // namespace

ClipboardText readClipboardSelection(const ClipboardReadLimits& limits, const std::atomic<bool>& cancelled)
{
    const auto wholeDeadline = Clock::now()
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.wholeSeconds));
    Requestor requestor;
    Display* display = requestor.display();
    if (!display)
        return failed("there is no X display to read the clipboard from");
    const Atom clipboard = requestor.atom("CLIPBOARD");
    const Atom utf8 = requestor.atom("UTF8_STRING");
    const Atom incremental = requestor.atom("INCR");
    const Atom property = requestor.atom("TALLIBO_PASTE");
    if (XGetSelectionOwner(display, clipboard) == 0)
        return {};

    ClipboardText result;
    // Why a wait ended without the event, as the read's outcome.
    const auto ended = [&](Wait wait, const std::string& silence) {
        if (wait == Wait::Cancelled) {
            ClipboardText cancel;
            cancel.outcome = ClipboardText::Outcome::Cancelled;
            return cancel;
        }
        if (wait == Wait::WholeTooLong)
            return failed("the clipboard's owner took longer than " + seconds(limits.wholeSeconds)
                + " to hand its text over (" + std::to_string(result.text.size()) + " bytes came)");
        return failed(silence);
    };

    // 1. Ask the owner for UTF-8 text on our window.
    XConvertSelection(display, clipboard, utf8, property, requestor.window(), CurrentTime);
    XFlush(display);
    XEvent event;
    const auto answered
        = [&](const XEvent& e) { return e.type == SelectionNotify && e.xselection.requestor == requestor.window(); };
    if (auto wait = requestor.waitFor(answered, limits.patienceSeconds, wholeDeadline, cancelled, event);
        wait != Wait::Matched)
        return ended(wait, "the clipboard's owner did not answer");
    if (event.xselection.property == 0)
        return {}; // the owner has no text

    Atom type = 0;
    std::string bytes;
    if (!requestor.takeProperty(property, type, bytes))
        return failed("the clipboard's answer could not be read");
    result.outcome = ClipboardText::Outcome::Text;
    if (type != incremental) {
        if (type != utf8)
            return {};
        keep(result, bytes, limits.maximumBytes);
        return result;
    }

    // 2. In parts: each new value of the property is the next part, an empty one the end. Taking
    // a part deletes the property, which asks the owner for the next.
    const auto newPart = [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == requestor.window() && e.xproperty.atom == property
            && e.xproperty.state == PropertyNewValue;
    };
    while (true) {
        if (auto wait = requestor.waitFor(newPart, limits.patienceSeconds, wholeDeadline, cancelled, event);
            wait != Wait::Matched)
            return ended(wait,
                "the clipboard's owner stopped handing its text over after " + std::to_string(result.text.size())
                    + " bytes");
        if (!requestor.takeProperty(property, type, bytes))
            return failed("a part of the clipboard's text could not be read");
        if (bytes.empty())
            return result;
        keep(result, bytes, limits.maximumBytes);
        if (result.cut)
            return result; // the rest is not wanted; the owner gives up on its own
    }
}

unsigned long clipboardOwner()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const ::Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
    XCloseDisplay(display);
    return owner;
}

} // namespace host::detail
