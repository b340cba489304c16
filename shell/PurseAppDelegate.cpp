#include "shell/PurseAppDelegate.h"

#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/WriterQueue.h"
#include "platform/host/LaunchRequest.h"
#include "platform/services/Analytics.h"
#include "platform/services/IcsEventStore.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageTable.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "accounts/AccountOpeningBalance.h"
#include "accounts/AccountReordering.h"
#include "accounts/screens/AccountTransferView.h"
#include "backup/RestoreBackedUpData.h"
#include "backup/screens/AutoBackupViewController.h"
#include "backup/screens/CloudBackupViewController.h"
#include "backup/screens/ImportExportBackupViewController.h"
#include "backup/screens/RestoreBackupProcess.h"
#include "entry/screens/category/CategoryViewController.h"
#include "history/DashboardAccountSettings.h"
#include "history/screens/DashboardTableView.h"
#include "history/screens/DashboardTopListOpener.h"
#include "interface/AppCentral.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/Appirater.h"
#include "interface/CustomThemes.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "interface/PurseAppShortcuts.h"
#include "interface/ScreenDestinations.h"
#include "interface/SyncIndicatorView.h"
#include "interface/TypedTextLimit.h"
#include "reports/screens/TopExpenseCategoriesView.h"
#include "settings/AppNotifier.h"
#include "settings/EmailSettingManager.h"
#include "settings/MailChimpController.h"
#include "settings/SettingNames.h"
#include "settings/screens/EmailSubscription.h"
#include "settings/screens/FirstTimeAppInstall.h"
#include "settings/screens/LockPolicy.h"
#include "settings/screens/Passcode.h"
#include "shell/KeyboardShortcuts.h"
#include "shell/RootViewCtrl.h"
#include "shell/TodayExpenseClient.h"
#include "shell/UpgradeAppInstall.h"
#include "store/AccountManager.h"
#include "store/DuplicateCategoryRemover.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/StoreContext.h"
#include "store/UserDetailsControl.h"
#include "store/VlxEventKit.h"

namespace {

// The dashboard's short tables open the whole list in the reports' top-list popup.
class TopListPopupOpener : public DashboardTopListOpener {
public:
    void openTopList(ui::ViewController& over, bool isCategory, base::Date date, int filterType,
        const std::shared_ptr<base::NumberFormatter>& formatter, const std::vector<HomeViewData>& list) override
    {
        auto& host = *over.view();
        auto popup = TopExpenseCategoriesView::make(host.bounds(), isCategory, date, filterType);
        popup->setAmountFormatter(formatter);
        popup->loadView(list);
        ui::presentOverlay(host, popup);
    }
};

constexpr float kPadLaunchWidth = 512;
constexpr double kSyncBannerHeight = 44;

void logCrash()
{
    std::string what = "unknown";
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            what = exception.what();
        } catch (...) {
        }
    }
    base::log("CRASH: " + what);
    void* frames[64];
    int count = backtrace(frames, 64);
    std::string trace;
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            trace += std::string("\n") + symbols[i];
        free(symbols);
    }
    base::log("Stack Trace: " + trace);
    std::abort();
}

} // namespace

PurseAppDelegate::PurseAppDelegate() = default;
PurseAppDelegate::~PurseAppDelegate() = default;

// The lock needs no store: it is up in the first frame and takes digits from then on, while the
// store opens off this thread (a first start makes it, with flushes a slow disk may keep waiting
// for seconds). The window is shown once the screens behind the lock are built, on the open
// store; until then the desktop's window draws empty and answers.
bool PurseAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions& options)
{
    if (!window_)
        window_ = std::make_shared<ui::Window>();
    installCrashHandler();
    TypedTextLimit::install();
    VlxEventKit::installTextBound();
    watchForSetAsideCalendars();
    watchForFailedWrites();
    checkSettingsFolder();
    MailChimpController::instance().setMailChimpApiKey();
    keepInstallDate();
    AppCentral::instance().setMainWindow(window_);
    solveKeyboardLagProblem();
    setScreenMetrics();
    colourWindow();
    lockApp();
    std::weak_ptr<PurseAppDelegate> weakSelf = shared_from_this();
    stack_.openInBackground([weakSelf, options] {
        if (auto self = weakSelf.lock())
            self->storeOpened(options);
    });
    return !options.shortcutItem;
}

void PurseAppDelegate::storeOpened(const ui::LaunchOptions& options)
{
    auto context = openStore();
    if (!context) {
        // There is nothing for the lock to hide: the failure is told at once, as the start with
        // the lock off tells it.
        Passcode::instance().hideBG();
        showStoreFailure(stack_.openError());
        return;
    }
    // The launch's own saves (a store with no account gets its default one, one with no
    // user-details row gets it, the account order,
    // the opening balances marked, the balances brought to today) are made before any screen
    // reads the store, on the context's own thread, since a save flushes to disk.
    auto awaited = std::make_shared<base::MainQueue::Awaited>(base::Dispatch::main().await());
    std::weak_ptr<PurseAppDelegate> weakSelf = shared_from_this();
    context->perform([weakSelf, options, awaited]() mutable {
        RootViewCtrl::settleDefaultAccount();
        // The root controller's view makes the user-details row when it finds none, unsaved: made
        // there, after these saves, it would hold the store's write lock until some later save.
        (void)UserDetailsControl().settleUserDetails(StoreContext::get());
        initializeAccountOrder();
        if (auto status = AccountOpeningBalance().markEarlierOpeningBalances(); !status.isOk())
            base::log("The opening balances of earlier accounts could not be marked: " + status.message());
        bringBalancesToToday();
        base::Dispatch::main().async([weakSelf, options] {
            if (auto self = weakSelf.lock())
                self->buildScreens(options);
        });
        awaited.reset();
    });
}

void PurseAppDelegate::buildScreens(const ui::LaunchOptions& options)
{
    if (terminating_)
        return;
    auto context = stack_.managedObjectContext();
    checkVersion();
    makeRootController(context);
    shareRootController();
    installKeyboardShortcuts();
    RestoreBackupProcess::instance().setRootViewCtrl_(rootViewCtrl_);
    installBackupScreens();
    setDashboardDateDefaults();
    setCustomThemes();
    makeSyncBanner();
    warnIfDataCannotBeSaved();
    tellOfResetSettings();
    tellOfSetAsideLog();
    base::trace("Screens built behind the lock");
    (void)takeShortcutItem(options);
    for (auto& work : std::exchange(waitingForScreens_, {}))
        work();
    // What the first screen does not show waits until it is drawn.
    std::weak_ptr<PurseAppDelegate> weakSelf = shared_from_this();
    afterFirstFrame([weakSelf] {
        if (auto self = weakSelf.lock())
            self->finishLaunchingAfterFirstFrame();
    });
}

void PurseAppDelegate::whenScreensBuilt(std::function<void()> work)
{
    if (rootViewCtrl_)
        work();
    else if (!storeFailed_)
        waitingForScreens_.push_back(std::move(work));
}

std::vector<gfx::FontDescription> PurseAppDelegate::firstScreenFonts()
{
    using gfx::FontWeight;
    std::vector<gfx::FontDescription> fonts;
    // The navigation and tab bars, the balance card, the month panel.
    for (const auto& font : { ui::Font::systemFontOfSize(17, FontWeight::Semibold), ui::Font::systemFontOfSize(17),
             ui::Font::systemFontOfSize(10, FontWeight::Medium), ui::Font::named("Avenir-Medium", 20),
             ui::Font::named("Avenir-Medium", 15), ui::Font::named("HelveticaNeue-Light", 50),
             ui::Font::named("Avenir-Medium", 17), ui::Font::named("Avenir-Medium", 14),
             ui::Font::named("Avenir-Book", 16) })
        fonts.push_back(font.description());
    // The icons of the bars and of the add button.
    for (double size : { 24, 25, 28 })
        fonts.push_back({ std::string(ui::kIconFontFamily), FontWeight::Regular, size, false });
    return fonts;
}

// The launch's steps that nothing on the first screen waits for: leftovers of an interrupted
// restore, the reminders, the pie chart's saved state, the rating prompt's count, the automatic
// backup and the newsletter.
void PurseAppDelegate::finishLaunchingAfterFirstFrame()
{
    if (storeFailed_)
        return;
    RestoreBackedUpData::instance().removeLeftoverWorkFolders();
    removeLeftoverTemporaries();
    AppNotifier().setNotifiers();
    services::LocalNotificationCenter::current().startDelivering();
    clearPieChartState();
    Appirater::appLaunched(true);
    startAutomaticBackup();
    refreshNewsletter();
}

// A write killed before its rename (an export of megabytes, a settings file) leaves its temporary
// beside the file it was for; those of writers that no longer run go.
void PurseAppDelegate::removeLeftoverTemporaries()
{
    for (const auto& folder : { base::Paths::documents(), base::Paths::preferences(), base::Paths::shared(),
             base::Paths::calendar(), base::Paths::outbox() }) {
        for (const auto& name : base::AtomicFile::removeLeftovers(folder))
            base::trace("Removed what a killed write left: " + folder.filename().string() + "/" + name);
    }
}

// The main queue runs the work queued during a turn in the next turn, and the window draws at
// the end of each turn: work queued from work queued now runs once the first frame is drawn.
void PurseAppDelegate::afterFirstFrame(std::function<void()> work)
{
    base::Dispatch::main().async([work = std::move(work)]() mutable { base::Dispatch::main().async(std::move(work)); });
}

void PurseAppDelegate::installCrashHandler()
{
    std::set_terminate(logCrash);
}

// A subscriber's last-seen date is refreshed; anyone else may be offered the sign-up.
void PurseAppDelegate::refreshNewsletter()
{
    if (EmailSettingManager::isRegistered())
        MailChimpController::instance().update_last_seen_date();
    else
        (void)EmailSubscription().canShowEmailSubscriptionView();
}

void PurseAppDelegate::keepInstallDate()
{
    if (!AppSettingManager::appInstallDate())
        AppSettingManager::setAppInstallDate(base::Clock::now());
}

std::shared_ptr<data::Context> PurseAppDelegate::openStore()
{
    auto context = managedObjectContext();
    base::trace(std::string("AppDelegate before set Ctx ") + (context ? "ready" : "missing"));
    if (!context)
        return nullptr;
    AppCentral::instance().setContext(context);
    (void)VlxEventKit::sharedManager();
    return context;
}

void PurseAppDelegate::checkVersion()
{
    if (AppSettingManager::getCurrentAppVersion() != base::Bundle::shortVersion())
        updateVersion();
}

void PurseAppDelegate::setScreenMetrics()
{
    auto& central = AppCentral::instance();
    if (central.isSplitView()) {
        central.setAppScreenWidth(kPadLaunchWidth);
    } else {
        central.setAppScreenWidth(float(window_->frame().size.width));
        central.setAppScreenHeight(float(window_->frame().size.height));
    }
}

void PurseAppDelegate::colourWindow()
{
    window_->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_);
}

// By the time the window shows it, the root controller has loaded its view and settled the
// default account, the user-details row, the tab bar or split view and the sync timer.
void PurseAppDelegate::makeRootController(const std::shared_ptr<data::Context>& context)
{
    rootViewCtrl_ = std::make_shared<RootViewCtrl>();
    rootViewCtrl_->setManagedObjectContext_(context);
    ScreenDestinations::setMaker(
        ScreenDestinations::Screen::Categories, [] { return std::make_shared<CategoryViewController>(); });
    ui::setRootViewController(*window_, rootViewCtrl_);
    window_->makeKeyAndVisible();
}

void PurseAppDelegate::shareRootController()
{
    AppCentral::instance().setRootViewCtrl(rootViewCtrl_);
    std::weak_ptr<AppFrame> root = rootViewCtrl_;
    ScreenDestinations::setAccountTransferOpener([root](ui::Window& window, const ui::Rect& from) {
        auto popup = AccountTransferView::make(window.bounds(), root, from);
        popup->setClipsToBounds(true);
        window.presentOverlay(popup);
    });
    DashboardTableView::setTopListOpener(std::make_shared<TopListPopupOpener>());
}

void PurseAppDelegate::setDashboardDateDefaults()
{
    DashboardAccountSettings().setAccountDateDefaults();
}

// Parked just above the window's top edge until a sync shows it.
void PurseAppDelegate::makeSyncBanner()
{
    syncLoaderView_ = std::make_shared<SyncIndicatorView>(
        ui::Rect { { 0, -kSyncBannerHeight }, { double(AppCentral::instance().appScreenWidth()), kSyncBannerHeight } });
    window_->addSubview(syncLoaderView_);
    window_->bringSubviewToFront(syncLoaderView_.get());
}

void PurseAppDelegate::initializeAccountOrder()
{
    UpgradeAppInstall().initializeAccountOrder();
}

namespace {

// Whether a new file can be made in `folder` (made and removed again at once).
bool canWriteIn(const std::filesystem::path& folder)
{
    std::string probe = (folder / ".write-check-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace

// Looked at before the first setting is written: a settings folder that cannot be written is told
// of with the start's other words (warnIfDataCannotBeSaved), not again at the first write it
// refuses.
void PurseAppDelegate::checkSettingsFolder()
{
    if (auto folder = base::Paths::preferences(); !canWriteIn(folder)) {
        unwritableSettingsFolder_ = folder;
        toldOfFailedWrite_->store(true);
    }
}

// A home the app cannot write to would lose every change without a word: the user hears once,
// at the start, that changes cannot be saved and why: the data file that is read-only (the store
// says so as it opens), the folders where no file can be made.
void PurseAppDelegate::warnIfDataCannotBeSaved()
{
    std::optional<std::filesystem::path> dataFolder;
    if (auto folder = base::Paths::documents(); !canWriteIn(folder))
        dataFolder = folder;
    const auto& settingsFolder = unwritableSettingsFolder_;
    const auto store = stack_.writeProblem();
    auto text = cannotSaveText(store, PurseAppStoreStack::storePath().string(), dataFolder, settingsFolder);
    if (text.empty())
        return;
    base::log("Changes cannot be saved: " + (store.isOk() ? std::string() : store.message() + "; ")
        + (dataFolder ? "the data folder " + dataFolder->string() + " cannot be written; " : std::string())
        + (settingsFolder ? "the settings folder " + settingsFolder->string() + " cannot be written"
                          : std::string("the settings folder can be written")));
    MessageAlert::show(base::L("Changes Cannot Be Saved"), text);
}

// Each folder is named with what it keeps, so that the user knows what is lost and what is not:
// settings that cannot be written leave the data to be saved as usual.
std::string PurseAppDelegate::cannotSaveText(const base::Status& store, const std::string& dataFile,
    const std::optional<std::filesystem::path>& unwritableDataFolder,
    const std::optional<std::filesystem::path>& unwritableSettingsFolder)
{
    std::vector<std::string> paragraphs;
    if (store.kind() == base::Status::Kind::ReadOnly) {
        paragraphs.push_back(base::L(
            "Your data cannot be saved: the data file %1 is read-only, so the changes you make will not be kept.",
            { dataFile }));
    } else if (!store.isOk()) {
        paragraphs.push_back(base::L("Your data cannot be saved: Tallibo may not write beside the data file %1, so "
                                     "the changes you make will not be kept.",
            { dataFile }));
    }
    if (unwritableDataFolder) {
        paragraphs.push_back(base::L("Tallibo cannot write to its data folder %1, so the changes you make to your "
                                     "data will not be kept.",
            { unwritableDataFolder->string() }));
    }
    if (unwritableSettingsFolder) {
        const bool dataSaved = store.isOk() && !unwritableDataFolder;
        paragraphs.push_back(dataSaved
                ? base::L("Tallibo cannot write to its settings folder %1, so changes to your settings will not be "
                          "kept. Your data is saved as usual.",
                    { unwritableSettingsFolder->string() })
                : base::L("Tallibo cannot write to its settings folder %1 either, so changes to your settings will "
                          "not be kept.",
                    { unwritableSettingsFolder->string() }));
    }
    std::string text;
    for (const auto& paragraph : paragraphs)
        text += (text.empty() ? "" : "\n\n") + paragraph;
    return text;
}

// Settings the standard defaults could not read were dropped (and the file set aside): the user
// hears of it once, at the launch that found it, by name when every one can be named.
void PurseAppDelegate::tellOfResetSettings()
{
    const auto& defaults = base::Defaults::standard();
    if (!defaults.hadUnreadableValues())
        return;
    base::log("Some settings could not be read and were reset: " + defaults.loadStatus().message());
    const auto lost = defaults.lostValues();
    if (!lost.allNamed || lost.keys.empty()) {
        MessageAlert::show(base::L("Settings Reset"),
            base::L("Some of your settings could not be read and were reset to their defaults. Your data is not "
                    "affected."));
        return;
    }
    // Named as the user knows them; the keys are in the log above.
    MessageAlert::show(base::L("Settings Reset"),
        base::L("These settings could not be read and were reset to their defaults: %1. Your other settings were "
                "kept, and your data is not affected.",
            { SettingNames::listOf(lost.keys) }));
}

// The store replays no log that is not its own (another copy's, or an older one): it sets it
// aside unread and opens its file as it is. The user hears of it once, with the place of the file,
// and whether the data shown is as it was last saved.
void PurseAppDelegate::tellOfSetAsideLog()
{
    auto store = stack_.persistentStoreCoordinator();
    if (!store || !store->setAsideLog())
        return;
    const auto& aside = *store->setAsideLog();
    base::log("A log of changes beside the data file was not its own (" + aside.reason + "); "
        + (aside.asLastClosed ? "the data file is as it was last closed" : "the data file is shown as it is")
        + "; the log was set aside unread as " + aside.file.string());
    // Only a file known to be as this app last closed it holds the data as it was last saved.
    const std::string data = aside.asLastClosed
        ? base::L("Your data is as it was last saved here.")
        : base::L("Your data is shown as the data file holds it without those changes.");
    MessageAlert::show(base::L("Changes Set Aside"),
        base::L("A file of changes found beside your data does not belong to it (it may come from another copy of "
                "your data), so it was set aside without being used.")
            + " " + data + " " + base::L("The file is now:") + "\n" + aside.file.string()
            + olderFilesRemovedNote(aside.removed));
}

std::string PurseAppDelegate::olderFilesRemovedNote(const std::vector<std::filesystem::path>& removed)
{
    if (removed.empty())
        return {};
    std::string names;
    for (const auto& file : removed)
        names += "\n" + file.string();
    return "\n\n" + base::L("Older files set aside like it were removed, so that they take no more room:") + names;
}

// A calendar file the calendar store could not use was set aside and a new one started (on
// whatever thread saved a reminder): the user hears where the old one went, once for each file.
void PurseAppDelegate::watchForSetAsideCalendars()
{
    calendarSetAside_ = base::NotificationCenter::defaultCenter().addObserver(
        services::IcsEventStore::kCalendarSetAsideNotification, [](const base::Notification& notification) {
            auto text = [&](const char* key) {
                auto found = notification.userInfo.find(key);
                const auto* value = found == notification.userInfo.end() ? nullptr : found->second.text();
                return value ? *value : std::string();
            };
            std::vector<std::filesystem::path> removed;
            if (auto found = notification.userInfo.find("removed"); found != notification.userInfo.end()) {
                if (const auto* files = found->second.array()) {
                    for (const auto& file : *files) {
                        if (const auto* name = file.text())
                            removed.emplace_back(*name);
                    }
                }
            }
            base::Dispatch::main().async([file = text("file"), problem = text("problem"), removed] {
                tellOfSetAsideCalendar(file, problem, removed);
            });
        });
}

void PurseAppDelegate::watchForFailedWrites()
{
    writeFailed_ = base::NotificationCenter::defaultCenter().addObserver(base::WriterQueue::kWriteFailedNotification,
        [told = toldOfFailedWrite_](const base::Notification& notification) {
            auto found = notification.userInfo.find("file");
            const auto* file = found == notification.userInfo.end() ? nullptr : found->second.text();
            auto kind = notification.userInfo.find("kind");
            const auto number = kind == notification.userInfo.end() ? std::nullopt : kind->second.toInteger();
            // Posted on the writer's thread; told on the main thread, once: a disk that refuses one
            // write refuses the next ones too.
            base::Dispatch::main().async([told, file = file ? *file : std::string(),
                                             kind = number ? base::Status::Kind(*number) : base::Status::Kind::Other] {
                if (told->exchange(true))
                    return;
                base::trace("Told of a file not written: " + file);
                MessageAlert::show(base::L("Settings Not Saved"), failedWriteText(file, kind));
            });
        });
}

std::string PurseAppDelegate::failedWriteText(const std::string& file, base::Status::Kind kind)
{
    return FailureText::of(FailureText::Operation::SaveSettings, kind) + "\n\n"
        + base::L("The file that could not be written: %1", { file });
}

void PurseAppDelegate::tellOfSetAsideCalendar(
    const std::string& file, const std::string& problem, const std::vector<std::filesystem::path>& removed)
{
    base::trace("Told of a calendar set aside: " + file);
    auto message = base::L("Your calendar file could not be used (%1) and was moved to %2. A new calendar was "
                           "started for your reminders; the old one keeps what it held.",
        { problem, file });
    MessageAlert::show(base::L("Calendar Started Anew"), message + olderFilesRemovedNote(removed));
}

// Parked empty beyond the window's right edge; its work starts once the launch has finished.
void PurseAppDelegate::startAutomaticBackup()
{
    autoBackupViewCtrl_ = std::make_shared<AutoBackupViewController>();
    auto view = autoBackupViewCtrl_->view();
    view->setFrame({ { window_->frame().size.width, 0 }, { 0, 0 } });
    window_->addSubview(view);
    if (syncLoaderView_)
        window_->bringSubviewToFront(syncLoaderView_.get()); // the sync banner stays in front
    std::weak_ptr<AutoBackupViewController> weak = autoBackupViewCtrl_;
    base::Dispatch::main().async([weak] {
        if (auto controller = weak.lock())
            controller->fireBackup();
    });
}

// The settings rows of the e-mail backup and the automatic backup.
void PurseAppDelegate::installBackupScreens()
{
    ScreenDestinations::setMaker(
        ScreenDestinations::Screen::BackupRestore, [] { return std::make_shared<ImportExportBackupViewController>(); });
    ScreenDestinations::setMaker(
        ScreenDestinations::Screen::AutomaticBackup, [] { return std::make_shared<CloudBackupViewController>(); });
}

void PurseAppDelegate::lockApp()
{
    Passcode::instance().setWindow_(window_);
    Passcode::instance().lockFor(LockPolicy::Moment::Launch);
}

bool PurseAppDelegate::takeShortcutItem(const ui::LaunchOptions& options)
{
    PurseAppShortcuts::instance().createShortcutItem();
    if (!options.shortcutItem)
        return true;
    rootViewCtrl_->setShortcutItem_(options.shortcutItem);
    PurseAppShortcuts::instance().setAppLeftMenuSelected(options.shortcutItem->type);
    PurseAppShortcuts::instance().setAppLaunchedWithShortcut(true);
    return false;
}

void PurseAppDelegate::installKeyboardShortcuts()
{
    std::weak_ptr<PurseAppDelegate> weakSelf = shared_from_this();
    KeyboardShortcuts::install(*window_, rootViewCtrl_, [weakSelf] {
        auto self = weakSelf.lock();
        if (self && self->quit_)
            self->quit_();
    });
}

std::string PurseAppDelegate::storeFailureText(const base::Status& failure)
{
    auto text = FailureText::of(FailureText::Operation::OpenStore, failure);
    const auto file = PurseAppStoreStack::storePath().string();
    using Kind = base::Status::Kind;
    // A full disk, a read-only file or one of a newer version is put right where it is; a file
    // that cannot be read as data can only be set aside, and the data taken from a backup.
    if (failure.kind() == Kind::DiskFull || failure.kind() == Kind::ReadOnly || failure.kind() == Kind::Refused)
        return text + "\n\n" + base::L("The data file is %1.", { file });
    return text + "\n\n"
        + base::L("The data file is %1. To start Tallibo again, move that file aside (rename it or put it in another "
                  "folder); Tallibo then starts with no data, and you can restore a backup.",
            { file });
}

void PurseAppDelegate::showStoreFailure(const base::Status& failure)
{
    storeFailed_ = true;
    window_->setBackgroundColor(ui::Color::black());
    window_->makeKeyAndVisible();
    std::weak_ptr<PurseAppDelegate> weakSelf = shared_from_this();
    MessageAlert::show(base::L("Error"), storeFailureText(failure), [weakSelf] {
        auto self = weakSelf.lock();
        if (self && self->quit_)
            self->quit_();
    });
}

void PurseAppDelegate::updateVersion()
{
    auto current = base::Bundle::shortVersion();
    auto previous = AppSettingManager::getPreviousAppVersion();
    if (!previous) {
        freshInstallVersion(current);
    } else if (*previous != current) {
        overInstallVersion(current);
    } else {
        categoryWorkRunning_->store(true);
        base::Dispatch::global().async([running = categoryWorkRunning_] {
            removeFrequentCategoryDuplicates();
            running->store(false);
        });
    }
    AppSettingManager::setCurrentAppVersion(current);
    bool light = ui::Screen::main().userInterfaceStyle() == ui::UserInterfaceStyle::Light;
    services::Analytics::logEvent(light ? "Device_Light" : "Device_Dark");
}

// The tidy-up of the frequent lists after a version's category work, on that work's worker: it
// saves when it finds duplicates, and the window's thread never waits for the disk.
void PurseAppDelegate::removeFrequentCategoryDuplicates()
{
    if (auto status = DuplicateCategoryRemover().removeFrequentCategoryDuplicates(); !status)
        base::log("Duplicate frequent categories could not be removed: " + status.message());
}

void PurseAppDelegate::freshInstallVersion(const std::string& version)
{
    AppSettingManager::setPreviousAppVersion(version);
    AppSettingManager::setAppInstallDate(base::Clock::now());
    base::trace("FreshInstallVersion: Previous Version is " + AppSettingManager::getPreviousAppVersion().value_or(""));
    FirstTimeAppInstall::setUsageDataArray();
    FirstTimeAppInstall::setFacebookAlertArray();
    categoryWorkRunning_->store(true);
    base::Dispatch::global().async([running = categoryWorkRunning_] {
        // Settings that were lost look like a fresh install: only an empty store is seeded, so
        // categories the user deleted do not come back. A store that holds categories is tidied
        // as an update is.
        UpgradeAppInstall upgrade;
        if (IncomeCategoryControl().getAll() || ExpenseCategoryControl().getAll())
            upgrade.updateGroupedCategories();
        else
            upgrade.createGroupedCategories();
        removeFrequentCategoryDuplicates();
        running->store(false);
    });
}

void PurseAppDelegate::overInstallVersion(const std::string& version)
{
    AppSettingManager::setPreviousAppVersion(version);
    AppSettingManager::setAppInstallDate(base::Clock::now());
    base::trace("overInstallVersion: Updated Version is " + AppSettingManager::getPreviousAppVersion().value_or(""));
    FirstTimeAppInstall::setUsageDataArray();
    FirstTimeAppInstall::setFacebookAlertArray();
    categoryWorkRunning_->store(true);
    base::Dispatch::global().async([running = categoryWorkRunning_] {
        UpgradeAppInstall().updateGroupedCategories();
        removeFrequentCategoryDuplicates();
        running->store(false);
    });
}

void PurseAppDelegate::solveKeyboardLagProblem()
{
    auto field = std::make_shared<ui::TextField>();
    window_->addSubview(field);
    (void)field->becomeFirstResponder();
    (void)field->resignFirstResponder();
    field->removeFromSuperview();
}

void PurseAppDelegate::clearPieChartState()
{
    auto& defaults = base::Defaults::standard();
    for (const char* key :
        { "PieChartDefaultsIncomeExpense", "PieChartDefaultsSelectedDayDate", "PieChartDefaultsSelectedWeekDate",
            "PieChartDefaultsSelectedMonthDate", "PieChartDefaultsSelectedYearDate", "PieChartDefaultsDateString" })
        defaults.removeObjectForKey(key);
    defaults.setInteger(0, "PieChartDefaultsSelectedTab");
    if (!defaults.synchronize())
        base::log("The pie chart's saved state could not be cleared on disk");
}

void PurseAppDelegate::setCustomThemes()
{
    CustomThemes::setCustomThemes();
}

void PurseAppDelegate::applicationWillResignActive(ui::Application&)
{
    if (storeFailed_ || !rootViewCtrl_)
        return;
    auto& client = TodayExpenseClient::sharedInstance();
    client.updateView();
    if (auto status = client.persistAccount(); !status)
        base::log(status.message());
    else
        base::trace("Widget data handed to the writer");
}

void PurseAppDelegate::applicationDidEnterBackground(ui::Application&)
{
    // The lock is up before the app is seen again: the unlock step, or with biometric unlock the
    // cover alone (the finger is asked for on return).
    if (!storeFailed_)
        Passcode::instance().lockFor(LockPolicy::Moment::Leaving);
    // The main file alone then holds every saved row, should the session end here.
    if (!storeFailed_)
        stack_.checkpointStore();
}

void PurseAppDelegate::applicationWillEnterForeground(ui::Application&)
{
    if (storeFailed_)
        return;
    Passcode::instance().setWindow_(window_);
    Passcode::instance().lockFor(LockPolicy::Moment::Returning);
}

void PurseAppDelegate::applicationDidBecomeActive(ui::Application&)
{
    // Before the screens are built the launch does it, with its other saves.
    if (storeFailed_ || !rootViewCtrl_)
        return;
    bringBalancesToToday();
}

// The cached totals are exact by their one rule: coming back only carries them across a change of
// day, which costs nothing on the same day however many rows the store holds. What other programs
// wrote meanwhile is folded in by the sync pass, off the window's thread.
void PurseAppDelegate::bringBalancesToToday()
{
    if (auto status = AccountManager().bringAccountBalancesToToday(); !status)
        base::log("The account balances could not be brought up to date: " + status.message());
}

void PurseAppDelegate::applicationWillTerminate(ui::Application&)
{
    terminating_ = true;
    // The frame ends with the app: the window lets its root controller go, and with it the tab
    // bar or split view and every screen (none of them holds the root controller back).
    if (window_ && rootViewCtrl_)
        ui::setRootViewController(*window_, nullptr);
    rootViewCtrl_.reset();
    // Last: what is unsaved is saved and no log is left beside the store's main file, off this
    // thread, the window meanwhile showing that the app is closing.
    if (!storeFailed_)
        (void)stack_.closeStore();
}

base::Status PurseAppDelegate::saveContext()
{
    auto status = stack_.saveContext();
    if (!status && window_) {
        MessageAlert::show(base::L("Error"), FailureText::of(FailureText::Operation::SaveChanges, status));
    }
    return status;
}

bool PurseAppDelegate::applicationOpenURL(ui::Application&, const std::string& url)
{
    if (rootViewCtrl_)
        return processURL(url);
    whenScreensBuilt([weakSelf = weak_from_this(), url] {
        if (auto self = weakSelf.lock())
            (void)self->processURL(url);
    });
    return false;
}

bool PurseAppDelegate::processURL(const std::string& url)
{
    auto slash = url.find_last_of('/');
    auto lastComponent = slash == std::string::npos ? url : url.substr(slash + 1);
    auto file = host::pathFromFileURL(url);
    if (!RestoreBackupProcess::isBackupFileName(lastComponent) || !file)
        return false;
    // Asked only once the app is unlocked, so the question never waits unseen beneath the lock.
    Passcode::instance().whenUnlocked([url, file = *file] {
        base::trace("Asked to restore an opened backup");
        RestoreBackupProcess::askToRestore(
            [url, file] {
                // The restore reads a private copy of its own; the copy opened into the Inbox
                // goes as soon as the restore ends.
                bool started = RestoreBackupProcess::instance().restoreFromFile(
                    file, [url](const base::Status&) { host::removeInboxCopy(url); });
                if (!started)
                    host::removeInboxCopy(url);
            },
            // The copy opened into the Inbox is not kept once the question is answered, either way.
            [url] { host::removeInboxCopy(url); });
    });
    return false;
}

void PurseAppDelegate::applicationDidRefuseFile(ui::Application&, const ui::RefusedFile& file)
{
    if (storeFailed_)
        return;
    const std::string why = FailureText::refusedFile(file.reason);
    const auto message = base::L("\"%1\" could not be opened: %2.", { file.name, why });
    // Said once the app is unlocked, so the message never waits unseen beneath the lock.
    whenScreensBuilt([message] {
        Passcode::instance().whenUnlocked([message] { MessageAlert::show(base::L("File Not Opened"), message); });
    });
}

void PurseAppDelegate::applicationPerformActionForShortcutItem(
    ui::Application& application, const ui::ShortcutItem& item, std::function<void(bool handled)> completion)
{
    if (!rootViewCtrl_) {
        whenScreensBuilt([weakSelf = weak_from_this(), &application, item, completion] {
            if (auto self = weakSelf.lock())
                self->applicationPerformActionForShortcutItem(application, item, completion);
        });
        return;
    }
    auto& shortcuts = PurseAppShortcuts::instance();
    shortcuts.setAppShortcutType(item.type);
    shortcuts.setAppLaunchedWithShortcut(true);
    bool handled = shortcuts.handleShortCut(item, rootViewCtrl_);
    base::trace("Success " + std::to_string(handled ? 1 : 0));
    if (completion)
        completion(handled);
}

void PurseAppDelegate::orientationChanged(int deviceOrientation)
{
    auto& central = AppCentral::instance();
    if (!central.isSplitView())
        return;
    if (deviceOrientation == 1 || deviceOrientation == 2) {
        central.setAppScreenWidth(512);
        central.setAppScreenHeight(1024);
    } else if (deviceOrientation == 3 || deviceOrientation == 4) {
        central.setAppScreenWidth(768);
        central.setAppScreenHeight(768);
    }
}

void PurseAppDelegate::showSyncLoader(const std::string& text)
{
    if (syncLoaderView_)
        syncLoaderView_->show(text);
}
