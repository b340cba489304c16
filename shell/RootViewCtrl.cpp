#include "shell/RootViewCtrl.h"

#include <thread>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/services/Analytics.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "accounts/screens/AccountSummaryViewController.h"
#include "backup/screens/EmailTransactionView.h"
#include "backup/screens/SyncViewController.h"
#include "backup/screens/UploadToDriveView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "history/DashboardAccountSettings.h"
#include "history/screens/HistoryViewController.h"
#include "interface/AppCentral.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/AudioPlayer.h"
#include "interface/HapticManager.h"
#include "interface/PurseAppShortcuts.h"
#include "interface/ScreenDestinations.h"
#include "recurring/AppTimer.h"
#include "recurring/RecurringTransactionsControl.h"
#include "recurring/screens/RecurringTransListViewCtrl.h"
#include "shell/HomeRootController.h"
#include "shell/LeftViewController.h"
#include "shell/PurseAppDelegate.h"
#include "shell/ShellEntryPickers.h"
#include "shell/TransactionEditorOpener.h"
#include "shell/VXTabBarController.h"
#include "shell/VlxSplitViewController.h"
#include "store/AccountManager.h"
#include "store/UserDetailsControl.h"
#include "store/VlxEventKit.h"

namespace {

constexpr int kHistoryTab = 1;
constexpr int kReportsTab = 3;
constexpr int kHistoryMenuRow = 1;
constexpr int kReportsMenuRow = 3;

template <typename Work>
void addChild(ui::ViewController& parent, const std::shared_ptr<ui::ViewController>& child, Work&& placeView)
{
    parent.addChildViewController(child);
    placeView(*child->view());
    parent.view()->addSubview(child->view());
    child->didMoveToParentViewController(&parent);
}

// The screens other parts open through ScreenDestinations: the export popups of the settings and
// the reports, and the Accounts screen of the dashboard and the account cards.
void installDestinations(const std::shared_ptr<RootViewCtrl>& root)
{
    std::weak_ptr<AppFrame> frame = root;
    ScreenDestinations::setPopupOpener(ScreenDestinations::Popup::EmailTransactions,
        [frame](ui::Window& window, const ui::Rect& from, std::shared_ptr<ui::Image> icon, const std::string& title,
            ui::View*) {
            auto popup = EmailTransactionView::create(window.bounds(), from, frame);
            popup->setClipsToBounds(true);
            window.presentOverlay(popup);
            popup->setTableCellImage(std::move(icon), title);
        });
    ScreenDestinations::setPopupOpener(ScreenDestinations::Popup::UploadSpreadsheet,
        [frame](ui::Window& window, const ui::Rect&, std::shared_ptr<ui::Image>, const std::string&, ui::View* host) {
            if (!host) {
                auto* top = AppCentral::instance().currentTopViewController();
                host = top ? top->view().get() : static_cast<ui::View*>(&window);
            }
            // The card covers its host (a tablet's detail pane), not the whole window from the
            // pane's corner.
            auto popup = UploadToDriveView::create({ { 0, 0 }, host->bounds().size }, frame);
            ui::presentOverlay(*host, popup);
        });
    ScreenDestinations::setMaker(ScreenDestinations::Screen::CloudSync, [frame] {
        auto screen = std::make_shared<SyncViewController>();
        screen->setRootViewCtrl_(frame.lock());
        return screen;
    });
    ScreenDestinations::setMaker(ScreenDestinations::Screen::Accounts, [frame] {
        auto screen = std::make_shared<AccountSummaryViewController>();
        screen->setRootViewCtrl_(frame);
        return screen;
    });
}

} // namespace

RootViewCtrl::RootViewCtrl()
    : eventKit_(VlxEventKit::sharedManager())
{
}

RootViewCtrl::~RootViewCtrl() = default;

void RootViewCtrl::viewDidLoad()
{
    // 1. No edges run under bars. 2. Theme changes recolour the navigation.
    setEdgesForExtendedLayout(ui::RectEdge::None);
    themeObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kThemeChangedNotificationName), [this](const base::Notification&) { didThemeSelected(); });

    // 3. The default account and its formatter; the pickers the entry forms open.
    processDefaultAccount();
    EntryPickers::setInstance(std::make_shared<ShellEntryPickers>());
    editorOpener_
        = std::make_shared<TransactionEditorOpener>(std::static_pointer_cast<RootViewCtrl>(sharedController()));

    // 4. The tablet's split view.
    auto self = std::static_pointer_cast<RootViewCtrl>(sharedController());
    if (AppCentral::instance().isSplitView()) {
        splitViewCtrl_ = std::make_shared<VlxSplitViewController>();
        splitViewCtrl_->setRootViewCtrl_(self);
        addChild(*this, splitViewCtrl_, [this](ui::View& child) {
            child.setFrame(view()->bounds());
            child.setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        });
    }

    // 5. The user-details row, made (unsaved) when there is none; the launch has made and saved it
    // already (UserDetailsControl::settleUserDetails()).
    if (managedObjectContext_) {
        auto details = UserDetailsControl().getUserDetailsForContext(managedObjectContext_);
        if (!details)
            details = managedObjectContext_->insertNewObject("UserDetails");
        if (details)
            gDocUsername_ = details->text("GDocUsername");
    }

    // 6. Sync sounds. 7. The 2-second sync. 8. The interface sounds.
    syncObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        "iCloudSyncNotification", [this](const base::Notification&) { iCloudSyncFinished(); });
    std::weak_ptr<RootViewCtrl> weakSelf = self;
    AppTimer::sharedInstance().setDataSync([weakSelf] {
        if (auto root = weakSelf.lock())
            root->dataSync();
    });
    AppTimer::sharedInstance().startSyncTimer();
    audioPlayer_ = std::make_shared<AudioPlayer>();

    // 9. The Utilities menu's Recurring Transactions.
    ScreenDestinations::setMaker(ScreenDestinations::Screen::RecurringTransactions, [weakSelf] {
        auto menu = std::make_shared<RecurringTransListViewCtrl>();
        menu->setRootViewCtrl_(std::weak_ptr<AppFrame>(weakSelf.lock()));
        return menu;
    });

    // 10. The screens that settings rows open from other subsystems.
    installDestinations(self);
}

void RootViewCtrl::viewWillAppear(bool animated)
{
    (void)animated;
    homeRootCtrl_ = std::make_shared<HomeRootController>();
    homeRootCtrl_->setRootViewCtrl_(std::static_pointer_cast<RootViewCtrl>(sharedController()));
    AppThemeConfig::instance().statusbarColor();
}

void RootViewCtrl::viewDidAppear(bool animated)
{
    (void)animated;
    if (!AppCentral::instance().isSplitView())
        tabBarCreation();
    auto& shortcuts = PurseAppShortcuts::instance();
    if (shortcutItem_ && shortcuts.appLaunchedWithShortcut()) {
        auto item = *shortcutItem_;
        shortcutItem_.reset();
        shortcuts.handleShortCut(item, std::static_pointer_cast<RootViewCtrl>(sharedController()));
    }
}

void RootViewCtrl::viewWillDisappear(bool animated)
{
    (void)animated;
    (void)resignFirstResponder();
}

void RootViewCtrl::tabBarCreation()
{
    if (vxTabBarCtrl_)
        return;
    auto self = std::static_pointer_cast<RootViewCtrl>(sharedController());
    vxTabBarCtrl_ = std::make_shared<VXTabBarController>(self);
    tabBarController_ = vxTabBarCtrl_->setTabBarCreation();
    tabBarController_->setDelegate(std::weak_ptr<ui::TabBarControllerDelegate>(self));
    addChild(*this, tabBarController_, [this](ui::View& child) {
        child.setFrame(view()->bounds());
        child.setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    });
    // The root has appeared already, so the tab bar controller (and through it the selected tab)
    // appears now; without this no tab's screen ever heard that it came into view.
    if (isAppearingOrVisible()) {
        tabBarController_->beginAppearanceTransition(true, false);
        tabBarController_->endAppearanceTransition();
    }
    auto frame = tabBarController_->tabBar().frame();
    base::trace("Tabbar frame {{" + std::to_string(frame.origin.x) + ", " + std::to_string(frame.origin.y) + "}, {"
        + std::to_string(frame.size.width) + ", " + std::to_string(frame.size.height) + "}}");
    if (auto* window = view()->window())
        window->makeKeyAndVisible();
    base::trace("Tab shown: " + tabBarController_->viewControllers().front()->tabBarItem().title());
}

void RootViewCtrl::tabBarControllerDidSelectViewController(ui::TabBarController&, ui::ViewController& viewController)
{
    base::trace("Tab shown: " + viewController.tabBarItem().title());
}

bool RootViewCtrl::tabBarControllerShouldSelectViewController(ui::TabBarController&, ui::ViewController& viewController)
{
    if (!dynamic_cast<IncExpTransactionViewController*>(&viewController))
        return true;
    services::Analytics::logEvent("TabBar_Add_Transaction");
    addTransaction();
    return false;
}

void RootViewCtrl::addTransaction()
{
    HapticManager::sharedManager().provideHapticFeedback();
    if (AppSettingManager::soundStatus())
        audioPlayer_->playClickAudio();
    auto screen = std::make_shared<IncExpTransactionViewController>();
    auto self = std::static_pointer_cast<RootViewCtrl>(sharedController());
    screen->setTransactionDelegate(std::weak_ptr<IncomeExpenseViewCtrlDelegate>(self));
    screen->setRootViewCtrl_(self);
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    screen->setModalInPresentation(true);
    presentViewController(screen, true);
}

void RootViewCtrl::didCompleteIncomeExpense()
{
    // The account's recurring catch-up books what has come due, with its commit, off the window's
    // thread (the pass is single-flight and runs on any thread).
    if (auto account = defaultAccount_) {
        base::Dispatch::globalThenMain([account]() -> std::function<void()> {
            (void)RecurringTransactionsControl().updateRecurringTransForAccount(account);
            return {};
        });
    }
}

void RootViewCtrl::forceRefresh()
{
    if (AppCentral::instance().isSplitView()) {
        if (splitViewCtrl_)
            splitViewCtrl_->reloadHome();
    } else if (homeRootCtrl_) {
        homeRootCtrl_->updateView();
    }
    DashboardAccountSettings().setAccountDateDefaults();
}

void RootViewCtrl::refreshAfterRestore()
{
    processDefaultAccount();
    forceRefresh();
}

void RootViewCtrl::processDefaultAccount()
{
    defaultAccount_ = settleDefaultAccount();
    if (defaultAccount_)
        amountFormatter_ = AmountFormatter().getNumberFormatter(defaultAccount_);
}

std::shared_ptr<AccountRecord> RootViewCtrl::settleDefaultAccount()
{
    AccountManager manager;
    if (auto account = manager.getDefaultAccount())
        return account;
    if (auto accounts = manager.getAccountList(); !accounts.empty())
        return accounts.front();
    auto account = manager.createDefaultHomeAccount();
    if (auto status = manager.saveContext(); !status)
        base::log("The default account could not be saved: " + status.message());
    return account;
}

void RootViewCtrl::updateRecurringTransactionsDidFinished()
{
    if (managedObjectContext_)
        (void)managedObjectContext_->save();
}

void RootViewCtrl::didThemeSelected()
{
    auto theme = AppThemeConfig::instance().getTheme();
    if (auto window = AppCentral::instance().mainWindow())
        window->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    if (vxTabBarCtrl_)
        vxTabBarCtrl_->setColors();
}

void RootViewCtrl::iCloudSyncFinished()
{
    audioPlayer_->playiCloudSyncAudio();
    forceRefresh();
}

bool RootViewCtrl::dataSync()
{
    bool idle = false;
    if (!syncRunning_->compare_exchange_strong(idle, true))
        return false;
    auto running = syncRunning_;
    auto work = syncWorkForTesting_;
    base::Dispatch::global().async([running, work] {
        if (work) {
            work();
        } else {
            // What other programs wrote since the last pass is folded into the balances first,
            // here, off the window's thread.
            if (auto status = AccountManager().bringAccountBalancesUpToDate(); !status)
                base::log("The account balances could not be brought up to date: " + status.message());
            (void)AutoTransactionController().updateRecurringTrans();
        }
        running->store(false);
    });
    return true;
}

void RootViewCtrl::openAddScreen(const char* spendingType)
{
    // The add screen starts with the last used spending type: the quick action names the form.
    AppSettingManager::setLastUsedSpendingType(spendingType);
    if (homeRootCtrl_)
        homeRootCtrl_->setRootViewCtrl_(std::static_pointer_cast<RootViewCtrl>(sharedController()));
    addTransaction();
}

void RootViewCtrl::openExpense()
{
    openAddScreen("Expense");
}
void RootViewCtrl::openIncome()
{
    openAddScreen("Income");
}

void RootViewCtrl::openHistorySearch()
{
    if (AppCentral::instance().isSplitView()) {
        if (splitViewCtrl_ && splitViewCtrl_->leftView())
            splitViewCtrl_->leftView()->selectMenuRow(kHistoryMenuRow);
        return;
    }
    if (tabBarController_)
        tabBarController_->setSelectedIndex(kHistoryTab);
}

void RootViewCtrl::searchHistory()
{
    if (!AppCentral::instance().isSplitView() && tabBarController_) {
        tabBarController_->setSelectedIndex(kHistoryTab);
        const auto& tabs = tabBarController_->viewControllers();
        if (auto history = kHistoryTab < int(tabs.size())
                ? std::dynamic_pointer_cast<HistoryViewController>(tabs[std::size_t(kHistoryTab)])
                : nullptr)
            history->focusSearchField();
        return;
    }
    // The pane shows History (already there, or sliding in) and its search takes the keys.
    openHistorySearch();
    if (auto history = splitViewCtrl_ ? splitViewCtrl_->historyViewCtrl() : nullptr)
        history->focusSearchField();
}

void RootViewCtrl::openReports()
{
    if (AppCentral::instance().isSplitView()) {
        if (splitViewCtrl_ && splitViewCtrl_->leftView())
            splitViewCtrl_->leftView()->selectMenuRow(kReportsMenuRow);
        return;
    }
    if (tabBarController_)
        tabBarController_->setSelectedIndex(kReportsTab);
}

void RootViewCtrl::deleteUnusedIncomeExpense()
{
    bool idle = false;
    if (!deleteUnusedRunning_->compare_exchange_strong(idle, true))
        return;
    std::thread([running = deleteUnusedRunning_] {
        if (auto status = AutoTransactionController().deleteRecurringIncomeExpenseAfterCurrentFinancialYear(); !status)
            base::log("Generated transactions beyond the financial year could not be removed: " + status.message());
        running->store(false);
    }).detach();
}

void RootViewCtrl::deleteIncomeExpenseForRestore()
{
    if (auto status = AutoTransactionController().deleteRecurringIncomeExpenseForRestoreAfterCurrentDate(); !status)
        base::log("Generated transactions after now could not be removed: " + status.message());
}
