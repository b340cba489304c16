#pragma once

#include <string>

namespace host::detail {

// The resource database of the X display named by $DISPLAY, as the desktop set it on the root
// window ("Xft.dpi:\t192\n..."); "" when there is no X display or it holds none. Any thread.
std::string xResources();

} // namespace host::detail
