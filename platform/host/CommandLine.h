#pragma once

#include <string>

namespace host {

// What the program's arguments ask before anything starts: run the app (the options the window and
// LaunchRequest read: --layout phone|tablet, --tablet, --device NAME, --open FILE, --shortcut TYPE,
// a tallibo:// link, a file), print the usage (--help) or the version (--version), or nothing at
// all because an option is unknown or a value is bad. Read before the display or the store is
// touched, so the answers need neither. A value.
struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // For Refuse: one line naming the option or the value, without the program's name.
    std::string problem;

    static CommandLine parse(int argc, const char* const* argv);

    // The usage: the options, the environment variables read, and where the data lives.
    static std::string usage();
    // What to print for Help, Version and Refuse, and the exit status: 0 for the first two, 2 for a
    // refusal (the problem and a hint to --help, on standard error). Answers -1 for Run.
    int answer(std::string& standardOutput, std::string& standardError) const;
};

} // namespace host
