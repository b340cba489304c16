#include "platform/host/AppRunner.h"

#include <chrono>
#include <cstdio>

#include "platform/base/Defaults.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/gfx/FontWarmUp.h"
#include "platform/host/CommandLine.h"
#include "platform/host/DesktopMessage.h"
#include "platform/host/LaunchRequest.h"
#include "platform/host/SingleInstance.h"
#include "platform/host/Window.h"
#include "platform/ui/Application.h"

namespace host {

void AppRunner::connect(Window& window)
{
    auto& application = ui::Application::sharedApplication();
    window.onFocusGained = [&application] { application.windowDidGainFocus(); };
    window.onFocusLost = [&application] { application.windowDidLoseFocus(); };
    window.onHidden = [&application] { application.windowDidMinimize(); };
    window.onShown = [&application] { application.windowDidRestore(); };
    window.onCloseRequested = [&application, &window] {
        window.showClosing();
        application.terminate();
    };
    application.setClosingWaiter([&window](const std::function<bool()>& done) { window.waitWhileClosing(done); });
}

void AppRunner::handOver(const LaunchRequest& request, Window* window)
{
    if (window)
        window->raise();
    request.deliver();
    // Whatever the request led to (a question, a refusal) has been done; the window tests wait for
    // this before they look at what a later start did, or did not do.
    base::trace("Request of a later start handled");
}

std::string AppRunner::alreadyRunningText(const std::string& title)
{
    return base::L("%1 is already open with this data, perhaps in another desktop login on this computer, and "
                   "cannot be reached from here. Please switch to the %1 that is open, or close it there, then "
                   "start %1 again.",
        { title });
}

int AppRunner::run(
    int argc, const char* const* argv, std::shared_ptr<ui::ApplicationDelegate> delegate, const Options& options)
{
    // --help, --version and bad arguments are answered before the display or the store is touched.
    const auto commandLine = CommandLine::parse(argc, argv);
    std::string printed;
    std::string refused;
    if (int status = commandLine.answer(options.dataFolders, printed, refused); status >= 0) {
        std::fputs(printed.c_str(), stdout);
        std::fputs(refused.c_str(), stderr);
        return status;
    }
    if (options.dataFolderProblem) {
        if (auto problem = options.dataFolderProblem(); !problem.empty()) {
            std::fprintf(stderr, "tallibo: %s\n", problem.c_str());
            if (auto shown = showDesktopMessage(options.title + " Cannot Start", problem); !shown)
                std::fprintf(stderr, "tallibo: %s\n", shown.message().c_str());
            return 1;
        }
    }
    const auto& request = commandLine.request;
    // Declared before the instance, so the listener stops before the window goes.
    std::unique_ptr<Window> window;
    std::unique_ptr<SingleInstance> instance;
    SingleInstance::Role role = SingleInstance::Role::Primary;
    auto status = SingleInstance::start(
        SingleInstance::defaultLocation(), request,
        [&window](const LaunchRequest& later) { handOver(later, window.get()); }, instance, role);
    if (!status) {
        // Never a second window on one store: say why this start cannot go on.
        base::log("Not starting: " + status.message());
        if (role != SingleInstance::Role::Unreachable) {
            std::fprintf(stderr, "tallibo: %s\n", status.message().c_str());
            return 1;
        }
        // Most often the app runs in another desktop login of the same user, whose runtime folder
        // this start does not share. The user, who may have started this one from a menu, is told
        // in the desktop's own words what to do; the files involved are the log's business.
        const auto words = alreadyRunningText(options.title);
        std::fprintf(stderr, "tallibo: %s\n", words.c_str());
        if (auto shown = showDesktopMessage(base::L("%1 Is Already Open", { options.title }), words); !shown)
            std::fprintf(stderr, "tallibo: %s\n", shown.message().c_str());
        return 1;
    }
    if (role == SingleInstance::Role::HandedOver)
        return 0;
    // The fonts load while the window opens; this thread takes them over before it sets any text
    // (or waits for the loading on the way out, when the window does not open).
    gfx::FontWarmUp::start(options.firstScreenFonts);
    struct TakeOverFonts {
        ~TakeOverFonts() { gfx::FontWarmUp::adopt(); }
    } takeOverFonts;
    removeInboxLeftovers();

    Window::Options windowOptions;
    windowOptions.title = options.title;
    windowOptions.device = commandLine.device;
    windowOptions.visibility = Window::Visibility::WithFirstFrame;
    auto opened = Window::open(windowOptions, window);
    if (opened && !window->isOnDisplay())
        opened = base::Status::other("There is no display to show the window on (SDL video driver \""
            + window->videoDriver() + "\"); start Tallibo in a desktop session");
    if (!opened) {
        base::log("Not starting: " + opened.message());
        std::fprintf(stderr, "tallibo: %s\n", opened.message().c_str());
        return 1;
    }
    gfx::FontWarmUp::adopt();
    connect(*window);
    if (options.windowOpened)
        options.windowOpened(*window);
    auto& application = ui::Application::sharedApplication();
    application.setUrlOpener(options.urlOpener);
    application.setShortcutItems(options.shortcutItems);
    application.setDelegate(std::move(delegate));
    application.finishLaunching(request.launchOptions());
    window->run();
    window->showClosing();
    application.terminate();
    application.setClosingWaiter({}); // the window goes with this function
    // The settings and the services' files still on their way to the disk (one writer's thread
    // takes them all) are written before the program ends, unless the disk takes longer than
    // anyone would wait; the files then stay as they were before.
    constexpr auto kLongestSettingsWait = std::chrono::seconds(30);
    if (base::Defaults::waitForWrites(kLongestSettingsWait))
        base::trace("Settings written before the end");
    else
        base::log("Ending with settings not yet written: the disk took longer than "
            + std::to_string(kLongestSettingsWait.count()) + " seconds");
    // Nothing may open the store once this start lets go of it, so the lock stays to the end.
    instance->keepLockUntilExit();
    return options.exitStatus ? options.exitStatus() : 0;
}

} // namespace host
