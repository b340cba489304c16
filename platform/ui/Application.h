#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/base/Status.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ShortcutItem.h"

namespace ui {

enum class ApplicationState { NotRunning, Inactive, Active, Background };

// The running app: its delegate, its life-cycle state, its quick actions, and the door to the
// desktop for external URLs.
//
// The host reports what happens to the app's window and the application turns it into the
// delegate's calls, in the order a session produces them:
//   launch            finish launching (then the launch URL or quick action, or the refused
//                     file), become active
//   focus lost        will resign active                              (Active -> Inactive)
//   focus gained      did become active                               (Inactive -> Active)
//   out of sight      will resign active when active, did enter background        (-> Background)
//   back in sight     will enter foreground                           (Background -> Inactive)
// A window is out of sight when minimised, unmapped (another workspace) or covered whole: the
// host reports each as windowDidMinimize, and its return as windowDidRestore.
//   close             will resign active, did enter background (as they apply), will terminate
// Events that do not apply in the current state are ignored. Main thread only.
class Application {
public:
    static Application& sharedApplication();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    ApplicationDelegate* delegate() const { return delegate_.get(); }
    ApplicationState applicationState() const { return state_; }

    // ---- For the host ----
    void finishLaunching(const LaunchOptions& options);
    void windowDidGainFocus();
    void windowDidLoseFocus();
    void windowDidMinimize();
    void windowDidRestore();
    void terminate();
    // A URL or quick action handed over while the app runs (another start of the program, the
    // desktop). Before launch they are ignored: they belong in the launch options.
    bool openURL(const std::string& url);
    // A file opened by another start of the program (or the desktop) that could not be taken in.
    void refuseFile(const RefusedFile& file);
    void performShortcutItem(const ShortcutItem& item, std::function<void(bool handled)> completion = {});

    // ---- Quick actions ----
    const std::vector<ShortcutItem>& shortcutItems() const { return shortcutItems_; }
    void setShortcutItems(std::vector<ShortcutItem> items) { shortcutItems_ = std::move(items); }

    // ---- External URLs ----
    using UrlOpener = std::function<base::Status(const std::string& url)>;
    // Hands `url` to the desktop through the opener the host installed; fails without one.
    [[nodiscard]] base::Status openExternalURL(const std::string& url) const;
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    // ---- The end ----
    // Waits on the main thread for `done` to answer true while the program ends (the delegate's
    // last work running elsewhere): the host keeps the window answering the desktop meanwhile, its
    // closing cover drawn again whenever the window is exposed, and delivers nothing to the app.
    // Whoever makes `done` true wakes the main queue (base::Dispatch::main().async) so that it is
    // asked again at once. Answers false, without waiting, when no host waits this way (tests,
    // tools): the caller then waits its own way.
    using ClosingWaiter = std::function<void(const std::function<bool()>& done)>;
    bool waitWhileClosing(const std::function<bool()>& done) const;
    void setClosingWaiter(ClosingWaiter waiter) { closingWaiter_ = std::move(waiter); }

    // Forgets the delegate, the state and the quick actions (tests).
    void reset();

private:
    friend class base::NoDestructor<Application>; // made once, by sharedApplication()
    Application() = default;
    void becomeActive();
    void resignActive();

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::NotRunning;
    std::vector<ShortcutItem> shortcutItems_;
    UrlOpener opener_;
    ClosingWaiter closingWaiter_;
};

} // namespace ui
