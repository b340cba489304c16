#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/host/LaunchRequest.h"

namespace host {

// The one reader of a program's arguments, before anything starts: run the program (with what
// the arguments asked for: the window's device and the LaunchRequest), print the usage (--help)
// or the version (--version), or nothing at all because an option is unknown or a value is bad.
// Read before the display or the store is touched, so the answers need neither. A value.
//
// Options take their value as "--name value" or "--name=value":
//   --layout phone|tablet, --tablet   the window's layout (the phone's or the tablet's device)
//   --device NAME                     the window's device, one of ui::Screen::devices()
//   --open FILE                       open a file (a backup)                 LaunchRequest::OpenFile
//   --shortcut TYPE                   run a quick action                     LaunchRequest::Shortcut
// and the program's own valued options, named to parse(). A "tallibo:" link asks to open it
// (OpenURL), a bare path or "file://" URL counts as --open (the desktop passes those for opened
// files); links of other programs are left alone. Of several devices or requests the first wins.
struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // For Refuse: one line naming the option or the value, without the program's name.
    std::string problem;
    // For Run: the device the window is to have; empty for the program's own choice.
    std::string device;
    // For Run: what this start asks the app to do (Kind::None for nothing); a file's path is
    // absolute.
    LaunchRequest request;
    // For Run: the values of the program's own options that were given, by option name.
    std::map<std::string, std::string, std::less<>> options;

    // `ownOptions`: valued options the program reads besides those above ("--report", say).
    static CommandLine parse(
        int argc, const char* const* argv, std::initializer_list<std::string_view> ownOptions = {});

    // The usage: the options, the environment variables read, and `dataFolders`, the program's
    // own words on where its data lives.
    static std::string usage(std::string_view dataFolders);
    // What to print for Help, Version and Refuse, and the exit status: 0 for the first two, 2 for a
    // refusal (the problem and a hint to --help, on standard error). Answers -1 for Run.
    int answer(std::string_view dataFolders, std::string& standardOutput, std::string& standardError) const;
};

} // namespace host
