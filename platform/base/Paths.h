#pragma once

#include <filesystem>
#include <string>

namespace base {

// Where Tallibo keeps its files. The home folder is $TALLIBO_HOME, else $XDG_DATA_HOME/tallibo,
// else ~/.local/share/tallibo; it is read on every call, so a test may point it elsewhere.
// Folders are created on first use, mode 0700 like every folder the app makes. Any thread.
class Paths {
public:
    static std::filesystem::path home();
    static std::filesystem::path documents(); // the store, exports, backups
    static std::filesystem::path inbox(); // Documents/Inbox: files opened by the user
    static std::filesystem::path preferences(); // the standard defaults
    static std::filesystem::path shared(); // named defaults suites shared with the widget
    static std::filesystem::path calendar();
    static std::filesystem::path outbox();
    static std::filesystem::path logs();
    static std::filesystem::path resources(); // $TALLIBO_RESOURCES, else the source tree's resources/

    // Files the app writes are 0600 and its folders 0700, whatever the umask: other users of the
    // machine see nothing of the user's money.
    //
    // Creates `folder` (and any missing parent) as 0700, and makes an existing `folder` of ours
    // 0700 unless it is a shared folder (sticky, like /tmp). Returns `folder`; a failure shows
    // when the folder is used.
    static std::filesystem::path ensurePrivateFolder(std::filesystem::path folder);
    // Makes the file at `path` (or the open file `fd`) 0600 when it is ours and is not already;
    // false when that failed. An absent file is no failure.
    static bool makePrivate(const std::filesystem::path& path);
    static bool makePrivate(int fd);

    // The value of an environment variable, or "" when unset. The one place that reads the environment.
    static std::string environment(const char* name);
};

} // namespace base
