#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/host/ViewFinder.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "history/RecentTransactionControl.h"
#include "history/screens/AccountBalanceView.h"
#include "history/screens/AccountsScrollView.h"
#include "history/screens/DashboardHomeViewCtrl.h"
#include "history/screens/RecentViewController.h"
#include "interface/AppThemeConfig.h"
#include "interface/tests/TextContrastCheck.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

namespace {

// The side menu's rows, top to bottom.
enum MenuRow { Accounts = 0, History, Themes, Reports, Security, Utilities, Settings, Recent };

// The tablet's split view: what the side menu shows in the right pane.
class TabletPaneTest : public ShellLaunchTest {
protected:
    VlxSplitViewController& split() { return *root().splitViewCtrl(); }
    ui::View& pane() { return *split().rightView()->view(); }
    ui::Rect paneInWindow() { return pane().convertRect(pane().bounds(), nullptr); }

    void openFromMenu(int row)
    {
        split().leftView()->selectMenuRow(row);
        driver->advance(1);
    }

    // The stack shown in the pane, or nothing.
    ui::NavigationController* paneStack()
    {
        return dynamic_cast<ui::NavigationController*>(split().rightView()->currentScreen());
    }

    // Describes each view in the pane that is drawn (after the clipping of its ancestors) past
    // the pane's right edge.
    std::vector<std::string> drawnPastThePane()
    {
        std::vector<std::string> found;
        const double right = paneInWindow().maxX();
        collect(pane(), ui::Rect(-1e6, -1e6, 2e6, 2e6), right, found);
        return found;
    }

    void collect(ui::View& view, ui::Rect clip, double right, std::vector<std::string>& found)
    {
        if (view.isHidden() || view.alpha() < 0.01)
            return;
        const auto inWindow = view.convertRect(view.bounds(), nullptr);
        const auto shown = inWindow.intersection(clip);
        if (shown.isEmpty())
            return;
        if (shown.maxX() > right + 0.5) {
            found.push_back(std::string(typeid(view).name()) + " '" + view.accessibilityIdentifier() + "' from x "
                + std::to_string(shown.minX()) + " to " + std::to_string(shown.maxX()));
            return; // its subviews say nothing more
        }
        if (view.clipsToBounds())
            clip = shown;
        for (const auto& subview : view.subviews())
            collect(*subview, clip, right, found);
    }
};

// Every screen the side menu leads to, and the screens they push, is laid out in the pane's
// width: nothing is drawn past its right edge, and every text in the pane reads against what is
// behind it. Snapshots of each, light and dark.
TEST_F(TabletPaneTest, EveryScreenOfTheSideMenuFitsThePane)
{
    struct Case {
        const char* name;
        int row;
        std::vector<const char*> taps; // labels tapped in turn, each pushing a screen
    };
    const std::vector<Case> cases = {
        { "accounts", Accounts, {} },
        { "history", History, {} },
        { "themes", Themes, {} },
        { "reports", Reports, {} },
        { "security", Security, {} },
        { "automatic-backup", Security, { "Automatic Backup Service" } },
        { "utilities", Utilities, {} },
        { "backup-restore", Utilities, { "Backup / Restore" } },
        { "recurring", Utilities, { "Recurring Transactions" } },
        { "settings", Settings, {} },
        { "account-settings", Settings, { "Account Settings" } },
        { "general-settings", Settings, { "General Settings" } },
        { "recent", Recent, {} },
    };
    for (const char* themeName : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(themeName);
        launch("iPad");
        waitForBackgroundWork();
        auto account = AccountManager().getDefaultAccount();
        ASSERT_TRUE(account);
        ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            base::Decimal::fromString("1234.5").value(), "Food", base::Clock::now(), "None", "", nullptr, account));
        ASSERT_TRUE(StoreContext::get()->save().isOk());
        RecentTransactionControl().refreshRecentQueueForAccount(account);
        const std::string shade = std::string(themeName) == "Tallibo Dark" ? "dark" : "light";
        for (const auto& c : cases) {
            // Another row first, so that each case opens its screen afresh.
            openFromMenu(c.row == Accounts ? History : Accounts);
            openFromMenu(c.row);
            for (const char* label : c.taps) {
                auto tapped = driver->tap(label);
                ASSERT_TRUE(tapped.isOk()) << c.name << ": " << tapped.message();
                driver->advance(1);
            }
            EXPECT_EQ(drawnPastThePane(), std::vector<std::string>()) << c.name << " (" << shade << ")";
            EXPECT_EQ(interfacetest::TextContrastCheck(pane()).faults(), "") << c.name << " (" << shade << ")";
            ASSERT_TRUE(driver->snapshot("tablet-pane-" + std::string(c.name) + "-" + shade + ".png").isOk());
        }
        shutDown();
    }
}

// The Reports menu fills the pane on its first showing as after a report and Back.
TEST_F(TabletPaneTest, TheReportsMenuFillsThePaneFromItsFirstShowing)
{
    launch("iPad");
    waitForBackgroundWork();
    openFromMenu(Reports);
    auto menu = driver->findId("reports.menu");
    ASSERT_TRUE(menu);
    const auto first = menu->convertRect(menu->bounds(), nullptr);
    EXPECT_NEAR(first.minX(), paneInWindow().minX(), 0.5);
    EXPECT_NEAR(first.maxX(), paneInWindow().maxX(), 0.5);
    ASSERT_TRUE(driver->tapId("reports.row.0").isOk());
    driver->advance(2);
    ASSERT_TRUE(paneStack());
    paneStack()->popViewControllerAnimated(false);
    driver->advance(1);
    const auto again = menu->convertRect(menu->bounds(), nullptr);
    EXPECT_EQ(again, first);
}

// The side menu's Recent shows each row's amount and chevron inside the pane.
TEST_F(TabletPaneTest, RecentShowsTheAmountAndChevronInsideThePane)
{
    launch("iPad");
    waitForBackgroundWork();
    auto account = AccountManager().getDefaultAccount();
    ASSERT_TRUE(account);
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal::fromString("12.5").value(), "Food", base::Clock::now(), "None", "", nullptr, account));
    ASSERT_TRUE(StoreContext::get()->save().isOk());
    RecentTransactionControl().refreshRecentQueueForAccount(account);
    openFromMenu(Recent);
    auto* recent = dynamic_cast<RecentViewController*>(split().recentNavCtrl()->topViewController());
    ASSERT_TRUE(recent);
    auto cell = recent->recentTableView()->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(cell);
    const auto row = cell->convertRect(cell->bounds(), nullptr);
    const auto inPane = paneInWindow();
    EXPECT_LE(row.maxX(), inPane.maxX());
    auto amount = driver->findId("recent.amount");
    ASSERT_TRUE(amount);
    const auto amountFrame = amount->convertRect(amount->bounds(), nullptr);
    EXPECT_GE(amountFrame.minX(), row.minX());
    EXPECT_LE(amountFrame.maxX(), row.maxX());
    // The amount and the chevron sit at the row's right end, as on the phone.
    EXPECT_NEAR(row.maxX() - amountFrame.maxX(), 31, 0.5);
    bool chevron = false;
    for (const auto& view : cell->contentView().subviews()) {
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) {
            const auto frame = image->convertRect(image->bounds(), nullptr);
            chevron = frame.maxX() <= row.maxX() && row.maxX() - frame.maxX() < 20;
        }
    }
    EXPECT_TRUE(chevron) << "the chevron sits inside the row at its right end";
}

// The first start of the tablet shows the Balance card and its page dots on the home screen,
// before any other screen was visited.
TEST_F(TabletPaneTest, TheFirstStartShowsTheBalanceCard)
{
    launch("iPad");
    waitForBackgroundWork();
    driver->advance(1);
    auto* home = paneStack();
    ASSERT_TRUE(home);
    auto* dashboard = dynamic_cast<DashboardHomeViewCtrl*>(home->topViewController());
    ASSERT_TRUE(dashboard);
    ASSERT_EQ(dashboard->accScrollVIew()->accountViewList().size(), 1u);
    auto* card = dashboard->accScrollVIew()->card(0);
    ASSERT_TRUE(card) << "the Balance card is made";
    const auto frame = card->convertRect(card->bounds(), nullptr);
    EXPECT_TRUE(paneInWindow().contains(frame)) << "the card lies in the pane";
    EXPECT_EQ(dashboard->accScrollVIew()->pageCtrl()->numberOfPages(), 1);
}

// Themes, Utilities and Security at the root of the pane have no Back (nothing is behind them);
// pushed from Settings they have one.
TEST_F(TabletPaneTest, NoBackButtonAtThePanesRoot)
{
    launch("iPad");
    waitForBackgroundWork();
    for (int row : { Themes, Utilities, Security }) {
        openFromMenu(Accounts);
        openFromMenu(row);
        ASSERT_TRUE(paneStack());
        auto* top = paneStack()->topViewController();
        ASSERT_TRUE(top);
        EXPECT_TRUE(top->navigationItem().leftBarButtonItems().empty()) << top->title();
        auto back = driver->find("Back");
        EXPECT_FALSE(back && host::ViewFinder::isShown(*back)) << top->title();
    }
    for (const char* label : { "Utilities", "Security", "App Themes" }) {
        openFromMenu(Accounts);
        openFromMenu(Settings);
        ASSERT_TRUE(driver->tap(label).isOk()) << label;
        driver->advance(1);
        ASSERT_EQ(paneStack()->viewControllers().size(), 2u) << label;
        ASSERT_TRUE(driver->tap("Back").isOk()) << label;
        driver->advance(1);
        EXPECT_EQ(paneStack()->viewControllers().size(), 1u) << label << ": Back goes back";
    }
}

} // namespace
