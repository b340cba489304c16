#include "ClipboardOwner.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <poll.h>

// Xlib's macros (Status, None, Bool) clash with our names: this file holds all of it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace cliptest {

ClipboardOwner::ClipboardOwner(std::string text, Handover handover)
    : text_(std::move(text))
    , handover_(handover)
{
    std::promise<void> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, &ready] {
        // A reader that has what it wants may drop its window while a part is on the way; the
        // owner then writes to a window that is gone, which is no fault of the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            ready.set_value();
            return;
        }
        ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        XSync(display, False);
        owns_ = XGetSelectionOwner(display, clipboard) == window;
        ready.set_value();

        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        const Atom incremental = XInternAtom(display, "INCR", False);
        struct Transfer {
            ::Window requestor = 0;
            Atom property = 0;
            std::size_t offset = 0;
            bool active = false;
        } transfer;
        using Clock = std::chrono::steady_clock;
        constexpr Clock::time_point kNoByteDue = Clock::time_point::max();
        Clock::time_point trickleAt = kNoByteDue; // when the next byte of a trickle goes
        while (!stop_) {
            if (trickleAt != kNoByteDue && Clock::now() >= trickleAt && !text_.empty()) {
                trickleAt = kNoByteDue;
                XChangeProperty(display, transfer.requestor, transfer.property, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text_.data() + transfer.offset % text_.size()), 1);
                XFlush(display);
                ++transfer.offset;
                ++parts_;
            }
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == SelectionRequest) {
                    const XSelectionRequestEvent& request = event.xselectionrequest;
                    XEvent reply {};
                    reply.xselection.type = SelectionNotify;
                    reply.xselection.requestor = request.requestor;
                    reply.xselection.selection = request.selection;
                    reply.xselection.target = request.target;
                    reply.xselection.time = request.time;
                    reply.xselection.property = 0;
                    if (request.target == utf8) {
                        if (handover_ == Handover::OnePiece) {
                            XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
                        } else {
                            // The size is a lower bound of the text's; the parts follow as the
                            // reader deletes the property.
                            long size = long(text_.size());
                            XSelectInput(display, request.requestor, PropertyChangeMask);
                            XChangeProperty(display, request.requestor, request.property, incremental, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
                            transfer = { request.requestor, request.property, 0, true };
                        }
                        reply.xselection.property = request.property;
                    }
                    XSendEvent(display, request.requestor, False, 0, &reply);
                    XFlush(display);
                } else if (event.type == PropertyNotify && transfer.active
                    && event.xproperty.window == transfer.requestor && event.xproperty.atom == transfer.property
                    && event.xproperty.state == PropertyDelete) {
                    if (handover_ == Handover::StopsAfterFirstPart && parts_ >= 1)
                        continue;
                    if (handover_ == Handover::Trickles) {
                        trickleAt = Clock::now()
                            + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(kTrickleSeconds));
                        continue;
                    }
                    const std::size_t length = std::min(kPartBytes, text_.size() - transfer.offset);
                    XChangeProperty(display, transfer.requestor, transfer.property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data() + transfer.offset), int(length));
                    XFlush(display);
                    transfer.offset += length;
                    ++parts_;
                    if (length == 0)
                        transfer.active = false;
                }
            }
            pollfd descriptor { ConnectionNumber(display), POLLIN, 0 };
            poll(&descriptor, 1, 20);
        }
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    });
    started.wait();
}

ClipboardOwner::~ClipboardOwner()
{
    stop_ = true;
    thread_.join();
}

} // namespace cliptest
