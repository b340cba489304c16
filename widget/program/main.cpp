// The tallibo-today program: the Today widget in a small window of its own. It shows what the app
// left in the shared suite and, when clicked, opens the app with "tallibo://": it starts the app
// program with that link, which hands it to the running app (whose window comes to the front) or
// starts the app.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/host/CommandLine.h"
#include "platform/host/Window.h"
#include "platform/ui/Window.h"

#include "widget/TodayViewController.h"

extern char** environ;

namespace {

// The app program: the "tallibo" beside this program when there is one, else the one on the PATH.
std::string appProgram()
{
    if (auto self = base::Paths::program(); !self.empty()) {
        auto beside = self.parent_path() / "tallibo";
        if (::access(beside.c_str(), X_OK) == 0)
            return beside.string();
    }
    return "tallibo";
}

class DesktopContext : public TodayWidgetContext {
public:
    base::Status openURL(const std::string& url) override
    {
        // An argument vector, never a shell; the link is our own constant.
        std::string program = appProgram();
        std::vector<char*> arguments { program.data(), const_cast<char*>(url.c_str()), nullptr };
        pid_t pid = 0;
        int failed = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, arguments.data(), environ);
        if (failed != 0)
            return base::Status::other("Could not start " + program + ": " + std::strerror(failed));
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        }).detach();
        return base::Status::ok();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const auto commandLine = host::CommandLine::parse(argc, argv);
    if (commandLine.action == host::CommandLine::Action::Refuse) {
        std::fprintf(stderr, "tallibo-today: %s\n", commandLine.problem.c_str());
        return 2;
    }
    host::Window::Options options;
    options.title = "Tallibo Today";
    options.device = commandLine.device;
    if (options.device.empty())
        options.device = "iPhone 4s"; // the smallest screen: a small window beside the desktop's others
    std::unique_ptr<host::Window> window;
    auto opened = host::Window::open(options, window);
    if (opened && !window->isOnDisplay())
        opened = base::Status::other("There is no display to show the window on");
    if (!opened) {
        std::fprintf(stderr, "tallibo-today: %s\n", opened.message().c_str());
        return 1;
    }
    auto context = std::make_shared<DesktopContext>();
    auto controller = std::make_shared<TodayViewController>(context);
    auto uiWindow = std::make_shared<ui::Window>();
    ui::setRootViewController(*uiWindow, controller);
    uiWindow->makeKeyAndVisible();
    window->onCloseRequested = [&window] { window->quit(); };
    base::trace("Today widget shown");
    window->run();
    return 0;
}
