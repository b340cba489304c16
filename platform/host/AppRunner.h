#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/FontDescription.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"

namespace host {

struct LaunchRequest;
class Window;

// The desktop main loop of an app built on the toolkit:
// 0. answers --help and --version, and refuses unknown options and bad values with status 2
//    (CommandLine), before anything else;
// 1. takes the program's LaunchRequest (--open FILE, tallibo://..., --shortcut TYPE) and the
//    window's device from what CommandLine read;
// 2. hands it to an instance that runs already (SingleInstance) and ends, or says why it cannot
//    and ends with status 1 (in the desktop's message box when that instance runs but cannot be
//    reached, as from another desktop login), or else
// 3. opens the SDL window (a start without a display ends with status 1), launches the application with the request as
// launch options, maps the
//    window's focus, minimising, restoring and closing to the application's life-cycle calls and
//    passes requests of later starts to the running application until the window closes.
// Main thread only.
class AppRunner {
public:
    struct Options {
        std::string title = "Tallibo";
        std::vector<ui::ShortcutItem> shortcutItems; // set before launch
        // Opens external URLs for ui::Application::openExternalURL; without one they fail.
        ui::Application::UrlOpener urlOpener;
        // Called once the window is open, before launch (the app keeps the window to quit it).
        std::function<void(Window&)> windowOpened;
        // The process's exit status once the window has closed; 0 when not set.
        std::function<int()> exitStatus;
        // The fonts of the first screen, loaded on a thread of their own while the window opens
        // (gfx::FontWarmUp), so that the first frame does not wait for them.
        std::vector<gfx::FontDescription> firstScreenFonts;
        // Where the app keeps its data, in the words of the usage (--help) that end it.
        std::string dataFolders;
        // Asked once the command line is answered, before anything is made in the data folder:
        // what keeps the app from using it, in words for the user, or "". A problem is told in
        // the desktop's message box (and on standard error) and ends the start with status 1.
        std::function<std::string()> dataFolderProblem;
    };

    // Returns the process's exit status.
    static int run(
        int argc, const char* const* argv, std::shared_ptr<ui::ApplicationDelegate> delegate, const Options& options);

    // Sends the window's life-cycle events to ui::Application, and has the application's waits
    // at the end (ui::Application::waitWhileClosing()) keep the window drawn; the caller clears
    // those (setClosingWaiter({})) before the window goes.
    static void connect(Window& window);

    // What the running app does with a request another start handed over: brings `window` (when
    // there is one yet) to the front, then passes the link, file or quick action to the application.
    static void handOver(const LaunchRequest& request, Window* window);

    // What a start is told, in the desktop's message box, when the app (called `title`) runs on
    // the same data but cannot be handed the start's request: no file or folder is named.
    static std::string alreadyRunningText(const std::string& title);
};

} // namespace host
