#include "platform/host/CommandLine.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/base/Bundle.h"
#include "platform/ui/Screen.h"

namespace host {

namespace {

    constexpr std::string_view kProgram = "tallibo";
    // The devices the layouts stand for.
    constexpr std::string_view kPhoneDevice = "iPhone 6";
    constexpr std::string_view kTabletDevice = "iPad";

    CommandLine answered(CommandLine::Action action, std::string problem = {})
    {
        CommandLine read;
        read.action = action;
        read.problem = std::move(problem);
        return read;
    }

    CommandLine refuse(std::string problem)
    {
        return answered(CommandLine::Action::Refuse, std::move(problem));
    }

    // The reason a value is refused, or nothing when it is good.
    using Check = std::optional<std::string> (*)(std::string_view value);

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

    // What a good value of an option of ours asks for, written into `read`.
    using Apply = void (*)(CommandLine& read, std::string_view value);

    void keepFirstDevice(CommandLine& read, std::string_view device)
    {
        if (read.device.empty())
            read.device = std::string(device);
    }

    void keepFirstRequest(CommandLine& read, LaunchRequest request)
    {
        if (read.request.kind == LaunchRequest::Kind::None)
            read.request = std::move(request);
    }

    LaunchRequest openFile(const std::filesystem::path& path)
    {
        std::error_code error;
        auto absolute = std::filesystem::absolute(path, error);
        return { LaunchRequest::Kind::OpenFile, (error ? path : absolute).string() };
    }

    // An option of ours that takes a value.
    struct Valued {
        std::string_view name;
        Check check;
        Apply apply;
    };

    constexpr Valued kValuedOptions[] = {
        { "--layout", layoutValue,
            [](CommandLine& read, std::string_view value) {
                keepFirstDevice(read, value == "tablet" ? kTabletDevice : kPhoneDevice);
            } },
        { "--device", deviceValue, [](CommandLine& read, std::string_view value) { keepFirstDevice(read, value); } },
        { "--open", anyValue,
            [](CommandLine& read, std::string_view value) { keepFirstRequest(read, openFile(std::string(value))); } },
        { "--shortcut", anyValue,
            [](CommandLine& read, std::string_view value) {
                keepFirstRequest(read, { LaunchRequest::Kind::Shortcut, std::string(value) });
            } },
    };

    // The value of the option `name` at argument i, written "--name value" (i moves on to the
    // value) or "--name=value"; nothing when argument i is another one. `missing` is set when the
    // value is missing.
    std::optional<std::string_view> valueOf(
        std::string_view name, int argc, const char* const* argv, int& i, bool& missing)
    {
        std::string_view argument = argv[i];
        if (argument == name) {
            if (i + 1 >= argc) {
                missing = true;
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        }
        if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
            return argument.substr(name.size() + 1);
        return std::nullopt;
    }

} // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv, std::initializer_list<std::string_view> ownOptions)
{
    CommandLine read;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            return answered(Action::Help);
        if (argument == "--version")
            return answered(Action::Version);
        if (argument == "--tablet") {
            keepFirstDevice(read, kTabletDevice);
            continue;
        }
        bool known = false;
        bool missing = false;
        for (const auto& option : kValuedOptions) {
            auto value = valueOf(option.name, argc, argv, i, missing);
            if (missing)
                return refuse("option '" + std::string(option.name) + "' needs a value");
            if (!value)
                continue;
            if (auto problem = option.check(*value))
                return refuse(*problem);
            option.apply(read, *value);
            known = true;
            break;
        }
        for (auto name = ownOptions.begin(); !known && name != ownOptions.end(); ++name) {
            auto value = valueOf(*name, argc, argv, i, missing);
            if (missing)
                return refuse("option '" + std::string(*name) + "' needs a value");
            if (!value)
                continue;
            read.options.try_emplace(std::string(*name), *value);
            known = true;
        }
        if (known)
            continue;
        if (argument.starts_with(LaunchRequest::kAppScheme)) {
            keepFirstRequest(read, { LaunchRequest::Kind::OpenURL, std::string(argument) });
            continue;
        }
        if (auto path = pathFromFileURL(argument)) {
            keepFirstRequest(read, openFile(*path));
            continue;
        }
        if (argument.starts_with("-") && argument.size() > 1)
            return refuse("unknown option '" + std::string(argument) + "'");
        // A bare path is a file to open; a link of another program, or "-", is left alone.
        if (argument != "-" && argument.find("://") == std::string_view::npos)
            keepFirstRequest(read, openFile(std::string(argument)));
    }
    return read;
}

std::string CommandLine::usage(std::string_view dataFolders)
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
        + std::string(dataFolders);
}

int CommandLine::answer(std::string_view dataFolders, std::string& standardOutput, std::string& standardError) const
{
    switch (action) {
    case Action::Run:
        return -1;
    case Action::Help:
        standardOutput = usage(dataFolders);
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
