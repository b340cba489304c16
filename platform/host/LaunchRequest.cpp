#include "platform/host/LaunchRequest.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/Status.h"
#include "platform/base/Value.h"
#include "platform/ui/Application.h"

namespace host {

namespace {

    constexpr std::string_view kFileScheme = "file://";
    constexpr std::size_t kLongestLine = 64 * 1024;
    constexpr std::string_view kBackupExtension = ".tbk";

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

} // namespace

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

std::optional<std::filesystem::path> pathFromFileURL(std::string_view url)
{
    if (!startsWith(url, kFileScheme))
        return std::nullopt;
    return std::filesystem::path(percentDecoded(url.substr(kFileScheme.size())));
}

std::optional<std::string> importIntoInbox(const std::filesystem::path& file, ui::RefusedFile* refused)
{
    using Reason = ui::RefusedFile::Reason;
    auto refuse = [&file, refused](const std::string& why, Reason reason) -> std::optional<std::string> {
        base::log("Not opening \"" + file.string() + "\": " + why);
        if (refused)
            *refused = { file.filename().string(), reason };
        return std::nullopt;
    };
    // A write that found no room: the disk is full (or the quota, or the file size allowed).
    auto copyFailure = [](int number) {
        return base::Status::kindOfSystemError(number) == base::Status::Kind::DiskFull ? Reason::DiskFull
                                                                                       : Reason::NotCopied;
    };
    // Checked on the opened file itself, which nothing can swap for a pipe or a device afterwards.
    auto source = base::BoundedFile::open(file);
    if (source.outcome() == base::BoundedFile::Outcome::NotRegular
        || source.outcome() == base::BoundedFile::Outcome::Absent)
        return refuse("it is not a readable file", Reason::NotAFile);
    std::error_code error;
    auto extension = file.extension().string();
    std::transform(
        extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != kBackupExtension)
        return refuse("only backup files (" + std::string(kBackupExtension) + ") can be opened", Reason::NotABackup);
    if (source.outcome() != base::BoundedFile::Outcome::Read)
        return refuse("it cannot be read", Reason::Unreadable);
    if (std::uintmax_t(source.stamp().size) > kLargestOpenedFile)
        return refuse("it is larger than a backup can be", Reason::TooLarge);
    auto inbox = base::Paths::inbox();
    auto stem = file.stem().string();
    auto target = inbox / file.filename();
    int fd = -1;
    for (int copy = 1; (fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) < 0; ++copy) {
        if (errno != EEXIST || copy > 1000)
            return refuse(
                "it cannot be copied into the Inbox folder: " + std::string(std::strerror(errno)), copyFailure(errno));
        target = inbox / (stem + "-" + std::to_string(copy) + std::string(kBackupExtension));
    }
    // Copied with a bound of its own: the file may grow while it is read.
    std::uintmax_t copied = 0;
    int writeFailure = 0; // the error number of a failed write or close
    bool written = true;
    bool finished = false;
    char buffer[64 * 1024];
    while (written && !finished) {
        auto got = ::read(source.descriptor(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            finished = got == 0;
            break;
        }
        copied += std::size_t(got);
        if (copied > kLargestOpenedFile)
            break;
        for (std::size_t done = 0; written && done < std::size_t(got);) {
            auto wrote = ::write(fd, buffer + done, std::size_t(got) - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            written = wrote > 0;
            writeFailure = wrote < 0 ? errno : 0;
            done += written ? std::size_t(wrote) : 0;
        }
    }
    bool complete = written && finished && copied <= kLargestOpenedFile;
    if (::close(fd) != 0) {
        writeFailure = writeFailure != 0 ? writeFailure : errno;
        complete = false;
    }
    if (!complete) {
        std::filesystem::remove(target, error);
        if (copied > kLargestOpenedFile)
            return refuse("it is larger than a backup can be", Reason::TooLarge);
        return refuse("it could not be copied into the Inbox folder"
                + (writeFailure != 0 ? ": " + std::string(std::strerror(writeFailure)) : std::string()),
            copyFailure(writeFailure));
    }
    return fileURL(target);
}

bool removeInboxCopy(std::string_view url)
{
    auto path = pathFromFileURL(url);
    if (!path)
        return false;
    std::error_code error;
    auto inbox = std::filesystem::weakly_canonical(base::Paths::inbox(), error);
    if (error)
        return false;
    auto copy = std::filesystem::weakly_canonical(*path, error);
    if (error || copy.parent_path() != inbox)
        return false;
    return std::filesystem::remove(copy, error);
}

int removeInboxLeftovers()
{
    std::error_code error;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(base::Paths::inbox(), error)) {
        if (entry.is_regular_file(error) && !entry.is_symlink(error) && std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    if (removed > 0)
        base::trace("Removed " + std::to_string(removed) + " file(s) a former run left in the Inbox");
    return removed;
}

ui::LaunchOptions LaunchRequest::launchOptions() const
{
    ui::LaunchOptions options;
    switch (kind) {
    case Kind::OpenFile: {
        ui::RefusedFile refused;
        options.url = importIntoInbox(value, &refused);
        if (!options.url)
            options.refusedFile = refused;
        break;
    }
    case Kind::OpenURL:
        if (startsWith(value, LaunchRequest::kAppScheme))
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
    if (options.refusedFile)
        application.refuseFile(*options.refusedFile);
    if (options.shortcutItem)
        application.performShortcutItem(*options.shortcutItem);
}

} // namespace host
