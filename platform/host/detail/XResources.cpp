#include "platform/host/detail/XResources.h"

// Xlib defines macros (Status, None, Bool...) that clash with our names, so it has a file to itself.
#include <X11/Xlib.h>

namespace host::detail {

std::string xResources()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    const char* resources = XResourceManagerString(display);
    std::string copy = resources ? resources : "";
    XCloseDisplay(display);
    return copy;
}

} // namespace host::detail
