#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/ViewController.h"

#include "history/AccountControl.h"
#include "history/DashboardAccountDate.h"
#include "history/DashboardAccountSettings.h"
#include "history/DashboardPanelReader.h"
#include "history/HomeViewHelper.h"
#include "history/screens/AccountsScrollViewDelegate.h"
#include "history/screens/DashboardTableViewDelegate.h"
#include "interface/ScreenRefresher.h"
#include "interface/accounts/AccountSelectionView.h"
#include "store/PurseAppModel.h"

namespace ui {
class Button;
class ImageView;
}
class AccountsScrollView;
class AmountFormatter;
class AppFrame;
class DashboardTableView;
class NavBarTitleLabel;
class RecentTransactionViewControllerDelegate;

// The home dashboard: a strip of balance cards, one per account in the user's order; below it a
// panel with the top expense categories and the top expenses of a day, month or year of the
// account on the card; a round add button; and bar buttons for the recent transactions, the
// account switcher and the Accounts screen. Each account keeps its own period kind and date, so
// it reopens where the user left it. With the home kind "AccountViewType" only the cards show.
// A change of the store shows at once while the screen is in view (the balance counts to its new
// value), and when it next appears otherwise. The panel's lists are read off the main thread
// (DashboardPanelReader), only while the screen is in view, and shown when they come; until then
// the panel shows what it held, and keys act on that. Main thread; made with std::make_shared; the
// creator sets the root controller first.
class DashboardHomeViewCtrl : public ui::ViewController,
                              public DashboardTableViewDelegate,
                              public AccountsScrollViewDelegate,
                              public AccountSelectionViewDelegate {
public:
    static constexpr double kCardsTopWithPanel = 20;
    static constexpr double kCardsTopAlone = 90;
    static constexpr double kAddButtonSize = 56;

    DashboardHomeViewCtrl();
    ~DashboardHomeViewCtrl() override;

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    // Who opens the editor for a row of the recent list this screen presents.
    void setRecentTransactionsDelegate_(std::weak_ptr<RecentTransactionViewControllerDelegate> delegate)
    {
        recentDelegate_ = std::move(delegate);
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Reloads the account list and the cards, then the panel.
    void loadDashboardView();
    void reloadAccount(bool animate);
    // Refreshes the panel for the selected account, date and kind.
    void loadTableView();
    // Whether the panel's lists are being read (off the main thread) for the screen to show.
    bool isReadingPanel() const { return panelReader_.isReading(); }
    // Shows or hides the panel by the home-kind preference.
    void setDashboardView();

    void didAccountChanged(const std::shared_ptr<AccountRecord>& account) override;
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;
    void didDateChanged(base::Date date) override;
    void didFilterTypeSelected(int filterType) override;
    void didDashboardChanged();

    void addTransactionButtonTapped();
    void recentTransactionsButtonTapped();
    void showAccountSummaryViewButtonTapped();
    void accountSelectionTapped();

    const std::shared_ptr<AccountsScrollView>& accScrollVIew() const { return accScrollVIew_; }
    const std::shared_ptr<DashboardTableView>& accountTableView() const { return accountTableView_; }
    const std::shared_ptr<ui::View>& addButtonView() const { return addButtonView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<NavBarTitleLabel>& viewTitle() const { return viewTitle_; }

private:
    std::shared_ptr<AccountsScrollView> accScrollVIew_;
    double accountScrollYPos_ = kCardsTopWithPanel;
    std::shared_ptr<DashboardTableView> accountTableView_;
    std::shared_ptr<ui::View> addButtonView_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<ui::View> bottomView_;

    std::shared_ptr<AccountRecord> selectedAccount_;
    std::shared_ptr<AmountFormatter> amountFormatter_;
    DashboardAccountSettings dashboardDateSettings_;
    int filterType_ = 1;
    base::Date selectedDate_;
    std::shared_ptr<NavBarTitleLabel> viewTitle_;
    std::shared_ptr<ui::ImageView> dotImgView_;
    std::shared_ptr<ui::ImageView> accListImgView_;
    std::shared_ptr<ui::ImageView> recentImgView_;
    AccountControl accCtrl_;
    HomeViewHelper hvHelper_;
    std::vector<std::shared_ptr<AccountRecord>> accountViewList_;
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    bool hasAppeared_ = false; // the balance counts only on a return, never in the first frame
    std::weak_ptr<RecentTransactionViewControllerDelegate> recentDelegate_;

    std::shared_ptr<DashboardHomeViewCtrl> self();
    void buildBarButtons();
    void buildAddButton();
    void layoutViews();
    // Takes the account's remembered period (made on first use) into the screen and the panel.
    void applyAccountSettings(const std::shared_ptr<AccountRecord>& account);
    // Makes `account` the selected one with its remembered period; false, changing nothing, without one.
    bool selectAccount(const std::shared_ptr<AccountRecord>& account);
    // Applies `change` to the selected account's remembered period and stores it; nothing without an account.
    void rememberForSelectedAccount(const std::function<void(DashboardAccountDate&)>& change);
    // Has the panel's lists read again for the selected account and period, off the main thread,
    // while the screen is in view (it reads them as it comes into view anyway).
    void fillPanel();
    // Shows the lists read for `question`, amounts written as its account writes them.
    void showPanel(const DashboardPanelReader::Question& question, DashboardPanelReader::Lists lists);
    std::shared_ptr<base::NumberFormatter> formatterOfSelected() const;

    base::NotificationCenter::Observation dashboardObservation_;
    ScreenRefresher storeRefresher_;
    DashboardPanelReader panelReader_;
};
