#pragma once

#include <memory>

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

    // Moves the default flag: the root controller's current default account gets isDefault 0, the
    // given one 1, and the context is saved. A failed save is rolled back, logged and answered;
    // the app goes on. With no account the old flag is only cleared in memory, nothing saved.
    // The root controller's defaultAccount_ is not changed (processDefaultAccount re-reads it).
    [[nodiscard]] base::Status setDefaultAccount(const std::shared_ptr<AccountRecord>& account);

    // The controller on top: the main window's root controller followed down its presented
    // controllers; nothing before the window has a root.
    ui::ViewController* currentTopViewController() const;

    // Forgets everything and reads the device's idiom again (tests that switch devices).
    void reset();

private:
    AppCentral();

    std::shared_ptr<data::Context> ctx_;
    std::weak_ptr<ui::Window> mainWindow_;
    float screenWidth_ = 0;
    bool isSplitView_ = false;
    float screenHt_ = 0;
    std::weak_ptr<AppFrame> rootViewCtrl_;
};
