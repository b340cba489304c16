#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "accounts/screens/AccountListTableView.h"
#include "accounts/screens/AccountSummaryTableView.h"
#include "accounts/screens/AccountSummaryViewController.h"
#include "platform/base/Clock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "settings/screens/CurrencyListTableViewCtrl.h"
#include "settings/screens/SwitchRowsViewCtrl.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "accounts/AccountReordering.h"

namespace {

// Scrolled to its end, a list shows its last row clear of the bars and floating buttons over it,
// on the phone (under the tab bar) and on the tablet (in the split view's pane).
class ScrollsClearOfBars : public ShellLaunchTest, public ::testing::WithParamInterface<const char*> {
protected:
    bool tablet() const { return std::string(GetParam()) == "iPad"; }

    // The navigation stack the screens are pushed on: the Settings tab's, or the pane's.
    ui::NavigationController& settingsStack()
    {
        if (tablet()) {
            root().splitViewCtrl()->leftView()->selectMenuRow(6);
            driver->advance(1);
            return *dynamic_cast<ui::NavigationController*>(root().splitViewCtrl()->rightView()->currentScreen());
        }
        EXPECT_TRUE(driver->tap("Settings").isOk());
        driver->advance(1);
        auto& tabs = *root().tabBarController();
        return *dynamic_cast<ui::NavigationController*>(tabs.selectedViewController());
    }

    // The lowest point, in the window, that rows may reach: the tab bar's top or the window's bottom.
    double lowestClearY()
    {
        if (!tablet()) {
            auto& bar = root().tabBarController()->tabBar();
            return bar.convertRect(bar.bounds(), nullptr).minY();
        }
        return delegate->window()->bounds().maxY();
    }

    // Scrolls `table` to its end as the wheel does and answers the last row's frame in the window.
    ui::Rect lastRowAtTheEnd(ui::TableView& table)
    {
        EXPECT_TRUE(driver->scrollView(table.sharedView(), 0, 100000).isOk());
        driver->advance(1);
        const int sections = table.numberOfSections();
        const int rows = table.numberOfRowsInSection(sections - 1);
        auto cell = table.cellForRowAtIndexPath({ sections - 1, rows - 1 });
        EXPECT_TRUE(cell) << "the last row shows at the end";
        return cell ? cell->convertRect(cell->bounds(), nullptr) : ui::Rect();
    }
};

TEST_P(ScrollsClearOfBars, GeneralSettingsLastRow)
{
    launch(GetParam());
    waitForBackgroundWork();
    auto& stack = settingsStack();
    ASSERT_TRUE(driver->tap("General Settings").isOk());
    driver->advance(1);
    auto* screen = dynamic_cast<SwitchRowsViewCtrl*>(stack.topViewController());
    ASSERT_TRUE(screen);
    const auto last = lastRowAtTheEnd(*screen->tableView());
    EXPECT_LE(last.maxY(), lowestClearY() + 0.5);
    ASSERT_TRUE(driver->snapshot(std::string("general-settings-end-") + GetParam() + ".png").isOk());
}

TEST_P(ScrollsClearOfBars, CurrencyListLastCurrency)
{
    launch(GetParam());
    waitForBackgroundWork();
    auto& stack = settingsStack();
    auto currencies = std::make_shared<CurrencyListTableViewCtrl>();
    currencies->setIsDefault_(true);
    currencies->setRootViewCtrl_(delegate->rootViewCtrl());
    currencies->setAccount_(AccountManager().getDefaultAccount());
    stack.pushViewController(currencies, false);
    driver->advance(1);
    const auto last = lastRowAtTheEnd(*currencies->tableView());
    EXPECT_LE(last.maxY(), lowestClearY() + 0.5);
    ASSERT_TRUE(driver->snapshot(std::string("currency-list-end-") + GetParam() + ".png").isOk());
}

// The last account card's buttons (Currency, Reset) are not covered by the floating Add Account
// button, which a click there used to reach instead.
TEST_P(ScrollsClearOfBars, LastAccountCardsButtonsClearOfTheAddButton)
{
    launch(GetParam());
    waitForBackgroundWork();
    for (const char* name : { "Bank", "Cash", "Card", "Savings" }) {
        auto account = AccountManager().addAccountWithName(name, base::Clock::now(), "USD", 0);
        ASSERT_TRUE(account);
        ASSERT_TRUE(AccountReordering().appendAccount(account->text("accountId"), name).isOk());
    }
    if (tablet()) {
        root().splitViewCtrl()->leftView()->selectMenuRow(0);
        driver->advance(1);
    }
    ASSERT_TRUE(driver->tapId("dashboard.accounts").isOk());
    driver->advance(1);
    auto button = driver->findId("accounts.add");
    ASSERT_TRUE(button);
    std::shared_ptr<ui::View> tableView;
    for (auto* view = button->superview(); view && !tableView; view = view->superview()) {
        for (const auto& sibling : view->subviews()) {
            if (auto summary = std::dynamic_pointer_cast<AccountSummaryTableView>(sibling))
                tableView = summary->tableView_();
        }
    }
    ASSERT_TRUE(tableView);
    auto& table = static_cast<ui::TableView&>(*tableView);
    const auto card = lastRowAtTheEnd(table);
    const auto add = button->convertRect(button->bounds(), nullptr);
    for (const char* id : { "account.currency", "account.reset" }) {
        std::shared_ptr<ui::View> last;
        auto cell = table.cellForRowAtIndexPath({ 0, table.numberOfRowsInSection(0) - 1 });
        ASSERT_TRUE(cell);
        std::function<void(ui::View&)> findIn = [&](ui::View& view) {
            for (const auto& subview : view.subviews()) {
                if (subview->accessibilityIdentifier() == id)
                    last = subview;
                findIn(*subview);
            }
        };
        findIn(*cell);
        ASSERT_TRUE(last) << id;
        const auto frame = last->convertRect(last->bounds(), nullptr);
        EXPECT_FALSE(frame.intersects(add))
            << id << " at " << frame.minY() << "–" << frame.maxY() << ", the Add Account button from " << add.minY();
        EXPECT_LE(frame.maxY(), lowestClearY() + 0.5) << id;
    }
    EXPECT_LE(card.maxY(), add.minY());
    ASSERT_TRUE(driver->snapshot(std::string("accounts-end-") + GetParam() + ".png").isOk());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScrollsClearOfBars, ::testing::Values("iPhone 6", "iPad"),
    [](const auto& info) { return std::string(info.param) == "iPad" ? "Tablet" : "Phone"; });

} // namespace
