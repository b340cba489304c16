#include "platform/host/detail/XVisibility.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace host::detail {

void watchVisibility(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return;
    // Added to what SDL asked for: an X client has one event mask per window.
    XSelectInput(info.info.x11.display, info.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
    XFlush(info.info.x11.display);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::optional<WindowEvent> visibilityChange(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != VisibilityNotify)
        return std::nullopt;
    if (message.msg.x11.event.xvisibility.state == VisibilityFullyObscured)
        return WindowEvent::Obscured;
    return WindowEvent::Revealed;
}

std::optional<std::uint32_t> primaryButtonTime(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const XEvent& event = message.msg.x11.event;
    if ((event.type != ButtonPress && event.type != ButtonRelease) || event.xbutton.button != Button1)
        return std::nullopt;
    return std::uint32_t(event.xbutton.time);
}

} // namespace host::detail
