#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Status.h"

namespace host {

// Opens external URLs on the desktop for ui::Application::openExternalURL: runs "xdg-open <url>"
// as an argument vector (never through a shell) and does not wait for it. Only http, https and
// mailto URLs are handed on, so a text from outside can neither start a local program nor pass an
// option to the opener. Main thread.
class UrlOpener {
public:
    using Launcher = std::function<base::Status(const std::vector<std::string>& arguments)>;

    // Makes ui::Application open external URLs through open().
    static void install();
    [[nodiscard]] static base::Status open(const std::string& url);
    // Replaces the program runner (tests); an empty one restores the real one.
    static void setLauncher(Launcher launcher);
};

} // namespace host
