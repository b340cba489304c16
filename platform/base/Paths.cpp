#include "platform/base/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <shared_mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/base/NoDestructor.h"

namespace base {

namespace {

    constexpr mode_t kFolderMode = 0700;
    constexpr mode_t kFileMode = 0600;

    // Gives what `info` describes `mode` when it is ours and has other bits.
    template <typename Change> bool tighten(const struct stat& info, mode_t mode, Change change)
    {
        if ((info.st_mode & 07777) == mode || info.st_uid != ::geteuid())
            return true;
        return change(mode) == 0;
    }

    void makeFolder(const std::filesystem::path& folder)
    {
        struct stat info { };
        if (::stat(folder.c_str(), &info) == 0) {
            // A folder shared on purpose (sticky, like /tmp) is never taken from the others.
            if (S_ISDIR(info.st_mode) && !(info.st_mode & S_ISVTX))
                tighten(info, kFolderMode, [&](mode_t mode) { return ::chmod(folder.c_str(), mode); });
            return;
        }
        auto parent = folder.parent_path();
        if (!parent.empty() && parent != folder && ::stat(parent.c_str(), &info) != 0)
            makeFolder(parent);
        if (::mkdir(folder.c_str(), kFolderMode) == 0 || errno == EEXIST)
            ::chmod(folder.c_str(), kFolderMode); // the umask may have taken bits away
    }

    std::filesystem::path ensured(std::filesystem::path folder)
    {
        makeFolder(folder);
        return folder;
    }

} // namespace

std::filesystem::path Paths::ensurePrivateFolder(std::filesystem::path folder)
{
    return ensured(std::move(folder));
}

bool Paths::makePrivate(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    return tighten(info, kFileMode, [&](mode_t mode) { return ::chmod(path.c_str(), mode); });
}

bool Paths::makePrivate(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return false;
    return tighten(info, kFileMode, [&](mode_t mode) { return ::fchmod(fd, mode); });
}

namespace {

    // Guards the environment against setEnvironment(): getenv() may read while setenv() moves the
    // array. Never destroyed, as paths are worked out while the program exits.
    std::shared_mutex& environmentMutex()
    {
        static base::NoDestructor<std::shared_mutex> mutex;
        return *mutex;
    }

} // namespace

std::string Paths::environment(const char* name)
{
    std::shared_lock lock(environmentMutex());
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

void Paths::setEnvironment(const char* name, const std::string& value)
{
    std::unique_lock lock(environmentMutex());
    if (value.empty())
        ::unsetenv(name);
    else
        ::setenv(name, value.c_str(), 1);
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
    // Found once: the program does not move while it runs. Never destroyed, as texts (which come
    // from the resources) may be needed while the program exits.
    static const base::NoDestructor<std::filesystem::path> beside(resourcesBeside(program()));
    return *beside;
}

std::filesystem::path Paths::resourcesBeside(const std::filesystem::path& program)
{
    const auto folder = program.parent_path();
    std::error_code error;
    for (auto above = folder; !above.empty(); above = above.parent_path()) {
        auto resources = above / "share" / "tallibo";
        if (std::filesystem::is_directory(resources, error))
            return resources;
        if (above == above.parent_path())
            break; // the root
    }
    return folder.parent_path() / "share" / "tallibo";
}

std::filesystem::path Paths::program()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

} // namespace base
