#pragma once

#include <string>

#include "platform/base/Status.h"

namespace host {

// A message in the desktop's own message box, for what must be told before the app's window can
// be made (a data folder that cannot be used): a window of its own with the text and one OK
// button. Returns once the user closed it; fails, showing nothing, without a display. Main thread.
[[nodiscard]] base::Status showDesktopMessage(const std::string& title, const std::string& text);

} // namespace host
