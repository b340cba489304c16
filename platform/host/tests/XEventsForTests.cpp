// Xlib's macros clash with names the tests use, so the X events are made in a file of their own.
#include "XEventsForTests.h"

#include <deque>

#include <SDL_syswm.h>

namespace hosttest {

SDL_Event visibilityNotify(bool fullyObscured)
{
    // Every message made lives as long as the test program, so events may be kept in tables.
    static std::deque<SDL_SysWMmsg> messages;
    auto& message = messages.emplace_back();
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    message.msg.x11.event.type = VisibilityNotify;
    message.msg.x11.event.xvisibility.state = fullyObscured ? VisibilityFullyObscured : VisibilityPartiallyObscured;
    SDL_Event event {};
    event.type = SDL_SYSWMEVENT;
    event.syswm.msg = &message;
    return event;
}

} // namespace hosttest
