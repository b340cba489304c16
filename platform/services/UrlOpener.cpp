#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>

#include "platform/services/HttpClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/Process.h"

namespace services {

namespace {

    std::mutex gLauncherMutex;
    UrlOpener::Launcher gLauncher; // guarded by gLauncherMutex; empty means the real one

    bool hasAllowedScheme(const std::string& url)
    {
        auto colon = url.find(':');
        if (colon == std::string::npos)
            return false;
        std::string scheme = url.substr(0, colon);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
        if (scheme == "mailto")
            return colon + 1 < url.size();
        return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
    }

    bool hasControlCharacters(const std::string& url)
    {
        return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    }

} // namespace

base::Status UrlOpener::open(const std::string& url)
{
    if (!hasAllowedScheme(url) || hasControlCharacters(url))
        return base::Status::other("Only web and mail addresses can be opened");
    Launcher launcher;
    {
        std::lock_guard lock(gLauncherMutex);
        launcher = gLauncher;
    }
    std::vector<std::string> arguments { "xdg-open", url };
    if (launcher)
        return launcher(arguments);
    return detail::spawnDetached(arguments);
}

base::Status UrlOpener::openFolder(const std::filesystem::path& folder)
{
    // An absolute path never reads as an option of the opener.
    std::error_code code;
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, code))
        return base::Status::other("Only folders can be opened");
    Launcher launcher;
    {
        std::lock_guard lock(gLauncherMutex);
        launcher = gLauncher;
    }
    std::vector<std::string> arguments { "xdg-open", folder.string() };
    if (launcher)
        return launcher(arguments);
    return detail::spawnDetached(arguments);
}

base::Status UrlOpener::shareLink(const std::string& link)
{
    if (!hasAllowedScheme(link))
        return base::Status::other("Only web addresses can be shared");
    auto page = ServiceSettings::value(ServiceSettings::Setting::ShareUrl);
    return open(page + (page.find('?') == std::string::npos ? "?" : "&") + "u=" + urlEncode(link));
}

void UrlOpener::setLauncher(Launcher launcher)
{
    std::lock_guard lock(gLauncherMutex);
    gLauncher = std::move(launcher);
}

} // namespace services
