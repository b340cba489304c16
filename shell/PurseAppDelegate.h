#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/base/Status.h"
#include "platform/gfx/FontDescription.h"
#include "platform/ui/ApplicationDelegate.h"

#include "shell/PurseAppStoreStack.h"

namespace ui {
class Window;
}

class AutoBackupViewController;
class RootViewCtrl;
class SyncIndicatorView;

// The application's delegate: runs the launch sequence that brings the store, the registry, the
// root controller and the app-wide services up in a fixed order, answers each life-cycle event,
// decides what an opened URL or file does, and handles quick actions. It owns the store stack
// and the app's one main window.
//
// The launch runs its steps in this order, each a function of its own: crash handler, newsletter
// key, install date, store, version check, keyboard warm-up, screen metrics, window colour, root
// controller, registry, dashboard date filters, themed appearance, sync banner, account order,
// word of data that cannot be saved and of reset settings, passcode lock, quick actions. Once
// the first frame is drawn: leftovers of a restore and of killed writes, the reminder notifications, the pie-chart
// state, the rating prompt's launch count, the automatic backup and the newsletter state. A store
// that cannot be opened stops the launch after the store step: the window shows an alert saying
// so, the file is left as it is, and OK asks the host to quit (setQuitHandler). Main thread; made
// with std::make_shared.
class PurseAppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<PurseAppDelegate> {
public:
    PurseAppDelegate();
    ~PurseAppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(
        ui::Application& application, const ui::LaunchOptions& options) override;
    void applicationWillResignActive(ui::Application& application) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;
    bool applicationOpenURL(ui::Application& application, const std::string& url) override;
    // Says in the window why a file the user opened was not taken in (once the app is unlocked).
    void applicationDidRefuseFile(ui::Application& application, const ui::RefusedFile& file) override;
    void applicationPerformActionForShortcutItem(ui::Application& application, const ui::ShortcutItem& item,
        std::function<void(bool handled)> completion) override;

    // The store stack.
    std::shared_ptr<data::Context> managedObjectContext() { return stack_.managedObjectContext(); }
    std::shared_ptr<const data::Model> managedObjectModel() const { return stack_.managedObjectModel(); }
    std::shared_ptr<data::Store> persistentStoreCoordinator() { return stack_.persistentStoreCoordinator(); }
    // Saves pending changes. A failure is logged and shown in an alert; the file keeps what was
    // last saved. Answers the save's outcome.
    base::Status saveContext();

    // The tablet's content size for a device orientation (1, 2 portrait; 3, 4 landscape); other
    // orientations change nothing. Only in the split-view layout.
    void orientationChanged(int deviceOrientation);
    // Re-applies the themed appearance defaults.
    void setCustomThemes();
    // The backup-file test: a "file://" URL whose last path component ends in ".tbk" (in any
    // case) asks, once the app is unlocked, to restore it; "Yes" restores it. Always answers false.
    bool processURL(const std::string& url);
    void showSyncLoader(const std::string& text);

    // Called when the app must end on its own (after the user read a fatal alert).
    void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }
    // Whether the launch stopped because the store could not be opened.
    bool hasFatalStoreError() const { return storeFailed_; }

    // The fonts the first frame (the Home tab) sets its text in, at their sizes, for loading ahead
    // while the window opens.
    static std::vector<gfx::FontDescription> firstScreenFonts();

    // Whether the category seeding or upgrade of a new version still runs in the background.
    bool isCategoryWorkRunning() const { return categoryWorkRunning_->load(); }

    const std::shared_ptr<RootViewCtrl>& rootViewCtrl() const { return rootViewCtrl_; }
    const std::shared_ptr<SyncIndicatorView>& syncLoaderView() const { return syncLoaderView_; }
    const std::shared_ptr<ui::Window>& window() const { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RootViewCtrl> rootViewCtrl_;
    std::shared_ptr<SyncIndicatorView> syncLoaderView_;
    std::shared_ptr<AutoBackupViewController> autoBackupViewCtrl_;
    std::vector<std::function<void()>> waitingForScreens_; // see whenScreensBuilt()
    std::optional<std::filesystem::path> unwritableSettingsFolder_; // see checkSettingsFolder()
    bool terminating_ = false; // the screens an open still under way would build are not built

    // The launch's steps, in their order: the store opened (off the main thread), the screens
    // built behind the lock, then what the first screen does not show.
    void storeOpened(const ui::LaunchOptions& options);
    void buildScreens(const ui::LaunchOptions& options);
    // Runs `work` at once when the screens are built, else once they are (never when the store
    // could not be opened).
    void whenScreensBuilt(std::function<void()> work);
    void finishLaunchingAfterFirstFrame();
    // Any thread.
    static void bringBalancesToToday();
    static void afterFirstFrame(std::function<void()> work);
    // Removes the temporaries that writes killed before their rename left in the home's folders.
    static void removeLeftoverTemporaries();
    static void installCrashHandler();
    static void refreshNewsletter();
    static void keepInstallDate();
    // The store stack, the registry, the calendar and the recent-queue refresh; nothing when the
    // store cannot be opened.
    std::shared_ptr<data::Context> openStore();
    void checkVersion();
    void solveKeyboardLagProblem();
    void setScreenMetrics();
    void colourWindow();
    void makeRootController(const std::shared_ptr<data::Context>& context);
    void shareRootController();
    static void setDashboardDateDefaults();
    void clearPieChartState();
    void makeSyncBanner();
    static void initializeAccountOrder();
    // Tells the user once, at the start, when changes cannot be saved: the data file is read-only,
    // or the home's folders cannot be written.
    void warnIfDataCannotBeSaved();
    void checkSettingsFolder();
    // The words of warnIfDataCannotBeSaved: the store's problem with writing its file (ok when
    // none) and which of the data and settings folders cannot be written; "" when all is well.
    static std::string cannotSaveText(const base::Status& store, const std::string& dataFile,
        const std::optional<std::filesystem::path>& unwritableDataFolder,
        const std::optional<std::filesystem::path>& unwritableSettingsFolder);
    // The words of a file of the settings that could not be written (watchForFailedWrites).
    static std::string failedWriteText(const std::string& file, base::Status::Kind kind);
    // Tells the user once when some settings could not be read and were reset.
    static void tellOfResetSettings();
    // Tells the user once when a log of changes beside the data file was not its own and was set
    // aside unread, and where it went.
    void tellOfSetAsideLog();
    // Tells the user, each time the calendar store sets a calendar file aside, where it went.
    void watchForSetAsideCalendars();
    // Tells the user once, the first time a file written off the main thread (the settings, the
    // passcode's, the reminders') could not be written: why, what it costs and what to do. Not at
    // all when the start already said that the settings folder cannot be written.
    void watchForFailedWrites();
    static void tellOfSetAsideCalendar(
        const std::string& file, const std::string& problem, const std::vector<std::filesystem::path>& removed);
    // The paragraph that tells of older set-aside files removed with a new one set aside ("" for none).
    static std::string olderFilesRemovedNote(const std::vector<std::filesystem::path>& removed);
    // Makes the invisible automatic-backup controller; its backup runs on the next turn.
    void startAutomaticBackup();
    void installBackupScreens();
    void lockApp();
    // Installs the quick actions; a launch from one is kept for the root controller and answers
    // false.
    bool takeShortcutItem(const ui::LaunchOptions& options);
    // Ctrl+N, Ctrl+Shift+N, Ctrl+Q and the key list (KeyboardShortcuts).
    void installKeyboardShortcuts();

    void showStoreFailure(const base::Status& failure);
    // The words of a store that could not be opened: why, the data file's path, and what the user
    // can do about it.
    static std::string storeFailureText(const base::Status& failure);
    void updateVersion();
    static void removeFrequentCategoryDuplicates();
    void freshInstallVersion(const std::string& version);
    void overInstallVersion(const std::string& version);

    PurseAppStoreStack stack_;
    base::NotificationCenter::Observation calendarSetAside_;
    base::NotificationCenter::Observation writeFailed_;
    // Whether a failed write was told (or the start named the settings folder); main thread.
    const std::shared_ptr<std::atomic<bool>> toldOfFailedWrite_ = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> quit_;
    bool storeFailed_ = false;
    const std::shared_ptr<std::atomic<bool>> categoryWorkRunning_ = std::make_shared<std::atomic<bool>>(false);
};
