#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/NotificationCenter.h"
#include "platform/base/NumberFormatter.h"
#include "platform/data/Context.h"
#include "platform/ui/ShortcutItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include "backup/screens/RestoreBackupProcess.h"
#include "entry/screens/forms/IncomeExpenseViewCtrlDelegate.h"
#include "interface/AppFrame.h"
#include "recurring/AutoTransactionController.h"
#include "store/PurseAppModel.h"

class AudioPlayer;
class HomeRootController;
class VXTabBarController;
class VlxEventKit;
class TransactionEditorOpener;
class VlxSplitViewController;

// The window's root controller for the life of the app. It settles the default account and keeps
// the currency formatter of that account, keeps the user-details row's user name, builds the
// navigation (the five-tab bar on a phone, the split view with the side menu on a tablet), runs
// the 2-second data sync, opens the add screen, and hears when a transaction was saved and when
// recurring work is done. Screens keep it as their AppFrame. Main thread (the data sync's work runs on a background
// queue); made with std::make_shared.
class RootViewCtrl : public ui::ViewController,
                     public AppFrame,
                     public AutoTransactionDelegate,
                     public RestoreBackupProcessDelegate,
                     public IncomeExpenseViewCtrlDelegate,
                     public ui::TabBarControllerDelegate {
public:
    RootViewCtrl();
    ~RootViewCtrl() override;

    void setManagedObjectContext_(std::shared_ptr<data::Context> context)
    {
        managedObjectContext_ = std::move(context);
    }
    void setShortcutItem_(std::optional<ui::ShortcutItem> item) { shortcutItem_ = std::move(item); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }

    // Builds the phone's tab bar once.
    void tabBarCreation();
    // The Add tab opens the add screen instead of being selected.
    bool tabBarControllerShouldSelectViewController(
        ui::TabBarController& tabBarController, ui::ViewController& viewController) override;
    // Logs "Tab shown: <title>" for the tab a tap chose.
    void tabBarControllerDidSelectViewController(
        ui::TabBarController& tabBarController, ui::ViewController& viewController) override;

    // A haptic tap, the click when sounds are on, and the add screen presented full screen.
    void addTransaction() override;
    // After the add screen saved: the default account's recurring pass, then the notification.
    void didCompleteIncomeExpense() override;
    void forceRefresh();
    // After a restore: the default account settled again, then the screens reloaded.
    void refreshAfterRestore() override;
    // Settles the default account: the flagged one; else the first of the list; with no account
    // at all "Home" in "USD" is made and saved. Then rebuilds the formatter.
    void processDefaultAccount() override;
    // The rule of processDefaultAccount() without the screens: the flagged account, else the first
    // of the list, else "Home" in "USD", made and saved. Any thread (the launch settles it on the
    // context's own thread before the screens are built, since the save flushes to disk).
    static std::shared_ptr<AccountRecord> settleDefaultAccount();
    std::shared_ptr<AccountRecord> defaultAccount() const override { return defaultAccount_; }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return amountFormatter_; }
    void updateRecurringTransactionsDidFinished() override;
    void didThemeSelected();
    void iCloudSyncFinished();

    // Starts one sync on a background queue: the recurring pass of every account, then the default
    // account's recent-transactions queue. A tick that comes while the previous sync still runs
    // is skipped, so syncs never overlap. Answers whether this tick started one.
    bool dataSync();
    bool isDataSyncRunning() const { return syncRunning_->load(); }

    // Quick-action targets. "New Expense" and "New Income" open the add screen on that form.
    void openExpense() override;
    void openIncome() override;
    void openHistorySearch() override;
    void searchHistory() override;
    void openReports() override;

    // Removes generated transactions dated beyond the current financial year on a thread of its
    // own; a second call while one runs does nothing.
    void deleteUnusedIncomeExpense();
    void deleteIncomeExpenseForRestore();

    // Replaces the work of dataSync (tests of the overlap guard).
    void setSyncWorkForTesting(std::function<void()> work) { syncWorkForTesting_ = std::move(work); }

    const std::shared_ptr<AudioPlayer>& audioPlayer() const { return audioPlayer_; }
    const std::shared_ptr<TransactionEditorOpener>& editorOpener() const { return editorOpener_; }
    const std::shared_ptr<HomeRootController>& homeRootCtrl() const { return homeRootCtrl_; }
    const std::optional<ui::ShortcutItem>& shortcutItem() const { return shortcutItem_; }
    const std::shared_ptr<VlxSplitViewController>& splitViewCtrl() const { return splitViewCtrl_; }
    const std::shared_ptr<ui::TabBarController>& tabBarController() const { return tabBarController_; }
    const std::shared_ptr<VXTabBarController>& vxTabBarCtrl() const { return vxTabBarCtrl_; }
    void setAudioPlayer_(std::shared_ptr<AudioPlayer> value) { audioPlayer_ = std::move(value); }

private:
    std::shared_ptr<AudioPlayer> audioPlayer_;
    std::shared_ptr<data::Context> managedObjectContext_;
    std::shared_ptr<base::NumberFormatter> amountFormatter_;
    std::string gDocUsername_;
    std::shared_ptr<AccountRecord> defaultAccount_;
    std::shared_ptr<VlxEventKit> eventKit_;
    std::shared_ptr<VlxSplitViewController> splitViewCtrl_;
    std::shared_ptr<VXTabBarController> vxTabBarCtrl_;
    std::shared_ptr<HomeRootController> homeRootCtrl_;
    std::optional<ui::ShortcutItem> shortcutItem_;
    std::shared_ptr<ui::TabBarController> tabBarController_;
    // Opens the transaction editor for History and the recent lists.
    std::shared_ptr<TransactionEditorOpener> editorOpener_;

    void openAddScreen(const char* spendingType);

    const std::shared_ptr<std::atomic<bool>> syncRunning_ = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> deleteUnusedRunning_ = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> syncWorkForTesting_;
    base::NotificationCenter::Observation themeObservation_;
    base::NotificationCenter::Observation syncObservation_;
};
