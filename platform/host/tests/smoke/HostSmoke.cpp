// A tiny program for the desktop smoke test: one window with one button. The button is red until it
// is tapped, then green. Progress goes to the report file, one line each:
//   ready X Y              the first frame is on screen; (X, Y) is the button's centre in window points
//   colour R G B initial   the button's colour as the window shows it, read back from the renderer
//   tapped                 the tap reached the button
//   colour R G B after-tap the button's colour once the window has been redrawn after the tap
// The program ends when its window is closed, or after a minute at most.
//
// usage: host_smoke --report <file> [--title <text>] [--device <name>]

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Timer.h"
#include "platform/host/CommandLine.h"
#include "platform/host/Window.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kPollInterval = 0.05; // seconds between looks at the window's state
constexpr double kLifetime = 60; // seconds before the program gives up by itself
const ui::Color kUntapped = ui::Color::fromRGBA8(231, 76, 60);
const ui::Color kTapped = ui::Color::fromRGBA8(46, 204, 113);

// The value the command line gave the program's own option `name`, else `fallback`.
std::string option(const host::CommandLine& commandLine, std::string_view name, std::string fallback)
{
    auto found = commandLine.options.find(name);
    return found == commandLine.options.end() ? fallback : found->second;
}

class Report {
public:
    explicit Report(const std::string& path)
        : file_(path, std::ios::app)
    {
    }
    void line(const std::string& text)
    {
        file_ << text << '\n';
        file_.flush();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }

private:
    std::ofstream file_;
};

std::string colourLine(std::optional<gfx::Color> colour, const char* when)
{
    if (!colour)
        return std::string("colour unreadable ") + when;
    auto byte = [](double component) { return std::to_string(int(std::lround(component * 255))); };
    return "colour " + byte(colour->r) + " " + byte(colour->g) + " " + byte(colour->b) + " " + when;
}

} // namespace

int main(int argc, char** argv)
{
    const auto commandLine = host::CommandLine::parse(argc, argv, { "--report", "--title" });
    std::string reportPath = option(commandLine, "--report", "");
    if (commandLine.action != host::CommandLine::Action::Run || reportPath.empty()) {
        std::fprintf(stderr, "usage: host_smoke --report <file> [--title <text>] [--device <name>]\n");
        return 2;
    }
    Report report(reportPath);

    host::Window::Options options;
    options.title = option(commandLine, "--title", "Tallibo smoke");
    options.device = commandLine.device;
    std::unique_ptr<host::Window> window;
    if (auto status = host::Window::open(options, window); !status) {
        std::fprintf(stderr, "host_smoke: %s\n", status.message().c_str());
        return 1;
    }

    auto screenWindow = std::make_shared<ui::Window>();
    screenWindow->setBackgroundColor(ui::Color::white());
    auto size = ui::Screen::main().bounds().size;
    auto button = std::make_shared<ui::Control>(ui::Rect(size.width / 2 - 90, size.height / 2 - 40, 180, 80));
    button->setBackgroundColor(kUntapped);
    button->layer().setCornerRadius(12);
    button->setAccessibilityLabel("Tap me");
    bool tapped = false;
    int framesAtTap = -1; // frames shown before the tap's redraw
    button->addAction(
        [&](ui::Control& sender) {
            if (tapped)
                return;
            tapped = true;
            framesAtTap = window->framesPresented();
            sender.setBackgroundColor(kTapped);
            report.line("tapped");
        },
        ui::ControlEvents::TouchUpInside);
    screenWindow->addSubview(button);
    screenWindow->makeKeyAndVisible();

    window->onCloseRequested = [&] { report.line("closing"); };

    ui::Point centre = button->frame().center();
    bool ready = false;
    bool reportedAfterTap = false;
    auto watcher = base::Timer::scheduled(kPollInterval, base::Timer::Repeats::Yes, [&] {
        if (!ready && window->framesPresented() > 0) {
            ready = true;
            report.line("ready " + std::to_string(int(centre.x)) + " " + std::to_string(int(centre.y)));
            report.line(colourLine(window->colorShownAt(centre), "initial"));
        }
        if (tapped && !reportedAfterTap && window->framesPresented() > framesAtTap) {
            reportedAfterTap = true;
            report.line(colourLine(window->colorShownAt(centre), "after-tap"));
        }
    });
    auto deadline = base::Timer::scheduled(kLifetime, base::Timer::Repeats::No, [&] {
        report.line("timed out");
        window->quit();
    });

    window->run();
    watcher->invalidate();
    deadline->invalidate();
    return 0;
}
