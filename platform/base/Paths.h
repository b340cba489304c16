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

    // The program's resources (interface files, the theme table, images, sounds):
    // $TALLIBO_RESOURCES when set, else resourcesBeside(program()), found once.
    static std::filesystem::path resources();
    // The resources that belong to `program`: "share/tallibo" in the nearest folder above it that
    // has one. Installed, that is <prefix>/share/tallibo beside <prefix>/bin/tallibo; a build tree
    // keeps its own <build>/share/tallibo for every program built in it, however deep. When no folder
    // above has one, the answer is the installed place, <program's folder>/../share/tallibo, which
    // then holds nothing and is what a message about a missing resource names.
    static std::filesystem::path resourcesBeside(const std::filesystem::path& program);
    // The running program's own file, symbolic links resolved (/proc/self/exe); empty when the
    // system does not say.
    static std::filesystem::path program();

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
    // Sets an environment variable ("" unsets it) for this program. The one place that changes the
    // environment once threads run: environment() and it take one lock, so that a worker that
    // works out a path while another thread points the home elsewhere reads either value, never
    // a half-written one.
    static void setEnvironment(const char* name, const std::string& value);
};

} // namespace base
