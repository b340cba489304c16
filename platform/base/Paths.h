#pragma once

#include <filesystem>
#include <string>

namespace base {

// Where Tallibo keeps its files. The home folder is $TALLIBO_HOME, else $XDG_DATA_HOME/tallibo,
// else ~/.local/share/tallibo; it is read on every call, so a test may point it elsewhere.
// Folders are created on first use. Any thread.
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

    // The value of an environment variable, or "" when unset. The one place that reads the environment.
    static std::string environment(const char* name);
};

} // namespace base
