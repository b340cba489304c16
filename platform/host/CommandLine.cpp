#include "platform/host/CommandLine.h"

#include <optional>
#include <string_view>

#include "platform/base/Bundle.h"
#include "platform/ui/Screen.h"

namespace host {

namespace {

    constexpr std::string_view kProgram = "tallibo";

    CommandLine refuse(std::string problem)
    {
        return { CommandLine::Action::Refuse, std::move(problem) };
    }

    // An option that takes a value, written "--name value" or "--name=value".
    struct Valued {
        std::string_view name;
        // The reason a value is refused, or nothing when it is good.
        std::optional<std::string> (*check)(std::string_view value);
    };

    std::optional<std::string> anyValue(std::string_view)
    {
        return std::nullopt;
    }

    std::optional<std::string> layoutValue(std::string_view value)
    {
        if (value == "phone" || value == "tablet")
            return std::nullopt;
        return "bad value '" + std::string(value) + "' for --layout (phone or tablet)";
    }

    std::optional<std::string> deviceValue(std::string_view value)
    {
        if (ui::Screen::deviceNamed(value))
            return std::nullopt;
        std::string names;
        for (const auto& device : ui::Screen::devices())
            names += (names.empty() ? "" : ", ") + device.name;
        return "bad value '" + std::string(value) + "' for --device (" + names + ")";
    }

    constexpr Valued kValuedOptions[] = {
        { "--layout", layoutValue },
        { "--device", deviceValue },
        { "--open", anyValue },
        { "--shortcut", anyValue },
    };

} // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            return { Action::Help, {} };
        if (argument == "--version")
            return { Action::Version, {} };
        if (argument == "--tablet")
            continue;
        bool known = false;
        for (const auto& option : kValuedOptions) {
            std::optional<std::string_view> value;
            if (argument == option.name) {
                if (i + 1 >= argc)
                    return refuse("option '" + std::string(option.name) + "' needs a value");
                value = argv[++i];
            } else if (argument.starts_with(option.name) && argument.size() > option.name.size()
                && argument[option.name.size()] == '=') {
                value = argument.substr(option.name.size() + 1);
            } else {
                continue;
            }
            if (auto problem = option.check(*value))
                return refuse(*problem);
            known = true;
            break;
        }
        if (known)
            continue;
        // Links and files are read by LaunchRequest; anything else with a dash is no option of ours.
        if (argument.starts_with("-") && argument.size() > 1)
            return refuse("unknown option '" + std::string(argument) + "'");
    }
    return {};
}

std::string CommandLine::usage()
{
    return "Usage: tallibo [OPTION]... [FILE.tbk | tallibo://LINK]\n"
           "A personal expense tracker.\n"
           "\n"
           "Options:\n"
           "  --layout phone|tablet   the window's layout (phone by default)\n"
           "  --tablet                the same as --layout tablet\n"
           "  --device NAME           the device whose screen the window has (\"iPhone 6\", \"iPad\", ...)\n"
           "  --open FILE             restore a backup file (*.tbk); a bare FILE does the same\n"
           "  --shortcut TYPE         run a quick action, as the desktop's menu does\n"
           "  --help                  print this help and exit\n"
           "  --version               print the version and exit\n"
           "A second start hands its file, link or quick action to the app that runs already.\n"
           "\n"
           "Environment:\n"
           "  TALLIBO_HOME            the folder of the data (see below)\n"
           "  XDG_DATA_HOME           where the data goes when TALLIBO_HOME is not set\n"
           "  TALLIBO_LOG=trace       also log what the user did and what the screens showed\n"
           "  SDL_VIDEODRIVER         the display driver (x11 or wayland)\n"
           "\n"
           "Data: $TALLIBO_HOME, else $XDG_DATA_HOME/tallibo, else ~/.local/share/tallibo:\n"
           "  Documents/PurseApp.sqlite   the store; exports and backups beside it\n"
           "  Preferences/, Shared/       the settings\n"
           "  Logs/tallibo.log            the log\n";
}

int CommandLine::answer(std::string& standardOutput, std::string& standardError) const
{
    switch (action) {
    case Action::Run:
        return -1;
    case Action::Help:
        standardOutput = usage();
        return 0;
    case Action::Version:
        standardOutput = std::string(kProgram) + " " + base::Bundle::shortVersion() + "\n";
        return 0;
    case Action::Refuse:
        standardError = std::string(kProgram) + ": " + problem + "\n" + "Try '" + std::string(kProgram)
            + " --help' for more information.\n";
        return 2;
    }
    return -1;
}

} // namespace host
