// The tallibo program: reads what this start asks for (--layout phone|tablet, --open FILE, a tallibo://
// link, --shortcut TYPE), hands it to a running instance when there is one, and otherwise opens
// the app's window and runs PurseAppDelegate until the window closes (host::AppRunner).
#include <memory>

#include "platform/host/AppRunner.h"
#include "platform/host/Window.h"
#include "platform/services/UrlOpener.h"

#include "interface/PurseAppShortcuts.h"
#include "shell/DataFolderCheck.h"
#include "shell/PurseAppDelegate.h"
#include "shell/PurseAppStoreStack.h"

int main(int argc, char** argv)
{
    auto delegate = std::make_shared<PurseAppDelegate>();
    host::AppRunner::Options options;
    options.title = "Tallibo";
    options.shortcutItems = PurseAppShortcuts::shortcutItems();
    options.urlOpener = [](const std::string& url) { return services::UrlOpener::open(url); };
    // A store that cannot be opened is reported in the window; its OK ends the program.
    options.windowOpened = [delegate](host::Window& window) { delegate->setQuitHandler([&window] { window.quit(); }); };
    options.exitStatus = [delegate] { return delegate->hasFatalStoreError() ? 1 : 0; };
    options.firstScreenFonts = PurseAppDelegate::firstScreenFonts();
    options.dataFolders = PurseAppStoreStack::dataFoldersUsage();
    options.dataFolderProblem = [] { return DataFolderCheck::problem(); };
    return host::AppRunner::run(argc, argv, delegate, options);
}
