#include "shell/VlxSplitViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/View.h"

#include "history/screens/DashboardHomeViewCtrl.h"
#include "history/screens/HistoryViewController.h"
#include "history/screens/RecentViewController.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "reports/screens/ReportViewCtrl.h"
#include "settings/screens/SecurityViewController.h"
#include "settings/screens/SettingsViewController.h"
#include "settings/screens/ThemesViewController.h"
#include "settings/screens/UtilsViewCtrl.h"
#include "shell/HomeRootController.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/RootViewCtrl.h"
#include "shell/TransactionEditorOpener.h"

void VlxSplitViewController::viewDidLoad()
{
    themeObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kThemeChangedNotificationName), [this](const base::Notification&) { didThemeSelection(); });

    leftView_ = std::make_shared<LeftViewController>();
    leftView_->setRootViewCtrl_(rootViewCtrl_.lock());
    leftView_->setSplitViewCtrl_(this);
    rightView_ = std::make_shared<RightViewController>();

    splitViewCtrl_ = std::make_shared<ui::SplitViewController>();
    splitViewCtrl_->setViewControllers({ leftView_, rightView_ });
    splitViewCtrl_->setPreferredDisplayMode(ui::SplitViewDisplayMode::AllVisible);
    splitViewCtrl_->setMaximumPrimaryColumnWidth(kPrimaryColumnWidth);
    addChildViewController(splitViewCtrl_);
    auto& splitView = splitViewCtrl_->view();
    splitView->setFrame(view()->bounds());
    splitView->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(splitView);
    splitViewCtrl_->didMoveToParentViewController(this);
    setColors();

    didAccountSelected();
}

void VlxSplitViewController::setColors()
{
    if (splitViewCtrl_)
        splitViewCtrl_->view()->setBackgroundColor(
            AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}

template <typename Screen> void VlxSplitViewController::showWrapped(std::shared_ptr<ui::NavigationController>& slot)
{
    auto screen = std::make_shared<Screen>();
    screen->setRootViewCtrl_(rootViewCtrl_.lock());
    slot = ui::NavigationController::withRootViewController(screen);
    rightView_->showScreen(slot);
}

void VlxSplitViewController::didAccountSelected()
{
    HomeRootController home;
    auto dashboard = home.getHomeViewObject(AppSettingManager::showDashboard());
    dashboard->setRootViewCtrl_(rootViewCtrl_.lock());
    if (auto root = rootViewCtrl_.lock())
        dashboard->setRecentTransactionsDelegate_(root->editorOpener());
    accNavCtr_ = ui::NavigationController::withRootViewController(dashboard);
    rightView_->showScreen(accNavCtr_);
}

void VlxSplitViewController::reloadHome()
{
    if (accNavCtr_ && rightView_->currentScreen() == accNavCtr_.get())
        didAccountSelected();
}

void VlxSplitViewController::didRecentSelected()
{
    showWrapped<RecentViewController>(recentNavCtrl_);
    auto* recent = dynamic_cast<RecentViewController*>(recentNavCtrl_->topViewController());
    if (auto root = rootViewCtrl_.lock(); recent && root)
        recent->setDelegate(root->editorOpener());
}

void VlxSplitViewController::didHistorySelected()
{
    if (!historyViewCtrl_) {
        historyViewCtrl_ = std::make_shared<HistoryViewController>();
        historyViewCtrl_->setRootViewCtrl_(rootViewCtrl_.lock());
        if (auto root = rootViewCtrl_.lock())
            historyViewCtrl_->setDelegate(root->editorOpener());
    }
    rightView_->showScreen(historyViewCtrl_);
}

void VlxSplitViewController::didReportsSelected()
{
    showWrapped<ReportViewCtrl>(reportNavCtrl_);
}
void VlxSplitViewController::didSecuritySelected()
{
    showWrapped<SecurityViewController>(securityNavCtrl_);
}
void VlxSplitViewController::didUtilitiesSelected()
{
    showWrapped<UtilsViewCtrl>(utilsNavCtrl_);
}
void VlxSplitViewController::didInfoSelected()
{
    showWrapped<SettingsViewController>(settingsNavCtrl_);
}
void VlxSplitViewController::didThemeSelected()
{
    showWrapped<ThemesViewController>(themeNavCtrl_);
}
