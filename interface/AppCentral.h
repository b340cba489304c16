#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/PurseAppModel.h"

namespace ui {
class ViewController;
class Window;
}

class AppFrame;

// The app-wide registry: the one store context, the app's main window, the root controller,
// the content size the screens lay themselves out in, and whether the app runs in the tablet
// split-view layout. The launch fills it before any screen exists; everything else reads it.
// Setters on the main thread; the context is also read from background work.
class AppCentral {
public:
    static AppCentral& instance();

    // Also installs the context as the bookkeeping store's (StoreContext).
    void setContext(std::shared_ptr<data::Context> context);
    std::shared_ptr<data::Context> getContext() const;

    // The application delegate's window, the one the app draws in. Kept, not owned: the delegate
    // owns it.
    void setMainWindow(const std::shared_ptr<ui::Window>& window) { mainWindow_ = window; }
    std::shared_ptr<ui::Window> mainWindow() const { return mainWindow_.lock(); }

    // The root controller; kept, not owned: the delegate owns it.
    void setRootViewCtrl(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    std::shared_ptr<AppFrame> getRootViewCtrl() const { return rootViewCtrl_.lock(); }

    // Content width and height in points: the window's size on a phone; on a tablet 512 at
    // launch, then 512 × 1024 in portrait and 768 × 768 in landscape. The height reads 0 on a
    // tablet until the first orientation change.
    void setAppScreenWidth(float width) { screenWidth_ = width; }
    float appScreenWidth() const { return screenWidth_; }
    void setAppScreenHeight(float height) { screenHt_ = height; }
    float appScreenHeight() const { return screenHt_; }

    // True on a tablet: the split view with the side menu is used. Fixed when the registry is made.
    bool isSplitView() const { return isSplitView_; }

    // Makes the account the only default account (AccountManager's rule, one save), saved on a
    // worker so that the window never waits for the disk; `done` runs on the main thread with the
    // outcome once it is saved. A change asked while another is saved waits for it, and of the
    // changes that wait only the newest is saved: the ones it replaces are dropped, unanswered. A
    // failed save changes nothing and is logged; the app goes on. The root controller's
    // defaultAccount_ is not changed (processDefaultAccount re-reads it). Main thread.
    using DefaultAccountDone = std::function<void(const base::Status&)>;
    void setDefaultAccount(const std::shared_ptr<AccountRecord>& account, DefaultAccountDone done = {});

    // The controller on top: the main window's root controller followed down its presented
    // controllers; nothing before the window has a root.
    ui::ViewController* currentTopViewController() const;

    // Forgets everything and reads the device's idiom again (tests that switch devices).
    void reset();

private:
    AppCentral();

    // The default account's saves: whether one is under way, and the newest change waiting for it.
    // Shared with the worker's answer. Main thread only.
    struct DefaultAccountSaves {
        bool saving = false;
        std::optional<std::pair<std::shared_ptr<AccountRecord>, DefaultAccountDone>> waiting;
    };
    // Saves the waiting change on a worker, unless a save is under way; its answer starts the next.
    static void saveNextDefaultAccount(const std::shared_ptr<DefaultAccountSaves>& saves);

    std::shared_ptr<data::Context> ctx_;
    std::weak_ptr<ui::Window> mainWindow_;
    float screenWidth_ = 0;
    bool isSplitView_ = false;
    float screenHt_ = 0;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<DefaultAccountSaves> defaultAccountSaves_ = std::make_shared<DefaultAccountSaves>();
};
