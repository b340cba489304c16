// The tallibo program: reads what this start asks for (--device NAME, --open FILE, a tallibo://
// link, --shortcut TYPE), hands it to a running instance when there is one, and otherwise opens
// the app's window and runs PurseAppDelegate until the window closes.
#include <cstdio>
#include <memory>

#include "platform/base/Log.h"
#include "platform/host/AppRunner.h"
#include "platform/host/LaunchRequest.h"
#include "platform/host/SingleInstance.h"
#include "platform/host/UrlOpener.h"
#include "platform/host/Window.h"
#include "platform/ui/Application.h"
#include "shell/PurseAppDelegate.h"
#include "interface/PurseAppShortcuts.h"

int main(int argc, char** argv)
{
    auto request = host::LaunchRequest::fromArguments(argc, argv);
    std::unique_ptr<host::SingleInstance> instance;
    auto role = host::SingleInstance::Role::Primary;
    auto status = host::SingleInstance::start(
        host::SingleInstance::defaultSocketPath(), request, [](const host::LaunchRequest& later) { later.deliver(); },
        instance, role);
    if (!status)
        base::log("Single-instance hand-over unavailable: " + status.message());
    else if (role == host::SingleInstance::Role::HandedOver)
        return 0;

    host::Window::Options windowOptions;
    windowOptions.title = "Tallibo";
    windowOptions.device = host::Window::deviceFromArguments(argc, argv);
    std::unique_ptr<host::Window> window;
    if (auto opened = host::Window::open(windowOptions, window); !opened) {
        std::fprintf(stderr, "tallibo: %s\n", opened.message().c_str());
        return 1;
    }
    host::AppRunner::connect(*window);
    host::UrlOpener::install();

    auto delegate = std::make_shared<PurseAppDelegate>();
    // A store that cannot be opened is reported in the window; its OK ends the program.
    delegate->setQuitHandler([&window] { window->quit(); });
    auto& application = ui::Application::sharedApplication();
    application.setShortcutItems(PurseAppShortcuts::shortcutItems());
    application.setDelegate(delegate);
    application.finishLaunching(request.launchOptions());
    window->run();
    application.terminate();
    return delegate->hasFatalStoreError() ? 1 : 0;
}
