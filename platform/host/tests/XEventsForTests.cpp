// Xlib's macros clash with names the tests use, so the X events are made in a file of their own.
#include "XEventsForTests.h"

#include <deque>

#include <SDL_syswm.h>

namespace hosttest {

namespace {

    // Every message made lives as long as the test program, so events may be kept in tables.
    SDL_SysWMmsg& newMessage()
    {
        static std::deque<SDL_SysWMmsg> messages;
        auto& message = messages.emplace_back();
        SDL_VERSION(&message.version);
        message.subsystem = SDL_SYSWM_X11;
        return message;
    }

    SDL_Event eventFor(SDL_SysWMmsg& message)
    {
        SDL_Event event {};
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        return event;
    }

} // namespace

SDL_Event visibilityNotify(bool fullyObscured)
{
    auto& message = newMessage();
    message.msg.x11.event.type = VisibilityNotify;
    message.msg.x11.event.xvisibility.state = fullyObscured ? VisibilityFullyObscured : VisibilityPartiallyObscured;
    return eventFor(message);
}

SDL_Event primaryButton(bool press, std::uint32_t serverMilliseconds)
{
    auto& message = newMessage();
    auto& button = message.msg.x11.event.xbutton;
    button.type = press ? ButtonPress : ButtonRelease;
    button.button = Button1;
    button.time = serverMilliseconds;
    return eventFor(message);
}

} // namespace hosttest
