#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/ApplicationDelegate.h"

namespace host {

// What a start of the program asks the app to do, read from its arguments:
//   tallibo --open FILE        open a file (a backup)           Kind::OpenFile, absolute path
//   tallibo tallibo://...      open one of the app's own links  Kind::OpenURL
//   tallibo --shortcut TYPE    run a quick action               Kind::Shortcut
// A bare path or "file://" URL counts as --open (the desktop passes those for opened files).
// The first request found wins; other arguments (--device ...) are left to their readers.
// Handed from a second start of the program to the running one as one line of JSON. A value.
struct LaunchRequest {
    enum class Kind { None, OpenFile, OpenURL, Shortcut };
    Kind kind = Kind::None;
    std::string value;

    static LaunchRequest fromArguments(int argc, const char* const* argv);
    std::string encode() const;
    // Reads a line made by encode(); nothing (and `problem`, when given, says why) for anything
    // else: not a flat JSON object of two texts, an unknown kind, a value holding a NUL byte.
    static std::optional<LaunchRequest> decode(std::string_view line, std::string* problem = nullptr);

    // The launch options for the application: an opened file is copied into the Inbox folder
    // first and given as its "file://" URL. Unusable requests (a file that cannot be read, a link
    // of another scheme) give empty options; a log line says why.
    ui::LaunchOptions launchOptions() const;
    // Hands the request to the running application (open-URL or quick action).
    void deliver() const;

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

// Copies `file` into the Inbox folder (under a free name) and returns the copy's "file://" URL;
// nothing when `file` is not a readable regular file.
std::optional<std::string> importIntoInbox(const std::filesystem::path& file);

// "file://" plus the percent-encoded absolute path.
std::string fileURL(const std::filesystem::path& path);

} // namespace host
