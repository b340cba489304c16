#include "platform/base/Paths.h"

#include <cstdlib>
#include <system_error>

#ifndef TALLIBO_RESOURCES_DIR
#define TALLIBO_RESOURCES_DIR "resources"
#endif

namespace base {

namespace {

    std::filesystem::path ensured(std::filesystem::path folder)
    {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        return folder;
    }

} // namespace

std::string Paths::environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path Paths::home()
{
    if (auto home = environment("TALLIBO_HOME"); !home.empty())
        return ensured(home);
    if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty())
        return ensured(std::filesystem::path(xdg) / "tallibo");
    auto user = environment("HOME");
    if (user.empty())
        user = "/tmp";
    return ensured(std::filesystem::path(user) / ".local" / "share" / "tallibo");
}

std::filesystem::path Paths::documents()
{
    return ensured(home() / "Documents");
}
std::filesystem::path Paths::inbox()
{
    return ensured(documents() / "Inbox");
}
std::filesystem::path Paths::preferences()
{
    return ensured(home() / "Preferences");
}
std::filesystem::path Paths::shared()
{
    return ensured(home() / "Shared");
}
std::filesystem::path Paths::calendar()
{
    return ensured(home() / "Calendar");
}
std::filesystem::path Paths::outbox()
{
    return ensured(home() / "Outbox");
}
std::filesystem::path Paths::logs()
{
    return ensured(home() / "Logs");
}

std::filesystem::path Paths::resources()
{
    if (auto resources = environment("TALLIBO_RESOURCES"); !resources.empty())
        return resources;
    return TALLIBO_RESOURCES_DIR;
}

} // namespace base
