#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <typeinfo>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/data/testing/FlushRecorder.h"
#include "platform/data/testing/HeldCommits.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontWarmUp.h"
#include "platform/host/Driver.h"
#include "platform/host/LaunchRequest.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "accounts/AccountReordering.h"
#include "accounts/screens/AccountSummaryViewController.h"
#include "accounts/screens/AccountTransferView.h"
#include "backup/RestoreBackedUpData.h"
#include "backup/screens/EmailTransactionView.h"
#include "backup/screens/LoginController.h"
#include "backup/screens/ReportContainerView.h"
#include "backup/screens/RestoreBackupProcess.h"
#include "entry/screens/forms/EditIncomeExpenseView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "history/RecentTransactionControl.h"
#include "history/screens/AccountsScrollView.h"
#include "history/screens/DashboardHomeViewCtrl.h"
#include "history/screens/DashboardTableView.h"
#include "history/screens/HistoryViewController.h"
#include "history/screens/RecentViewController.h"
#include "interface/AppCentral.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/AudioPlayer.h"
#include "interface/HapticManager.h"
#include "interface/MessageAlert.h"
#include "interface/PurseAppShortcuts.h"
#include "interface/SyncIndicatorView.h"
#include "interface/TextContrast.h"
#include "interface/accounts/AccountSelectionView.h"
#include "recurring/AppTimer.h"
#include "reports/screens/PieChartViewCtrl.h"
#include "reports/screens/ReportViewCtrl.h"
#include "reports/screens/TopExpenseCategoriesView.h"
#include "settings/SettingNames.h"
#include "shell/LeftViewController.h"
#include "shell/PurseAppDelegate.h"
#include "shell/PurseAppStoreStack.h"
#include "shell/RightViewController.h"
#include "shell/RootViewCtrl.h"
#include "shell/TodayExpenseClient.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/AccountReorderTable.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/PurseAppModel.h"
#include "store/RepeatType.h"
#include "store/StoreContext.h"

namespace {

// Runs the app's delegate headless on a device, as the desktop runner does, and counts the quit
// requests it makes.
class StartUpTest : public ShellLaunchTest {
protected:
    void willLaunch(PurseAppDelegate& launched) override
    {
        launched.setQuitHandler([this] { ++quitRequests; });
    }

    ui::TabBarController& tabs()
    {
        EXPECT_TRUE(root().tabBarController());
        return *root().tabBarController();
    }

    int quitRequests = 0;
};

template <typename Control> std::pair<std::size_t, std::size_t> categoryCounts()
{
    auto groups = Control().getAll();
    std::size_t rows = 0;
    if (groups) {
        for (const auto& group : *groups)
            rows += group.subCategories_.size();
    }
    return { rows, groups ? groups->size() : 0 };
}

TEST_F(StartUpTest, AFreshInstallLaunchesInOrderSeedsAndShowsTheHomeTab)
{
    base::Defaults::standard().setInteger(2, "PieChartDefaultsSelectedTab");
    base::Defaults::standard().setObject(base::Value("May 2025"), "PieChartDefaultsDateString");
    launch("iPhone 6");
    waitForBackgroundWork();

    ASSERT_TRUE(std::filesystem::exists(base::Paths::documents() / "PurseApp.sqlite"));
    EXPECT_EQ(AppCentral::instance().getContext(), StoreContext::get());
    EXPECT_EQ(AppCentral::instance().getRootViewCtrl(), delegate->rootViewCtrl());
    EXPECT_EQ(delegate->window()->sharedRootViewController(), delegate->rootViewCtrl());
    EXPECT_EQ(
        delegate->window()->backgroundColor(), AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_);
    // The sync banner waits just above the window's top edge, in front of everything.
    ASSERT_TRUE(delegate->syncLoaderView());
    EXPECT_EQ(delegate->syncLoaderView()->frame(), (ui::Rect { { 0, -44 }, { 375, 44 } }));
    EXPECT_EQ(delegate->window()->subviews().back(), delegate->syncLoaderView());

    // The default account, with its order row and its formatter.
    auto accounts = AccountManager().getAccountList();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0]->text("name"), "Home");
    EXPECT_EQ(accounts[0]->text("currencyCode"), "USD");
    EXPECT_EQ(accounts[0]->integer("isDefault"), 1);
    EXPECT_EQ(root().defaultAccount(), accounts[0]);
    EXPECT_EQ(root().amountFormatter()->stringFromNumber(base::Decimal::fromString("5").value()), "$5.00");
    EXPECT_TRUE(AccountReorderTable().isExist(accounts[0]->text("accountId")));

    // Seeding, the version keys and the install date of a fresh install.
    EXPECT_EQ(categoryCounts<ExpenseCategoryControl>(), std::make_pair(std::size_t(75), std::size_t(16)));
    EXPECT_EQ(categoryCounts<IncomeCategoryControl>(), std::make_pair(std::size_t(8), std::size_t(3)));
    EXPECT_EQ(AppSettingManager::getCurrentAppVersion(), base::Bundle::shortVersion());
    EXPECT_EQ(AppSettingManager::getPreviousAppVersion(), base::Bundle::shortVersion());
    EXPECT_EQ(AppSettingManager::appInstallDate(), base::Clock::now());

    // The pie chart's saved state was cleared; the registry knows the window's size.
    EXPECT_EQ(base::Defaults::standard().integerForKey("PieChartDefaultsSelectedTab"), 0);
    EXPECT_FALSE(base::Defaults::standard().objectForKey("PieChartDefaultsDateString"));
    EXPECT_EQ(AppCentral::instance().appScreenWidth(), 375);
    EXPECT_EQ(AppCentral::instance().appScreenHeight(), 667);

    // The four quick actions.
    std::string types;
    for (const auto& item : ui::Application::sharedApplication().shortcutItems())
        types += item.type + ":" + item.localizedTitle + " ";
    EXPECT_EQ(types, "expenseType:New Expense incomeType:New Income searchType:Search reportType:Reports ");

    // Five tabs, Home selected; the History tab switches.
    std::string titles;
    for (const auto& tab : tabs().viewControllers())
        titles += tab->tabBarItem().title() + "|";
    EXPECT_EQ(titles, "Home|History||Reports|Settings|");
    EXPECT_EQ(tabs().selectedIndex(), 0u);
    ASSERT_TRUE(driver->snapshot("shell-home-iphone6.png"));
    ASSERT_TRUE(driver->tap("History"));
    EXPECT_EQ(tabs().selectedIndex(), 1u);
}

TEST_F(StartUpTest, TheAddTabOpensTheAddScreenFullScreenWithoutChangingTheTab)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    int haptics = HapticManager::sharedManager().feedbackCount();
    int sounds = root().audioPlayer()->playCount();

    // The Add tab is the middle one of five, at the bottom of the window.
    auto bounds = ui::Screen::main().bounds();
    driver->tapAt({ bounds.size.width / 2, bounds.size.height - 20 });
    EXPECT_EQ(tabs().selectedIndex(), 0u);
    auto* presented = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
    EXPECT_TRUE(presented->isModalInPresentation());
    EXPECT_EQ(presented->spendingType(), "Expense");
    EXPECT_EQ(HapticManager::sharedManager().feedbackCount(), haptics + 1);
    EXPECT_EQ(root().audioPlayer()->playCount(), sounds + 1);
    EXPECT_EQ(root().audioPlayer()->lastSound().filename(), "click.wav");
    ASSERT_TRUE(driver->tapId("IncExpTransactionCancel"));
    EXPECT_FALSE(root().presentedViewController());

    // With sounds off the tap is still felt but not heard.
    AppSettingManager::setSoundStatus(false);
    driver->tapAt({ bounds.size.width / 2, bounds.size.height - 20 });
    EXPECT_EQ(HapticManager::sharedManager().feedbackCount(), haptics + 2);
    EXPECT_EQ(root().audioPlayer()->playCount(), sounds + 1);
}

TEST_F(StartUpTest, ARestartRunsNoVersionWorkAndResigningActiveWritesTheWidgetData)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto installed = AppSettingManager::appInstallDate();
    shutDown();

    // A default the user deleted stays deleted: no seeding on a restart of the same version.
    base::Clock::advance(86400);
    launch("iPhone 6");
    waitForBackgroundWork();
    EXPECT_EQ(AppSettingManager::appInstallDate(), installed);
    SubCategoryData pizza;
    pizza.name_ = "Pizza";
    ExpenseCategoryControl().remove(pizza);
    ASSERT_TRUE(StoreContext::get()->save());
    shutDown();
    launch("iPhone 6");
    waitForBackgroundWork();
    EXPECT_EQ(categoryCounts<ExpenseCategoryControl>().first, 74u);
    EXPECT_EQ(AccountManager().getAccountList().size(), 1u);

    ASSERT_TRUE(AccountManager().addAccountWithName("Bank", base::Clock::now(), "EUR", 0));
    ui::Application::sharedApplication().windowDidLoseFocus();
    auto days = TodayExpenseClient::readPersistedDays();
    ASSERT_EQ(days.size(), 10u);
    for (const auto& [day, records] : days) {
        ASSERT_EQ(records.size(), 2u) << day;
        EXPECT_EQ(records[0].ad_.name_, "Bank");
        EXPECT_EQ(records[1].ad_.name_, "Home");
    }
}

// What the start writes is saved before the first screen can touch the store, and nothing of it
// holds the store's write lock once the start is over: another program takes the lock at once,
// with no busy wait, and the user-details row the root controller reads is in the file. Both on a
// fresh install and on a start that finds the row missing (no seeding runs then, whose saves
// could commit what the start left).
TEST_F(StartUpTest, TheStartLeavesTheStoreFreeForOtherProgramsWithItsRowsSaved)
{
    const auto path = base::Paths::documents() / "PurseApp.sqlite";
    struct Other {
        sqlite3* db = nullptr;
        ~Other() { sqlite3_close(db); }
        int run(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
        std::int64_t count(const char* table)
        {
            sqlite3_stmt* statement = nullptr;
            std::int64_t rows = -1;
            const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW)
                rows = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
            return rows;
        }
    };
    struct Start {
        const char* name;
        std::function<void(Other&)> before; // on the store as the last start left it
    };
    const Start starts[] = {
        { "a fresh install", [](Other&) {} },
        { "a start with the user-details row removed",
            [](Other& other) { ASSERT_EQ(other.run("DELETE FROM UserDetails"), SQLITE_OK); } },
    };
    for (const auto& start : starts) {
        if (std::filesystem::exists(path)) {
            Other other;
            ASSERT_EQ(sqlite3_open(path.c_str(), &other.db), SQLITE_OK) << start.name;
            start.before(other);
        }
        launch("iPhone 6");
        waitForBackgroundWork();
        ASSERT_TRUE(delegate->rootViewCtrl()) << start.name;
        EXPECT_FALSE(StoreContext::get()->hasChanges()) << start.name;
        Other other;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other.db), SQLITE_OK) << start.name;
        EXPECT_EQ(other.run("BEGIN IMMEDIATE"), SQLITE_OK)
            << start.name << ": the app holds the write lock: " << sqlite3_errmsg(other.db);
        EXPECT_EQ(other.count("UserDetails"), 1) << start.name;
        EXPECT_EQ(other.count("Account"), 1) << start.name;
        (void)other.run("ROLLBACK");
        shutDown();
    }
}

TEST_F(StartUpTest, QuickActionsOpenTheFormOrTabTheyName)
{
    // A launch from "New Income" opens the income form once, when the root view appears.
    AppSettingManager::setLastUsedSpendingType("Expense");
    ui::LaunchOptions options;
    options.shortcutItem = PurseAppShortcuts::shortcutItems()[1];
    int haptics = HapticManager::sharedManager().feedbackCount();
    launch("iPhone 6", options);
    // Handled by the root controller alone: the add screen opened once, not also by the runner.
    EXPECT_EQ(HapticManager::sharedManager().feedbackCount(), haptics + 1);
    auto* presented = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->spendingType(), "Income");
    EXPECT_EQ(presented->title(), "New Income");
    EXPECT_FALSE(root().shortcutItem());
    ASSERT_TRUE(driver->tapId("IncExpTransactionCancel"));

    // While running: "New Expense" the expense form, "Search" the History tab, "Reports" its tab,
    // an unknown type nothing.
    struct Case {
        const char* type;
        bool handled;
        std::optional<std::size_t> tab;
        const char* form;
    };
    const Case cases[] = {
        { "expenseType", true, 0, "Expense" },
        { "searchType", true, 1, nullptr },
        { "reportType", true, 3, nullptr },
        { "unknownType", false, 3, nullptr },
    };
    for (const auto& c : cases) {
        std::optional<bool> handled;
        ui::Application::sharedApplication().performShortcutItem(
            ui::ShortcutItem { c.type, "", "", "" }, [&handled](bool result) { handled = result; });
        driver->pumpUntilIdle();
        EXPECT_EQ(handled, c.handled) << c.type;
        EXPECT_EQ(tabs().selectedIndex(), c.tab) << c.type;
        auto* form = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
        EXPECT_EQ(form ? form->spendingType() : "no form", c.form ? c.form : "no form") << c.type;
        if (form) {
            ASSERT_TRUE(driver->tapId("IncExpTransactionCancel"));
        }
    }
    EXPECT_TRUE(PurseAppShortcuts::instance().appLaunchedWithShortcut());
    EXPECT_EQ(PurseAppShortcuts::instance().getAppShortcutType(), "unknownType");
}

TEST_F(StartUpTest, TheTabletShowsTheSplitViewWithTheSideMenu)
{
    launch("iPad");
    waitForBackgroundWork();
    EXPECT_TRUE(AppCentral::instance().isSplitView());
    EXPECT_EQ(AppCentral::instance().appScreenWidth(), 512);
    EXPECT_EQ(AppCentral::instance().appScreenHeight(), 0);
    ASSERT_TRUE(root().splitViewCtrl());
    EXPECT_FALSE(root().tabBarController());
    ASSERT_TRUE(driver->find("Accounts"));
    ASSERT_TRUE(driver->find("Recent"));
    ASSERT_TRUE(driver->snapshot("shell-split-ipad.png"));

    auto& split = *root().splitViewCtrl();
    ASSERT_TRUE(driver->tap("History"));
    auto* history = split.rightView()->currentScreen();
    EXPECT_EQ(history, static_cast<ui::ViewController*>(split.historyViewCtrl().get()));
    ASSERT_TRUE(driver->tap("Reports"));
    ASSERT_TRUE(driver->tap("History"));
    EXPECT_EQ(split.rightView()->currentScreen(), history); // the same screen again
    EXPECT_EQ(split.leftView()->selectedMenuIndex(), 1);

    delegate->orientationChanged(3);
    EXPECT_EQ(AppCentral::instance().appScreenWidth(), 768);
    EXPECT_EQ(AppCentral::instance().appScreenHeight(), 768);
    delegate->orientationChanged(5); // face up changes nothing
    EXPECT_EQ(AppCentral::instance().appScreenWidth(), 768);
}

// The side menu's Accounts row shows the dashboard, whose bar buttons lead to the Accounts screen
// and the switcher.
TEST_F(StartUpTest, TheTabletsAccountsRowShowsTheDashboardWithTheAccountsAndTheSwitcher)
{
    launch("iPad");
    waitForBackgroundWork();
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
    ASSERT_TRUE(bank);
    ASSERT_TRUE(AccountReordering().appendAccount(bank->text("accountId"), "Bank").isOk());
    auto& split = *root().splitViewCtrl();
    split.leftView()->selectMenuRow(0);
    driver->pumpUntilIdle();
    auto* home = dynamic_cast<ui::NavigationController*>(split.rightView()->currentScreen());
    ASSERT_TRUE(home);
    auto* dashboard = dynamic_cast<DashboardHomeViewCtrl*>(home->topViewController());
    ASSERT_TRUE(dashboard);
    // A screen chosen from the menu hears that it appears: the dashboard lays out its cards.
    driver->advance(1);
    EXPECT_EQ(dashboard->accScrollVIew()->accountViewList().size(), 2u);
    EXPECT_TRUE(dashboard->accScrollVIew()->card(0));
    ASSERT_TRUE(driver->tapId("dashboard.accounts"));
    driver->advance(1);
    EXPECT_TRUE(dynamic_cast<AccountSummaryViewController*>(home->topViewController()));
    home->popViewControllerAnimated(false);
    driver->pumpUntilIdle();
    ASSERT_TRUE(driver->tapId("dashboard.switcher"));
    auto findIn = [](ui::View& window, auto* type) -> std::shared_ptr<ui::View> {
        using Wanted = std::remove_pointer_t<decltype(type)>;
        for (const auto& view : window.subviews())
            if (std::dynamic_pointer_cast<Wanted>(view))
                return view;
        return nullptr;
    };
    ASSERT_TRUE(delegate->window());
    auto switcher = findIn(*delegate->window(), static_cast<AccountSelectionView*>(nullptr));
    ASSERT_TRUE(switcher) << "the dots open the account switcher";
    switcher->removeFromSuperview();

    // The Utilities screen fills its rows when it appears, so its transfer row can be used here too.
    split.leftView()->selectMenuRow(5);
    driver->advance(1);
    auto tapped = driver->tap("Account Transfer");
    ASSERT_TRUE(tapped.isOk()) << tapped.message();
    driver->advance(1);
    EXPECT_TRUE(findIn(*delegate->window(), static_cast<AccountTransferView*>(nullptr)));
}

// A row of the side menu's recent list opens the transaction editor.
TEST_F(StartUpTest, TheTabletsRecentRowsOpenTheEditor)
{
    launch("iPad");
    waitForBackgroundWork();
    auto account = AccountManager().getDefaultAccount();
    ASSERT_TRUE(account);
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal::fromString("12.5").value(), "Food", base::Clock::now(), "None", "", nullptr, account));
    ASSERT_TRUE(StoreContext::get()->save().isOk());
    RecentTransactionControl().refreshRecentQueueForAccount(account);
    auto& split = *root().splitViewCtrl();
    split.leftView()->selectMenuRow(7);
    driver->advance(1);
    auto* recent = dynamic_cast<RecentViewController*>(split.recentNavCtrl()->topViewController());
    ASSERT_TRUE(recent);
    ASSERT_EQ(recent->listContent().size(), 1u);
    ASSERT_TRUE(driver->tapView(recent->recentTableView()->cellForRowAtIndexPath({ 0, 0 })));
    driver->advance(1);
    bool shown = false;
    for (const auto& view : delegate->window()->subviews())
        shown = shown || std::dynamic_pointer_cast<EditIncomeExpenseView>(view);
    EXPECT_TRUE(shown) << "the editor lies over the window";
}

// A row of the dashboard's top tables opens the whole list in the reports' popup.
TEST_F(StartUpTest, TheDashboardsTopRowsOpenTheWholeList)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto account = AccountManager().getDefaultAccount();
    ASSERT_TRUE(account);
    // A minute ago: the top lists of a running period end at now.
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(base::Decimal::fromString("12.5").value(), "Food",
        base::Clock::now().dateByAddingTimeInterval(-60), "None", "", nullptr, account));
    ASSERT_TRUE(StoreContext::get()->save().isOk());
    auto* home = dynamic_cast<ui::NavigationController*>(tabs().viewControllers().front().get());
    ASSERT_TRUE(home);
    auto* dashboard = dynamic_cast<DashboardHomeViewCtrl*>(home->topViewController());
    ASSERT_TRUE(dashboard);
    dashboard->loadDashboardView();
    driver->advance(1);
    // The round add button sits above the tab bar, not under it.
    const auto add = dashboard->addButtonView()->convertRect(dashboard->addButtonView()->bounds(), nullptr);
    const auto bar = tabs().tabBar().convertRect(tabs().tabBar().bounds(), nullptr);
    EXPECT_LE(add.origin.y + add.size.height, bar.origin.y);
    auto cell = dashboard->accountTableView()->topExpCategoryTableView()->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(cell) << "the expense is among the top categories";
    ASSERT_TRUE(driver->tapView(cell));
    driver->advance(1);
    bool shown = false;
    for (const auto& view : AppCentral::instance().currentTopViewController()->view()->subviews())
        shown = shown || std::dynamic_pointer_cast<TopExpenseCategoriesView>(view);
    EXPECT_TRUE(shown);
}

TEST_F(StartUpTest, TheUtilitiesTransferRowOpensTheTransferPopup)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    ASSERT_TRUE(AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0));
    ASSERT_TRUE(driver->tap("Settings"));
    driver->advance(1);
    ASSERT_TRUE(driver->tap("Utilities"));
    driver->advance(1);
    auto tapped = driver->tap("Account Transfer");
    ASSERT_TRUE(tapped.isOk()) << tapped.message();
    driver->advance(1);
    bool shown = false;
    for (const auto& view : delegate->window()->subviews())
        shown = shown || std::dynamic_pointer_cast<AccountTransferView>(view);
    EXPECT_TRUE(shown) << "the transfer popup lies over the window";
}

TEST_F(StartUpTest, AStoreThatCannotBeOpenedIsReportedAndLeftUntouched)
{
    auto path = base::Paths::documents() / "PurseApp.sqlite";
    const std::string garbage = "this is not a database, but it is the user's file";
    {
        std::ofstream file(path, std::ios::binary);
        file << garbage;
    }
    launch("iPhone 6");
    EXPECT_TRUE(delegate->hasFatalStoreError());
    EXPECT_FALSE(delegate->rootViewCtrl());
    // Once it said only that the data could not be opened; it names the file and what to do.
    EXPECT_TRUE(driver->find("Your data could not be opened: the data file is damaged. It was left as it is.\n\n"
                             "The data file is "
        + path.string()
        + ". To start Tallibo again, move that file aside (rename it or put it in another folder); Tallibo then "
          "starts with no data, and you can restore a backup."))
        << driver->dumpTree();
    ASSERT_TRUE(driver->find("Ok"));
    EXPECT_EQ(quitRequests, 0);
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_EQ(quitRequests, 1);

    // Resigning active and quitting write nothing; the file is as it was.
    ui::Application::sharedApplication().windowDidLoseFocus();
    ui::Application::sharedApplication().terminate();
    std::ifstream file(path, std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, garbage);
    EXPECT_FALSE(std::filesystem::exists(base::Paths::shared() / "group.com.vorlix.tallibo.json"));
}

TEST_F(StartUpTest, TheDataSyncNeverOverlapsItself)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    int runs = 0;
    root().setSyncWorkForTesting([&] {
        std::unique_lock lock(mutex);
        ++runs;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    EXPECT_TRUE(root().dataSync());
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return runs == 1; });
    }
    // Ticks while the pass runs are skipped.
    EXPECT_FALSE(root().dataSync());
    EXPECT_FALSE(root().dataSync());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    while (root().isDataSyncRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(root().dataSync());
    while (root().isDataSyncRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(runs, 2);
    root().setSyncWorkForTesting({});
}

} // namespace

namespace {

TEST_F(StartUpTest, OnlyABackupFileAsksToRestore)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    const std::pair<const char*, bool> cases[] = {
        { "file:///home/me/Documents/Inbox/TalliboBackup%202026.tbk", true },
        { "file:///home/me/backup.TBK", true },
        { "file:///home/me/backup.tbk.zip", false },
        { "file:///home/me/tbk", false },
        { "tallibo://", false },
    };
    for (const auto& [url, asks] : cases) {
        EXPECT_FALSE(ui::Application::sharedApplication().openURL(url)) << url;
        driver->pumpUntilIdle();
        auto question = driver->find(
            "Are you sure, you want to Restore Backup data ? Restoring data will add more accounts from the backup");
        EXPECT_EQ(bool(question), asks) << url;
        if (question) {
            ASSERT_TRUE(driver->tap("No"));
        }
    }
}

TEST_F(StartUpTest, TheInboxCopyGoesOnceTheRestoreQuestionIsAnswered)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto backup = base::Paths::home() / "May.tbk";
    std::ofstream(backup) << "archive";
    for (const char* answer : { "No", "Yes" }) {
        auto url = host::importIntoInbox(backup);
        ASSERT_TRUE(url);
        auto copy = host::pathFromFileURL(*url);
        ASSERT_TRUE(copy && std::filesystem::exists(*copy));
        EXPECT_FALSE(ui::Application::sharedApplication().openURL(*url));
        driver->pumpUntilIdle();
        EXPECT_TRUE(std::filesystem::exists(*copy)) << "kept while the question is open";
        ASSERT_TRUE(driver->tap(answer));
        driver->pumpUntilIdle();
        waitForRestore();
        EXPECT_FALSE(std::filesystem::exists(*copy)) << answer;
        if (std::string(answer) == "Yes") {
            // Not a backup: the restore says so.
            ASSERT_TRUE(driver->find("Restore not successful: this file is not a Tallibo backup (it is not a zip "
                                     "archive). Your data was not changed."));
            ASSERT_TRUE(driver->tap("Ok"));
        }
    }
    EXPECT_TRUE(std::filesystem::exists(backup)) << "the user's own file stays";
}

TEST_F(StartUpTest, TheDashboardsTopListsOpenTheTopCategoriesPopupAndTheReportsTabTheMenu)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto home = AccountManager().getDefaultAccount();
    ASSERT_TRUE(home);
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(base::Decimal(42), "Fuel",
        base::Date(base::Clock::now().timeIntervalSince1970() - 3600), "None", "", nullptr, home));
    ASSERT_TRUE(StoreContext::get()->save());
    // Back to Home from another tab: the dashboard reads the store again.
    tabs().setSelectedIndex(1);
    driver->pumpUntilIdle();
    tabs().setSelectedIndex(0);
    driver->pumpUntilIdle();
    auto* nav = dynamic_cast<ui::NavigationController*>(tabs().selectedViewController());
    ASSERT_TRUE(nav);
    auto* dashboard = dynamic_cast<DashboardHomeViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(dashboard);
    auto& categories = *dashboard->accountTableView()->topExpCategoryTableView();
    ASSERT_EQ(categories.numberOfRowsInSection(0), 1);
    ASSERT_TRUE(driver->tapView(categories.cellForRowAtIndexPath({ 0, 0 })).isOk());
    driver->advance(1);
    auto popup = std::dynamic_pointer_cast<TopExpenseCategoriesView>(driver->findId("topCategories.popup"));
    ASSERT_TRUE(popup) << "the shell's opener shows the reports' popup";
    ASSERT_EQ(popup->topDataArr_().size(), 1u);
    EXPECT_EQ(popup->topDataArr_()[0].categoryName_, "Fuel");
    ASSERT_TRUE(driver->tapId("topCategories.done").isOk());
    driver->advance(1);
    EXPECT_FALSE(driver->findId("topCategories.popup")) << "Done closes it";

    tabs().setSelectedIndex(3);
    driver->pumpUntilIdle();
    auto* reports = dynamic_cast<ui::NavigationController*>(tabs().selectedViewController());
    ASSERT_TRUE(reports);
    auto* menu = dynamic_cast<ReportViewCtrl*>(reports->topViewController());
    ASSERT_TRUE(menu) << "the Reports tab opens on the menu";
    ASSERT_TRUE(driver->tapId("reports.row.0").isOk());
    driver->advance(1);
    auto* category = dynamic_cast<PieChartViewCtrl*>(reports->topViewController());
    ASSERT_TRUE(category);
    EXPECT_EQ(category->dateLabel()->text(), "Today");
}

TEST_F(StartUpTest, TheTabletsReportsRowShowsTheMenuAndItsReportsInTheRightPane)
{
    launch("iPad");
    waitForBackgroundWork();
    auto& split = *root().splitViewCtrl();
    ASSERT_TRUE(driver->tap("Reports"));
    auto* reports = dynamic_cast<ui::NavigationController*>(split.rightView()->currentScreen());
    ASSERT_TRUE(reports);
    ASSERT_TRUE(dynamic_cast<ReportViewCtrl*>(reports->topViewController())) << "the side menu opens the menu";
    ASSERT_TRUE(driver->snapshot("shell-split-ipad-reports.png"));
    ASSERT_TRUE(driver->tapId("reports.row.0").isOk());
    driver->advance(2);
    auto* category = dynamic_cast<PieChartViewCtrl*>(reports->topViewController());
    ASSERT_TRUE(category);
    ASSERT_TRUE(driver->snapshot("shell-split-ipad-category-report.png"));
    ASSERT_TRUE(category->dateLabel()) << "the pushed report appeared";
    EXPECT_EQ(category->dateLabel()->text(), "Today");
    EXPECT_EQ(category->dateLabel()->frame().origin.y, 58) << "the split view's date line";
}

TEST_F(StartUpTest, TheDefaultAccountMovesAndTheRootReadsItAgain)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(bank);
    EXPECT_EQ(root().defaultAccount()->text("name"), "Home");
    // Saved on a worker and answered on the window's thread, where the root reads it again. (The
    // answer is where to look: Home's dashboard, in view, then shows its own card's account as
    // the default again, as it does whenever the store changes under it.)
    std::optional<base::Status> saved;
    AppCentral::instance().setDefaultAccount(bank, [&](const base::Status& status) {
        saved = status;
        EXPECT_EQ(AccountManager().getDefaultAccount(), bank);
        root().processDefaultAccount();
        EXPECT_EQ(root().defaultAccount(), bank);
        EXPECT_EQ(root().amountFormatter()->currencyCode(), "EUR");
    });
    ASSERT_TRUE(driver->pumpUntilIdle());
    ASSERT_TRUE(saved && saved->isOk()) << "the default account was not saved";
    root().processDefaultAccount();

    // An account list without a flagged account falls back to the first by name; the store
    // keeps no flag.
    AccountManager().getDefaultAccount()->setValue("isDefault", std::int64_t(0));
    ASSERT_TRUE(StoreContext::get()->save());
    root().processDefaultAccount();
    EXPECT_EQ(root().defaultAccount(), bank);
    EXPECT_FALSE(AccountManager().getDefaultAccount());
}

} // namespace

namespace {

// The tab bar's titles are small type: in every theme, selected or not, the strongest pixel of each
// title as drawn must read at the contrast small type asks (its anti-aliased strokes come out
// lighter than that where the window draws it at its own scale), after a change of theme too.
TEST_F(StartUpTest, AThemeChangeRecoloursTheTabBarAndTheWindow)
{
    AppThemeConfig::instance().setTheme("Tallibo Light");
    launch("iPhone 6");
    waitForBackgroundWork();
    // Each title's strongest drawn pixel against the commonest colour of its area, from a picture
    // of the screen at twice its size, where a stroke covers whole pixels: "'Home' 5.6:1", one
    // line per title.
    auto titles = [&](const char* themeName) {
        auto& bar = tabs().tabBar();
        auto picture = gfx::Bitmap::withPointSize(ui::Screen::main().bounds().size, 2);
        {
            gfx::Context context(picture);
            ui::Renderer::drawScreen(context);
        }
        std::vector<std::string> lines;
        for (std::size_t index = 0; index < bar.items().size(); ++index) {
            const auto& title = bar.items()[index]->title();
            if (title.empty())
                continue;
            const auto area = bar.convertRect(bar.titleRect(index), nullptr);
            std::map<std::uint32_t, int> counts;
            for (int y = int(area.minY() * 2); y < int(area.maxY() * 2); ++y)
                for (int x = int(area.minX() * 2); x < int(area.maxX() * 2); ++x)
                    ++counts[picture.row(y)[x]];
            const auto behind = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
            const auto colour = [](std::uint32_t pixel) {
                return gfx::Color::fromRGBA8(pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff);
            };
            double strongest = 1;
            for (const auto& [pixel, count] : counts)
                strongest = std::max(strongest, contrastRatio(colour(pixel), colour(behind)));
            char line[96];
            std::snprintf(line, sizeof line, "'%s' %.1f:1", title.c_str(), strongest);
            lines.push_back(line);
            if (strongest < kMinimumThinTextContrast)
                ADD_FAILURE() << line << " on the tab bar of " << themeName
                              << (bar.selectedIndex() == index ? ", selected" : "") << ": small type needs "
                              << kMinimumThinTextContrast << ":1";
        }
        return lines.size();
    };
    EXPECT_EQ(titles("Tallibo Light"), 4u) << "the titles of Home, History, Reports and Settings";
    ASSERT_TRUE(driver->tap("History"));
    driver->pumpUntilIdle();
    titles("Tallibo Light");

    AppThemeConfig::instance().setTheme("Tallibo Dark");
    base::NotificationCenter::defaultCenter().post(std::string(kThemeChangedNotificationName));
    driver->pumpUntilIdle();
    EXPECT_EQ(titles("Tallibo Dark"), 4u);
    ASSERT_TRUE(driver->tap("Home"));
    driver->pumpUntilIdle();
    titles("Tallibo Dark");
    auto theme = AppThemeConfig::instance().getTheme();
    EXPECT_EQ(delegate->window()->backgroundColor(), theme->bg_color_set_.text_bg_color_);
}

// The Add tab's "+" is drawn in the theme's colour, on light and dark themes alike, and follows a
// change of theme.
TEST_F(StartUpTest, TheAddTabsPlusTakesTheThemesColour)
{
    AppThemeConfig::instance().setTheme("Tallibo Light");
    launch("iPhone 6");
    waitForBackgroundWork();
    auto plusPixels = [&](ui::Color colour) {
        auto& bar = tabs().tabBar();
        const ui::Rect area = bar.convertRect(bar.bounds(), nullptr);
        const auto picture = driver->render();
        const double scale = picture.scale();
        // The middle fifth of the bar holds the Add item.
        int matching = 0;
        for (int y = int(area.minY() * scale); y < int(area.maxY() * scale) && y < picture.pixelHeight(); ++y) {
            for (int x = int((area.minX() + area.width() * 2 / 5) * scale);
                 x < int((area.minX() + area.width() * 3 / 5) * scale); ++x) {
                const auto pixel = picture.pixel(x, y);
                if (std::abs(pixel.r - colour.r) < 0.06 && std::abs(pixel.g - colour.g) < 0.06
                    && std::abs(pixel.b - colour.b) < 0.06)
                    ++matching;
            }
        }
        return matching;
    };
    for (const char* name : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(name);
        base::NotificationCenter::defaultCenter().post(std::string(kThemeChangedNotificationName));
        driver->pumpUntilIdle();
        const auto theme = AppThemeConfig::instance().getTheme();
        EXPECT_GT(plusPixels(theme->fg_color_set_.theme_font_color_), 20) << name;
        if (AppThemeConfig::instance().isDarkThemeSelected()) {
            EXPECT_LT(plusPixels(ui::Color::black()), 5) << name << ": no black plus on a dark bar";
            ASSERT_TRUE(driver->snapshot("shell-add-tab-dark.png"));
        }
    }
}

// The messages that tell why something was refused, as they look over the app: the longest
// restore refusal, the sign-in that is not set up and a reset setting, on the phone and the
// tablet, in a light and a dark theme.
TEST_F(StartUpTest, RefusalMessagesAsShown)
{
    const std::pair<const char*, std::string> messages[] = {
        { "restore-refused", RestoreBackupProcess::refusalMessage(RestoreBackedUpData::Refusal::NameLeavesFolder) },
        { "sign-in-not-set-up", LoginController::signInSetupProblem() },
        { "settings-reset",
            "These settings could not be read and were reset to their defaults: "
                + SettingNames::listOf({ "kAppiraterUseCount", "kAnimationStatus", "unknown" })
                + ". Your other settings were kept, and your data is not affected." },
    };
    services::ServiceSettings::set(services::ServiceSettings::Setting::SignInClientId, "");
    for (const char* device : { "iPhone 6", "iPad" }) {
        launch(device);
        waitForBackgroundWork();
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            AppThemeConfig::instance().setTheme(theme);
            base::NotificationCenter::defaultCenter().post(std::string(kThemeChangedNotificationName));
            driver->pumpUntilIdle();
            for (const auto& [name, text] : messages) {
                SCOPED_TRACE(std::string(device) + ", " + theme + ", " + name);
                MessageAlert::show("", text);
                driver->advance(1);
                ASSERT_TRUE(driver->find(text)) << driver->dumpTree();
                const std::string picture = std::string(name) + (std::string(device) == "iPad" ? "-ipad" : "-iphone")
                    + (AppThemeConfig::instance().isDarkThemeSelected() ? "-dark" : "-light") + ".png";
                ASSERT_TRUE(driver->snapshot(picture));
                ASSERT_TRUE(driver->tap("Ok"));
                driver->advance(1);
            }
        }
        shutDown();
    }
    services::ServiceSettings::reset();
}

// A damaged settings file loses its values, which looks like a fresh install: the user is told
// once that settings were reset, and the store's categories are not seeded again (a default the
// user deleted stays deleted).
TEST_F(StartUpTest, DamagedSettingsAreReportedAndDoNotReseedTheCategories)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    EXPECT_FALSE(driver->find("Settings Reset")) << "nothing to tell on a sound start";
    SubCategoryData pizza;
    pizza.name_ = "Pizza";
    ExpenseCategoryControl().remove(pizza);
    ASSERT_TRUE(StoreContext::get()->save());
    const auto expenses = categoryCounts<ExpenseCategoryControl>();
    shutDown();

    {
        std::ofstream damaged(base::Paths::preferences() / "standard.json", std::ios::trunc);
        damaged << "{ this is not a settings file";
    }
    launch("iPhone 6");
    waitForBackgroundWork();
    EXPECT_TRUE(driver->find("Settings Reset"));
    EXPECT_EQ(categoryCounts<ExpenseCategoryControl>(), expenses);
    EXPECT_FALSE(ExpenseCategoryControl().get("Pizza"));
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_FALSE(driver->find("Settings Reset"));
}

// Used to go wrong: a settings file that held one number out of range (1e400), valid JSON
// otherwise, lost every setting written after it (base's DefaultsTest holds what is kept); an
// integer past the 64-bit range (10^29) was taken silently and written back as the smallest
// integer; and the message named the setting by its key ("kAppiraterUseCount"). Each such value is
// reset alone, and the message names the setting as the user knows it.
TEST_F(StartUpTest, ASettingThatCannotBeReadIsResetAloneAndNamed)
{
    struct Case {
        const char* key;
        const char* written; // the value in the settings file
        const char* name; // in the message
    };
    const Case cases[] = {
        { "kAnimationStatus", "1e400", "animations" },
        { "kAppiraterUseCount", "100000000000000000000000000000", "when Tallibo asks you to rate it" },
        { "kAppiraterUseCount", "-100000000000000000000000000000", "when Tallibo asks you to rate it" },
        { "kAppiraterUseCount", "9223372036854775808", "when Tallibo asks you to rate it" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.written);
        // A home of its own for each case: the settings object of a file stays for the process,
        // and tells of what it lost once.
        auto home = base::testing::testHome();
        home += "-setting-" + std::to_string(n++);
        std::filesystem::create_directories(home);
        base::testing::setHome(home);
        const auto file = base::Paths::preferences() / "standard.json";
        auto read = [&] {
            std::ifstream in(file);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        launch("iPhone 6");
        waitForBackgroundWork();
        AppSettingManager::setAnimationStatus(false);
        base::Defaults::standard().setObject(base::Value("kept"), "StartUpTestKey");
        ASSERT_TRUE(base::Defaults::standard().synchronize());
        shutDown();
        // The writer's thread writes the file: it is read once the writes have landed.
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60)));

        auto text = read();
        const auto at = text.find("\"" + std::string(c.key) + "\":");
        ASSERT_NE(at, std::string::npos) << text;
        const auto value = text.find_first_not_of(' ', text.find(':', at) + 1);
        const auto valueEnd = text.find_first_of(",}\n", value);
        text.replace(value, valueEnd - value, c.written);
        std::ofstream(file, std::ios::trunc) << text;

        launch("iPhone 6");
        waitForBackgroundWork();
        EXPECT_TRUE(driver->find("These settings could not be read and were reset to their defaults: "
            + std::string(c.name) + ". Your other settings were kept, and your data is not affected."))
            << driver->dumpTree();
        ASSERT_TRUE(driver->tap("Ok"));
        EXPECT_EQ(base::Defaults::standard().stringForKey("StartUpTestKey"), "kept");
        ASSERT_TRUE(base::Defaults::standard().synchronize());
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60)));
        const auto written = read();
        EXPECT_EQ(written.find(c.written), std::string::npos) << written;
        EXPECT_EQ(written.find("-9223372036854775808"), std::string::npos) << written;
        shutDown();
    }
}

// Used to go wrong: an export killed while it wrote left "Documents/.Tallibo.csv.tmp-<pid>-<n>"
// (megabytes of it) for good. The start clears what writers that no longer run left in the
// home's folders; a temporary another program may still be writing stays.
TEST_F(StartUpTest, LeftoversOfKilledWritesAreClearedAtStart)
{
    const pid_t killed = ::fork();
    if (killed == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(killed, &status, 0);
    const auto killedExport = base::Paths::documents() / (".Tallibo.csv.tmp-" + std::to_string(killed) + "-0");
    const auto killedSettings = base::Paths::preferences() / (".standard.json.tmp-" + std::to_string(killed) + "-4");
    const auto widgetWriting = base::Paths::shared() / (".group.json.tmp-" + std::to_string(::getppid()) + "-1");
    for (const auto& file : { killedExport, killedSettings, widgetWriting }) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "Account,Date\n" << std::string(64 * 1024, 'x');
    }
    launch("iPhone 6");
    waitForBackgroundWork();
    EXPECT_FALSE(std::filesystem::exists(killedExport));
    EXPECT_FALSE(std::filesystem::exists(killedSettings));
    EXPECT_TRUE(std::filesystem::exists(widgetWriting)) << "its writer still runs";
}

// A home whose folders cannot be written is reported at the start instead of losing every change
// in silence. The settings folder stands for it here as a link to a folder where nobody, not even
// root, can make files.
TEST_F(StartUpTest, AHomeThatCannotBeWrittenIsReportedAtStart)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    EXPECT_FALSE(driver->find("Changes Cannot Be Saved")) << "a writable home starts without it";
    shutDown();

    const auto settings = base::Paths::home() / "Preferences";
    std::filesystem::remove_all(settings);
    std::filesystem::create_directory_symlink("/proc/1", settings);
    launch("iPhone 6");
    waitForBackgroundWork();
    EXPECT_TRUE(driver->find("Changes Cannot Be Saved"));
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_FALSE(driver->find("Changes Cannot Be Saved"));
    shutDown();
    std::filesystem::remove(settings);
}

// A default install has no newsletter key and no backup sign-in: nothing is wrong, so a start
// without tracing writes neither to the log (nor to standard error, which gets the same lines).
TEST_F(StartUpTest, ADefaultInstallStartsWithoutWarningsOfWhatIsNotConfigured)
{
    base::Log::setTracing(false);
    launch("iPhone 6");
    waitForBackgroundWork();
    shutDown();
    base::Log::setTracing(true);

    std::ifstream in(base::Paths::logs() / std::string(base::Log::fileName()));
    std::string log { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    for (const char* line : { "No newsletter API key is configured", "Automatic backup: no sign-in is configured" })
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(AudioPlayer, EachSoundReplacesTheLastAndEveryFileShips)
{
    AudioPlayer player;
    player.playClickAudio();
    EXPECT_EQ(player.lastSound().filename(), "click.wav");
    EXPECT_TRUE(std::filesystem::exists(player.lastSound()));
    player.playDeleteAudio();
    EXPECT_EQ(player.lastSound().filename(), "delete.wav");
    player.playClickAudio();
    EXPECT_EQ(player.lastSound().filename(), "click.wav");
    EXPECT_EQ(player.playCount(), 3);

    player.playIncomeAmountPopUpAudio();
    EXPECT_TRUE(std::filesystem::exists(player.lastSound())) << player.lastSound();
    player.playExpenseAmountPopUpAudio();
    EXPECT_TRUE(std::filesystem::exists(player.lastSound())) << player.lastSound();
    player.playiCloudSyncAudio();
    EXPECT_TRUE(std::filesystem::exists(player.lastSound())) << player.lastSound();
}

} // namespace

namespace {

TEST_F(StartUpTest, AnUpdateOnlyFilesGrouplessCategoriesAndRestartsTheInstallDate)
{
    struct Case {
        const char* name;
        const char* current; // "kCurrAppVersion" before the launch
        const char* previous; // "kPreAppVersion" before the launch
        bool update; // the version work files groupless categories and restarts the install date
        bool ran; // the version work ran at all (it writes the current version)
    };
    const Case cases[] = {
        { "update", "0.9.0", "0.9.0", true, true },
        // Only the current-version key differs: the version work runs but has nothing to seed.
        { "current key only", "0.9.0", "1.0.0", false, true },
        // Only the previous-version key differs: no version work at all.
        { "previous key only", "1.0.0", "0.9.0", false, false },
    };
    for (const auto& c : cases) {
        AppSettingManager::setCurrentAppVersion(c.current);
        AppSettingManager::setPreviousAppVersion(c.previous);
        AppSettingManager::setAppInstallDate(base::Date(0));
        {
            // A category without a group, left by an earlier version.
            PurseAppStoreStack stack;
            StoreContext::set(stack.managedObjectContext());
            IncomeSubCategoryData loose;
            loose.name_ = "Loose";
            ASSERT_TRUE(IncomeCategoryControl().add(loose, ""));
            StoreContext::set(nullptr);
        }
        launch("iPhone 6");
        waitForBackgroundWork();
        const bool update = c.update;
        const bool ran = c.ran;
        EXPECT_EQ(AppSettingManager::appInstallDate() == base::Clock::now(), update) << c.name;
        EXPECT_EQ(AppSettingManager::getCurrentAppVersion(), ran ? base::Bundle::shortVersion() : c.current) << c.name;
        EXPECT_EQ(IncomeCategoryControl().get("Loose")->text("category"), update ? "Others" : "") << c.name;
        // No defaults are seeded by an update.
        EXPECT_FALSE(ExpenseCategoryControl().get("Coffee")) << c.name;
        shutDown();
        std::filesystem::remove_all(base::Paths::documents());
        std::filesystem::remove_all(base::Paths::preferences());
    }
}

} // namespace

namespace {

// Every controller the frame made, reached from the root controller: children, tabs, navigation
// stacks, split panes and presented controllers.
void collectControllers(const std::shared_ptr<ui::ViewController>& controller, const std::string& path,
    std::vector<std::pair<std::string, std::weak_ptr<const void>>>& out)
{
    if (!controller)
        return;
    for (const auto& [name, seen] : out)
        if (!seen.owner_before(controller) && !controller.owner_before(seen))
            return;
    const auto& object = *controller;
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 ? demangled.get() : typeid(object).name();
    out.emplace_back(path + name, controller);
    std::vector<std::shared_ptr<ui::ViewController>> next = controller->childViewControllers();
    if (auto* tabs = dynamic_cast<ui::TabBarController*>(controller.get()))
        next.insert(next.end(), tabs->viewControllers().begin(), tabs->viewControllers().end());
    if (auto* nav = dynamic_cast<ui::NavigationController*>(controller.get()))
        next.insert(next.end(), nav->viewControllers().begin(), nav->viewControllers().end());
    if (auto* split = dynamic_cast<ui::SplitViewController*>(controller.get())) {
        auto panes = split->viewControllers();
        next.insert(next.end(), panes.begin(), panes.end());
    }
    if (auto* presented = controller->presentedViewController())
        next.push_back(presented->sharedController());
    for (const auto& child : next)
        collectControllers(child, path + name + " > ", out);
}

} // namespace

// Closing the app leaves nothing of the frame behind: when the application terminates, the root
// controller, its tab bar or split view and every screen are destroyed (no back pointer keeps
// them), and the delegate goes once the application lets it go.
TEST_F(StartUpTest, ClosingTheAppDestroysTheRootControllerAndItsScreens)
{
    for (const char* device : { "iPhone 6", "iPad" }) {
        SCOPED_TRACE(device);
        launch(device);
        waitForBackgroundWork();
        if (std::string(device) == "iPad") {
            ASSERT_TRUE(driver->tap("History"));
            ASSERT_TRUE(driver->tap("Reports"));
        } else
            root().addTransaction();
        driver->pumpUntilIdle();

        std::vector<std::pair<std::string, std::weak_ptr<const void>>> made;
        collectControllers(delegate->rootViewCtrl(), "", made);
        made.emplace_back("VXTabBarController", root().vxTabBarCtrl());
        made.emplace_back("VlxSplitViewController", root().splitViewCtrl());
        made.emplace_back("HomeRootController", root().homeRootCtrl());
        ASSERT_GT(made.size(), 8u) << "the launch built the screens";
        std::weak_ptr<PurseAppDelegate> weakDelegate = delegate;

        AppTimer::sharedInstance().stopSyncTimer();
        ui::Application::sharedApplication().terminate();
        delegate.reset();
        driver->pumpUntilIdle();
        for (const auto& [name, object] : made)
            EXPECT_TRUE(object.expired()) << name << " outlived the app";
        EXPECT_FALSE(weakDelegate.expired()) << "the application keeps its delegate until it lets it go";

        forgetProcessState();
        EXPECT_TRUE(weakDelegate.expired()) << "the delegate outlived the application";
    }
}

// The store's main file alone, copied elsewhere as a user copies it: how many expenses it holds.
std::int64_t expensesInMainFileAlone()
{
    auto alone = base::Paths::home() / "alone";
    std::filesystem::remove_all(alone);
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(PurseAppStoreStack::storePath(), alone / "PurseApp.sqlite");
    base::Status error;
    auto store = data::Store::open(alone / "PurseApp.sqlite", PurseAppModel::model(), error);
    if (!store)
        return -1;
    auto context = data::Context::make(store);
    return context->countForFetchRequest(data::FetchRequest("Expense"), error).value_or(-1);
}

TEST_F(StartUpTest, GoingToTheBackgroundAndQuittingLeaveEverySavedRowInTheMainFile)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto context = delegate->managedObjectContext();
    base::Status error;
    auto accounts = context->executeFetchEx(data::FetchRequest("Account"), error);
    ASSERT_FALSE(accounts.empty()) << error.message();
    auto addExpenses = [&](int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
                base::Decimal(i + 1), "Food", base::Clock::now(), "None", "", nullptr, accounts.front()));
        ASSERT_TRUE(ExpenseControl().saveContext(context));
    };
    const auto wal = PurseAppStoreStack::storePath().string() + "-wal";

    addExpenses(30);
    ui::Application::sharedApplication().windowDidMinimize();
    EXPECT_EQ(expensesInMainFileAlone(), 30);
    EXPECT_EQ(std::filesystem::file_size(wal), 0u) << "the log was emptied into the main file";

    ui::Application::sharedApplication().windowDidRestore();
    ui::Application::sharedApplication().windowDidGainFocus();
    addExpenses(12);
    AppTimer::sharedInstance().stopSyncTimer();
    waitForBackgroundWork();
    ui::Application::sharedApplication().terminate();
    EXPECT_FALSE(std::filesystem::exists(wal));
    EXPECT_FALSE(std::filesystem::exists(PurseAppStoreStack::storePath().string() + "-shm"));
    EXPECT_EQ(expensesInMainFileAlone(), 42);
}

// After an entry was added the root ran the default account's recurring catch-up on the window's
// thread, so that booking what had come due waited for the disk there. It runs on a worker. (Its
// commits are counted, not held: the screens of the whole app read the store on the window's
// thread as the template's save reaches them, and a read waits while a commit holds the store.)
TEST_F(StartUpTest, TheCatchUpAfterAnEntryBooksOffTheWindowsThread)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    AppTimer::sharedInstance().stopSyncTimer();
    waitForBackgroundWork();
    auto home = root().defaultAccount();
    ASSERT_TRUE(home);
    auto context = StoreContext::get();
    // A daily expense that started three days ago, stored as its template alone.
    ExpenseData record;
    record.accounts_ = home;
    record.amount_ = base::Decimal(3);
    record.category_ = "Food";
    if (!ExpenseCategoryControl().get("Food")) {
        SubCategoryData category;
        category.name_ = "Food";
        ASSERT_TRUE(ExpenseCategoryControl().add(category, "").isOk());
    }
    record.date_ = base::Date(base::Clock::now().timeIntervalSince1970() - 3 * 86400);
    record.lastRecurringDate_ = record.date_;
    record.recurringType_ = RepeatType::Daily;
    record.isRecurring_ = true;
    context->performAndWait([&] {
        ASSERT_TRUE(IncomeExpDBInterface().addExpenseRecurring(record));
        ASSERT_TRUE(context->save().isOk());
    });
    const auto before = ExpenseControl().getExpenseTotalForAccount(home);
    {
        data::testing::HeldCommits commits(context, data::testing::HeldCommits::Hold::None);
        root().didCompleteIncomeExpense();
        ASSERT_TRUE(driver->pumpUntilIdle());
        EXPECT_EQ(commits.onWindowsThread(), 0) << "the catch-up booked on the window's thread";
        EXPECT_GT(commits.offWindowsThread(), 0) << "nothing was booked: the case shows nothing";
    }
    EXPECT_GT(ExpenseControl().getExpenseTotalForAccount(home), before) << "what came due was not booked";
}

// Used to go wrong: the store's checkpoint as the window went to the background, and its close
// at the quit (with the save of what was left unsaved), flushed the store's files on the window's
// thread, which a slow disk then kept from drawing. They run on the context's own thread: the
// window's thread makes no flush of the store's files, and the close still leaves every row in the
// main file alone.
TEST_F(StartUpTest, TheStoresCheckpointAndCloseFlushNothingOnTheWindowsThread)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto context = delegate->managedObjectContext();
    base::Status error;
    auto accounts = context->executeFetchEx(data::FetchRequest("Account"), error);
    ASSERT_FALSE(accounts.empty()) << error.message();
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal(5), "Food", base::Clock::now(), "None", "", nullptr, accounts.front()));
    ASSERT_TRUE(ExpenseControl().saveContext(context));
    AppTimer::sharedInstance().stopSyncTimer();
    waitForBackgroundWork();

    data::testing::FlushRecorder flushes;
    ui::Application::sharedApplication().windowDidMinimize();
    ui::Application::sharedApplication().windowDidRestore();
    ui::Application::sharedApplication().windowDidGainFocus();
    // Left unsaved: the close saves it.
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal(7), "Food", base::Clock::now(), "None", "", nullptr, accounts.front()));
    ui::Application::sharedApplication().terminate();
    std::string storeFlushes;
    for (const auto& flush : flushes.flushes()) {
        if (flush.thread == std::this_thread::get_id() && flush.file.find("PurseApp.sqlite") != std::string::npos)
            storeFlushes += (storeFlushes.empty() ? "" : ", ") + flush.file;
    }
    EXPECT_EQ(storeFlushes, "") << "the window's thread flushed the store's files";
    EXPECT_FALSE(std::filesystem::exists(PurseAppStoreStack::storePath().string() + "-wal"));
    EXPECT_EQ(expensesInMainFileAlone(), 2);
}

// Coming back to the window brings the cached totals across a change of day: a row booked for
// tomorrow counts once tomorrow has come, and the totals equal the full sums.
TEST_F(StartUpTest, GainingTheFocusOnANewDayCountsTheRowsThatFellDue)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto context = delegate->managedObjectContext();
    base::Status error;
    auto account = context->executeFetchEx(data::FetchRequest("Account"), error).front();
    auto before = account->decimal("totalExpense");
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal(4), "Food", base::Clock::now().dateByAddingTimeInterval(86400), "None", "", nullptr, account));
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal(3), "Food", base::Clock::now(), "None", "", nullptr, account));
    ASSERT_TRUE(ExpenseControl().saveContext(context));
    EXPECT_EQ(account->decimal("totalExpense"), before + base::Decimal(3)) << "tomorrow's row is not due yet";

    auto& application = ui::Application::sharedApplication();
    application.windowDidLoseFocus();
    application.windowDidGainFocus();
    EXPECT_EQ(account->decimal("totalExpense"), before + base::Decimal(3)) << "same day: nothing moves";

    application.windowDidLoseFocus();
    base::Clock::advance(86400);
    application.windowDidGainFocus();
    EXPECT_EQ(account->decimal("totalExpense"), before + base::Decimal(7)) << "the row fell due";
    ASSERT_TRUE(AccountManager().updateAccountBalance());
    EXPECT_EQ(account->decimal("totalExpense"), before + base::Decimal(7)) << "the full sums agree";
}

namespace {

// Every view of the tree under `root` that is a `V`, depth first.
template <typename V> std::vector<V*> viewsOfClass(ui::View& root)
{
    std::vector<V*> found;
    if (auto* typed = dynamic_cast<V*>(&root))
        found.push_back(typed);
    for (const auto& subview : root.subviews()) {
        auto below = viewsOfClass<V>(*subview);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// The tablet in a dark theme, its side menu after a tap, and a modal's top, as a user sees them.
TEST_F(StartUpTest, TheTabletInADarkThemeIsThemedFromItsFirstPaneAndItsMenuAfterATap)
{
    AppThemeConfig::instance().setTheme("Tallibo Dark");
    launch("iPad");
    waitForBackgroundWork();
    auto theme = AppThemeConfig::instance().getTheme();
    ASSERT_TRUE(driver->snapshot("shell-ipad-dark.png"));
    // The first pane's bar was made before the theme's defaults were set; it takes them all the same.
    auto bars = viewsOfClass<ui::NavigationBar>(*delegate->window());
    ASSERT_FALSE(bars.empty());
    for (auto* bar : bars) {
        EXPECT_EQ(bar->barTintColor(), theme->bg_color_set_.text_bg_color_);
        EXPECT_FALSE(bar->isTranslucent());
    }

    ASSERT_TRUE(driver->tap("History"));
    driver->pumpUntilIdle();
    ASSERT_TRUE(driver->snapshot("shell-ipad-dark-menu-after-tap.png"));
    auto& menu = *root().splitViewCtrl()->leftView();
    EXPECT_EQ(menu.selectedMenuIndex(), 1);
    EXPECT_FALSE(menu.tableView()->indexPathForSelectedRow()) << "the reload clears the tapped row's selection";
}

TEST_F(StartUpTest, AModalCoversTheScreenUpToItsTopEdge)
{
    AppThemeConfig::instance().setTheme("Tallibo Dark");
    launch("iPhone 6");
    waitForBackgroundWork();
    auto bounds = ui::Screen::main().bounds();
    driver->tapAt({ bounds.size.width / 2, bounds.size.height - 20 });
    auto* presented = root().presentedViewController();
    ASSERT_TRUE(presented);
    ASSERT_TRUE(driver->snapshot("shell-modal-top-dark.png"));
    auto picture = driver->render();
    auto theme = AppThemeConfig::instance().getTheme();
    // The strip where a status bar would be has the modal's own colour, not the window's grey.
    auto top = picture.colorAt({ bounds.size.width / 2, 5 });
    auto below = picture.colorAt({ bounds.size.width / 2, 30 });
    EXPECT_EQ(top, below);
}

// The export screens are reached from the Settings tab's Utilities menu.
TEST_F(StartUpTest, UtilitiesOpensTheEmailExportAndCloudSync)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    auto open = [this](const char* identifier) {
        auto status = driver->tapId(identifier);
        ASSERT_TRUE(status.isOk()) << identifier << ": " << status.message();
        driver->advance(1);
        ASSERT_TRUE(driver->pumpUntilIdle());
    };
    auto bounds = ui::Screen::main().bounds();
    driver->tapAt({ bounds.size.width - 38, bounds.size.height - 22 }); // the Settings tab
    ASSERT_TRUE(driver->pumpUntilIdle());
    open("Row Utilities");
    open("Row Email Transactions");
    auto send = driver->findId("EmailTransactionView.send");
    ASSERT_TRUE(send) << driver->dumpTree();
    EmailTransactionView* popup = nullptr;
    for (auto* at = send.get(); at && !popup; at = at->superview())
        popup = dynamic_cast<EmailTransactionView*>(at);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->superview(), AppCentral::instance().mainWindow().get());
    ASSERT_TRUE(popup->reportContView());
    EXPECT_EQ(popup->reportContView()->containerLbl().text(), "Email Transactions");
    EXPECT_EQ(popup->rowValues().at(0), AccountManager().getDefaultAccount()->text("name"));
    open("EmailTransactionView.cancel");
    EXPECT_FALSE(driver->findId("EmailTransactionView.send"));

    open("Row Cloud Sync");
    EXPECT_TRUE(driver->find("DropBox Sync")) << driver->dumpTree();
}

// The Reports menu's export rows open the backup screens' export popups through the frame.
TEST_F(StartUpTest, ReportsOpensTheEmailExportAndTheSpreadsheetUpload)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    root().openReports();
    driver->advance(1);
    ASSERT_TRUE(driver->pumpUntilIdle());
    auto open = [this](const char* identifier) {
        auto status = driver->tapId(identifier);
        ASSERT_TRUE(status.isOk()) << identifier << ": " << status.message();
        driver->advance(1);
        ASSERT_TRUE(driver->pumpUntilIdle());
    };
    open("reports.row.4");
    auto send = driver->findId("EmailTransactionView.send");
    ASSERT_TRUE(send) << driver->dumpTree();
    EmailTransactionView* popup = nullptr;
    for (auto* at = send.get(); at && !popup; at = at->superview())
        popup = dynamic_cast<EmailTransactionView*>(at);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->superview(), AppCentral::instance().mainWindow().get());
    ASSERT_TRUE(popup->reportContView());
    EXPECT_EQ(popup->reportContView()->containerLbl().text(), "Email Transactions");
    open("EmailTransactionView.cancel");
    EXPECT_FALSE(driver->findId("EmailTransactionView.send"));

    open("reports.row.5");
    EXPECT_TRUE(driver->findId("UploadToDriveView.send")) << "the upload card slides up:\n" << driver->dumpTree();
}

// On a tablet the Reports screen sits in the split view's right pane, and the upload card was made
// as large as the window but laid over the pane from the pane's corner: the card and the Drive
// popup it opens stood half past the window's right edge, their values cut and their buttons
// without a visible title.
TEST_F(StartUpTest, TheSpreadsheetUploadLiesInsideTheTabletsWindow)
{
    launch("iPad");
    waitForBackgroundWork();
    root().openReports();
    driver->advance(1);
    ASSERT_TRUE(driver->pumpUntilIdle());
    auto& window = *AppCentral::instance().mainWindow();
    auto text = [](const ui::Rect& rect) {
        std::ostringstream out;
        out << rect.minX() << "," << rect.minY() << " " << rect.width() << "x" << rect.height();
        return out.str();
    };
    // Each of `identifiers`, and the card it lies on, that is not inside the window.
    auto outside = [&](std::initializer_list<const char*> identifiers) {
        std::string faults;
        for (const char* identifier : identifiers) {
            auto view = driver->findId(identifier);
            if (!view) {
                faults += std::string(identifier) + " not shown\n";
                continue;
            }
            for (ui::View* at = view.get(); at && at != &window; at = at->superview()) {
                if (at != view.get() && !at->clipsToBounds())
                    continue; // what clips it (the card, the popup) and the view itself are checked
                auto frame = at->convertRect(at->bounds(), nullptr);
                if (!window.bounds().contains(frame))
                    faults += std::string(identifier) + (at == view.get() ? "" : "'s clipping holder") + " at "
                        + text(frame) + "\n";
            }
        }
        return faults;
    };
    ASSERT_TRUE(driver->tapId("reports.row.5").isOk());
    driver->advance(1);
    ASSERT_TRUE(driver->pumpUntilIdle());
    EXPECT_EQ(outside({ "UploadToDriveView.cancel", "UploadToDriveView.row0", "UploadToDriveView.send" }), "")
        << "in a window " << text(window.bounds());
    ASSERT_TRUE(driver->snapshot("reports-upload-card-tablet.png").isOk());

    // The Drive popup the Upload button opens once the export is written, with its message.
    ASSERT_TRUE(driver->tapId("UploadToDriveView.send").isOk());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!driver->findId("GoogleDriveView.cancel") && std::chrono::steady_clock::now() < deadline) {
        driver->pumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    driver->advance(1);
    ASSERT_TRUE(driver->pumpUntilIdle());
    EXPECT_EQ(outside({ "GoogleDriveView.cancel", "GoogleDriveView.upload" }), "")
        << "in a window " << text(window.bounds());
    ASSERT_TRUE(driver->snapshot("reports-drive-popup-tablet.png").isOk());
}

// The Home balance used to count up from 0.00 for half a second after every launch, so the first
// frames of the app showed "0.00" and not the balance.
TEST_F(StartUpTest, TheFirstFrameShowsTheBalanceWithoutCountingUpToIt)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(base::Decimal::fromString("1234.5").value(), "Food",
        base::Clock::now(), "None", "", nullptr, AccountManager().getDefaultAccount()));
    ASSERT_TRUE(ExpenseControl().saveContext(delegate->managedObjectContext()));
    shutDown();

    AppSettingManager::setAnimationStatus(true);
    ui::Animator::setInstant(false);
    struct InstantAgain {
        ~InstantAgain() { ui::Animator::setInstant(true); }
    } instantAgain;
    launch("iPhone 6");
    auto balance = root().amountFormatter()->stringFromNumber(base::Decimal::fromString("-1234.5").value());
    EXPECT_TRUE(driver->find(balance)) << balance << " is not shown:\n" << driver->dumpTree();
    EXPECT_FALSE(driver->find("0.00")) << "the balance counts up from nothing";

    // Coming back to Home after the balance changed still counts to the new balance.
    ASSERT_TRUE(driver->tap("History"));
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal(10), "Food", base::Clock::now(), "None", "", nullptr, AccountManager().getDefaultAccount()));
    ASSERT_TRUE(ExpenseControl().saveContext(delegate->managedObjectContext()));
    driver->tapAt({ ui::Screen::main().bounds().size.width / 10, ui::Screen::main().bounds().size.height - 22 });
    ASSERT_TRUE(driver->pumpUntilIdle());
    ASSERT_EQ(tabs().selectedIndex(), 0u);
    auto after = root().amountFormatter()->stringFromNumber(base::Decimal::fromString("-1244.5").value());
    EXPECT_FALSE(driver->find(after)) << "shown at once on a return";
    driver->advance(1);
    EXPECT_TRUE(driver->find(after)) << after << " is not shown:\n" << driver->dumpTree();
}

// The fonts loaded ahead while the window opens are those the first frame sets its text in; any
// other is looked up while the user waits for the balance.
TEST_F(StartUpTest, EveryFontOfTheFirstFrameIsLoadedAhead)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    shutDown();

    gfx::FontWarmUp::noteFontsLaidOut(true);
    launch("iPhone 6");
    (void)driver->render();
    auto used = gfx::FontWarmUp::fontsLaidOut();
    gfx::FontWarmUp::noteFontsLaidOut(false);
    ASSERT_FALSE(used.empty());
    auto ahead = PurseAppDelegate::firstScreenFonts();
    std::string missing;
    for (const auto& font : used) {
        if (std::find(ahead.begin(), ahead.end(), font) == ahead.end())
            missing += font.family + " " + std::to_string(int(font.weight)) + " " + std::to_string(font.size)
                + (font.italic ? " italic" : "") + "; ";
    }
    EXPECT_EQ(missing, "");
}

} // namespace
