// The toolkit test app in a real window, for the desktop test: reports where the "Reports" tab is
// and which tab is selected after each change, one line each, to the report file:
//   ready X Y        the first frame is on screen; (X, Y) is the Reports tab's centre in points
//   selected N       tab N was selected by a tap
// The program ends when its window is closed, or after a minute at most.
//
// usage: toolkit_app_smoke --report <file> [--device <name>]

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Timer.h"
#include "platform/host/AppRunner.h"
#include "platform/host/CommandLine.h"
#include "platform/host/Window.h"
#include "platform/ui/Application.h"

#include "ToolkitApp.h"

namespace {

constexpr double kPollInterval = 0.05;
constexpr double kLifetime = 60;
constexpr std::size_t kReportsTab = 3;

} // namespace

int main(int argc, char** argv)
{
    const auto commandLine = host::CommandLine::parse(argc, argv, { "--report" });
    const auto reportOption = commandLine.options.find("--report");
    const std::string reportPath = reportOption == commandLine.options.end() ? "" : reportOption->second;
    if (commandLine.action != host::CommandLine::Action::Run || reportPath.empty()) {
        std::fprintf(stderr, "usage: toolkit_app_smoke --report <file> [--device <name>]\n");
        return 2;
    }
    std::ofstream report(reportPath, std::ios::app);
    auto line = [&](const std::string& text) {
        report << text << '\n';
        report.flush();
    };

    host::Window::Options options;
    options.title = "Tallibo toolkit app";
    options.device = commandLine.device;
    std::unique_ptr<host::Window> window;
    if (auto status = host::Window::open(options, window); !status) {
        std::fprintf(stderr, "toolkit_app_smoke: %s\n", status.message().c_str());
        return 1;
    }
    host::AppRunner::connect(*window);

    toolkit_app::Log log;
    auto app = std::make_shared<toolkit_app::App>(log);
    auto& application = ui::Application::sharedApplication();
    application.setDelegate(app);
    application.finishLaunching({});

    bool ready = false;
    std::size_t reported = 0;
    auto watcher = base::Timer::scheduled(kPollInterval, base::Timer::Repeats::Yes, [&] {
        if (!ready && window->framesPresented() > 0) {
            ready = true;
            auto* tab = app->tabs->tabBar().itemView(kReportsTab);
            auto centre = tab->convertPoint(tab->bounds().center(), nullptr);
            line("ready " + std::to_string(int(centre.x)) + " " + std::to_string(int(centre.y)));
        }
        for (; reported < log.size(); ++reported) {
            if (log[reported].ends_with(" selected"))
                line("selected " + std::to_string(*app->tabs->selectedIndex()));
        }
    });
    auto deadline = base::Timer::scheduled(kLifetime, base::Timer::Repeats::No, [&] { window->quit(); });
    window->run();
    watcher->invalidate();
    deadline->invalidate();
    application.terminate();
    application.reset();
    return 0;
}
