#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/ApplicationDelegate.h"

namespace host {

// What a start of the program asks the app to do, as CommandLine read it from the arguments:
//   open a file (a backup)            Kind::OpenFile, its absolute path
//   open one of the app's own links   Kind::OpenURL, the "tallibo:" link
//   run a quick action                Kind::Shortcut, its type
// Handed from a second start of the program to the running one as one line of JSON. A value.
struct LaunchRequest {
    enum class Kind { None, OpenFile, OpenURL, Shortcut };
    // The scheme of the app's own links.
    static constexpr std::string_view kAppScheme = "tallibo:";

    Kind kind = Kind::None;
    std::string value;

    std::string encode() const;
    // Reads a line made by encode(); nothing (and `problem`, when given, says why) for anything
    // else: not a flat JSON object of two texts, an unknown kind, a value holding a NUL byte.
    static std::optional<LaunchRequest> decode(std::string_view line, std::string* problem = nullptr);

    // The launch options for the application: an opened file is copied into the Inbox folder
    // first and given as its "file://" URL, or as the refused file when that fails (it cannot be
    // read, is no backup or is too large, the disk is full). A link of another scheme gives empty
    // options. A log line says why.
    ui::LaunchOptions launchOptions() const;
    // Hands the request to the running application (open-URL, refused file or quick action).
    void deliver() const;

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

// The largest file the app takes in through --open: backups only, and none larger than this.
inline constexpr std::uintmax_t kLargestOpenedFile = std::uintmax_t(512) << 20;

// Copies `file` into the Inbox folder (under a free name, mode 0600) and returns the copy's
// "file://" URL; nothing, with a log line saying why (and `refused`, when given, filled for the
// user), when `file` is not a readable regular file named "*.tbk" of at most kLargestOpenedFile
// bytes or cannot be copied (a full disk, say).
std::optional<std::string> importIntoInbox(const std::filesystem::path& file, ui::RefusedFile* refused = nullptr);

// Removes the Inbox copy that `url` (as importIntoInbox answered it) names, once the app is done
// with it. Answers whether a file was removed; a URL of anything outside the Inbox folder is left
// alone.
bool removeInboxCopy(std::string_view url);

// Removes the copies a run before this one left in the Inbox folder (it ended while a restore
// question was open, or was killed). Only the app's first instance copies into the Inbox, so at
// its start every file directly in the folder is a leftover; folders and links are left alone.
// Answers how many files were removed.
int removeInboxLeftovers();

// The path of a "file://" URL, percent-decoded; nothing for other URLs.
std::optional<std::filesystem::path> pathFromFileURL(std::string_view url);

// "file://" plus the percent-encoded absolute path.
std::string fileURL(const std::filesystem::path& path);

} // namespace host
