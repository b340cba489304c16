#include "platform/host/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/ui/Application.h"

extern char** environ;

namespace host {

namespace {

    base::Status spawn(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // The opener is not waited for here; a detached thread reaps it so that it leaves no zombie.
        pid_t pid = 0;
        int result = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
        if (result != 0)
            return base::Status::error("Cannot start " + arguments[0] + ": " + std::strerror(result));
        std::thread([pid] {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }).detach();
        return base::Status::ok();
    }

    UrlOpener::Launcher& launcher()
    {
        static UrlOpener::Launcher* kept = new UrlOpener::Launcher(spawn);
        return *kept;
    }

    bool hasAllowedScheme(const std::string& url)
    {
        for (const char* scheme : { "http://", "https://", "mailto:" }) {
            if (url.rfind(scheme, 0) == 0)
                return true;
        }
        return false;
    }

} // namespace

void UrlOpener::install()
{
    ui::Application::sharedApplication().setUrlOpener([](const std::string& url) { return open(url); });
}

base::Status UrlOpener::open(const std::string& url)
{
    if (!hasAllowedScheme(url))
        return base::Status::error("Not opening \"" + url + "\": only web and mail links are opened");
    return launcher()({ "xdg-open", url });
}

void UrlOpener::setLauncher(Launcher replacement)
{
    launcher() = replacement ? std::move(replacement) : spawn;
}

} // namespace host
