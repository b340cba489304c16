#include "platform/host/LaunchRequest.h"

#include <cctype>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/Value.h"
#include "platform/ui/Application.h"

namespace host {

namespace {

    constexpr std::string_view kAppScheme = "tallibo:";
    constexpr std::string_view kFileScheme = "file://";
    constexpr std::size_t kLongestLine = 64 * 1024;

    bool startsWith(std::string_view text, std::string_view prefix)
    {
        return text.substr(0, prefix.size()) == prefix;
    }

    int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::string percentDecoded(std::string_view text)
    {
        std::string decoded;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
                decoded += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
                i += 2;
            } else {
                decoded += text[i];
            }
        }
        return decoded;
    }

    const char* kindName(LaunchRequest::Kind kind)
    {
        switch (kind) {
        case LaunchRequest::Kind::OpenFile:
            return "open";
        case LaunchRequest::Kind::OpenURL:
            return "url";
        case LaunchRequest::Kind::Shortcut:
            return "shortcut";
        case LaunchRequest::Kind::None:
            break;
        }
        return "none";
    }

    LaunchRequest openFile(std::string_view path)
    {
        std::error_code error;
        auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
        return { LaunchRequest::Kind::OpenFile, (error ? std::filesystem::path(path) : absolute).string() };
    }

} // namespace

LaunchRequest LaunchRequest::fromArguments(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--open" && hasValue)
            return openFile(argv[i + 1]);
        if (argument == "--shortcut" && hasValue)
            return { Kind::Shortcut, argv[i + 1] };
        if (argument == "--device" || argument == "--report" || argument == "--title") {
            ++i; // an option of another reader and its value
            continue;
        }
        if (startsWith(argument, kAppScheme))
            return { Kind::OpenURL, std::string(argument) };
        if (startsWith(argument, kFileScheme))
            return openFile(percentDecoded(argument.substr(kFileScheme.size())));
        if (!startsWith(argument, "-") && argument.find("://") == std::string_view::npos)
            return openFile(argument);
    }
    return {};
}

std::string LaunchRequest::encode() const
{
    base::Value::Dictionary line;
    line["kind"] = kindName(kind);
    line["value"] = value;
    return base::Value(line).toJSON();
}

std::optional<LaunchRequest> LaunchRequest::decode(std::string_view line, std::string* problem)
{
    auto refuse = [problem](std::string why) -> std::optional<LaunchRequest> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    // A request is one object of two texts: nothing deeper, nothing longer than a line may be.
    std::string why;
    auto parsed = base::Value::fromJSON(line, base::JSONLimits { kLongestLine, 1 }, &why);
    if (!parsed)
        return refuse(why);
    const auto* kind = parsed->member("kind");
    const auto* value = parsed->member("value");
    if (!kind || !kind->text() || !value || !value->text())
        return refuse("it lacks the texts \"kind\" and \"value\"");
    if (value->text()->find('\0') != std::string::npos)
        return refuse("its value holds a NUL byte");
    for (Kind candidate : { Kind::None, Kind::OpenFile, Kind::OpenURL, Kind::Shortcut }) {
        if (*kind->text() == kindName(candidate))
            return LaunchRequest { candidate, *value->text() };
    }
    return refuse("its kind is unknown");
}

std::string fileURL(const std::filesystem::path& path)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string url(kFileScheme);
    for (unsigned char c : path.string()) {
        bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::optional<std::string> importIntoInbox(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        base::log("Cannot open \"" + file.string() + "\": not a readable file");
        return std::nullopt;
    }
    auto inbox = base::Paths::inbox();
    std::filesystem::create_directories(inbox, error);
    auto stem = file.stem().string();
    auto extension = file.extension().string();
    auto target = inbox / file.filename();
    for (int copy = 1; std::filesystem::exists(target, error); ++copy)
        target = inbox / (stem + "-" + std::to_string(copy) + extension);
    std::filesystem::copy_file(file, target, error);
    if (error) {
        base::log("Cannot copy \"" + file.string() + "\" into the Inbox folder: " + error.message());
        return std::nullopt;
    }
    return fileURL(target);
}

ui::LaunchOptions LaunchRequest::launchOptions() const
{
    ui::LaunchOptions options;
    switch (kind) {
    case Kind::OpenFile:
        options.url = importIntoInbox(value);
        break;
    case Kind::OpenURL:
        if (startsWith(value, kAppScheme))
            options.url = value;
        else
            base::log("Not opening a link of another program");
        break;
    case Kind::Shortcut: {
        ui::ShortcutItem item { value, "", "", "" };
        for (const auto& known : ui::Application::sharedApplication().shortcutItems()) {
            if (known.type == value)
                item = known;
        }
        options.shortcutItem = item;
        break;
    }
    case Kind::None:
        break;
    }
    return options;
}

void LaunchRequest::deliver() const
{
    auto options = launchOptions();
    auto& application = ui::Application::sharedApplication();
    if (options.url)
        application.openURL(*options.url);
    if (options.shortcutItem)
        application.performShortcutItem(*options.shortcutItem);
}

} // namespace host
