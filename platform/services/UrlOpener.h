#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Status.h"

namespace services {

// Hands URLs to the desktop ("xdg-open <url>", run with an argument vector, never a shell) and
// shares links through the web share page of the configured service (ServiceSettings::ShareUrl).
// Only http, https and mailto URLs are handed on, so a text from outside can never start a local
// program or pass an option to the opener. Any thread.
class UrlOpener {
public:
    // Runs a program given as an argument vector. Tests replace it so no browser opens.
    using Launcher = std::function<base::Status(const std::vector<std::string>& arguments)>;

    // Opens `url` in the user's browser or mail program. Fails for other schemes, or when the
    // opener cannot be started.
    [[nodiscard]] static base::Status open(const std::string& url);

    // Shows `folder` (an absolute path of a folder) in the desktop's file manager. Fails for
    // anything else, or when the opener cannot be started.
    [[nodiscard]] static base::Status openFolder(const std::filesystem::path& folder);

    // Opens the share page of the configured service for `link` (passed as its "u" parameter).
    [[nodiscard]] static base::Status shareLink(const std::string& link);

    // Replaces the launcher for the rest of the process; an empty one restores the real one.
    static void setLauncher(Launcher launcher);
};

} // namespace services
