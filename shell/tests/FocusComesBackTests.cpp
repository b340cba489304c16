// Where the keys act in the app after a screen, popup or chooser comes and goes: the ring comes back
// on the same account's button after a save reloaded the accounts, Back rings the row that opened
// a report, and the period choosers are lists that open on their ticked row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/InputRouter.h"
#include "platform/ui/ChoiceList.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "accounts/AccountReordering.h"
#include "accounts/screens/CurrencyListView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "history/FilterOptions.h"
#include "interface/AppThemeConfig.h"
#include "shell/LeftViewController.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"

namespace {

class FocusComesBackTest : public ShellLaunchTest {
protected:
    void start(const char* device, const char* theme = "Tallibo Light")
    {
        shutDown();
        AppThemeConfig::instance().setTheme(theme);
        launch(device);
        waitForBackgroundWork();
    }

    ui::Window& window() { return *root().view()->window(); }
    ui::KeyboardFocus& focus() { return window().keyboardFocus(); }

    void key(ui::Key which, bool alt = false)
    {
        ui::KeyEvent event;
        event.key = which;
        event.alt = alt;
        host::InputRouter::deliver(event);
        driver->advance(1);
    }

    // Tabs until the focused stop satisfies `wanted`; false when a round of the chain never does.
    bool tabTo(const std::function<bool(ui::View&)>& wanted)
    {
        const auto stops = focus().chain().size() + 8; // the chain grows as a list scrolls
        for (std::size_t i = 0; i < stops; ++i) {
            key(ui::Key::Tab);
            if (auto* focused = focus().focusedView(); focused && wanted(*focused))
                return true;
        }
        return false;
    }

    std::shared_ptr<AccountRecord> addAccount(const char* name)
    {
        auto account = AccountManager().addAccountWithName(name, base::Clock::now(), "USD", 0);
        if (!account) {
            ADD_FAILURE() << "the account " << name << " could not be added";
            return nullptr;
        }
        EXPECT_TRUE(AccountReordering().appendAccount(account->text("accountId"), name).isOk());
        return account;
    }

    static std::string currencyOf(const char* name)
    {
        auto account = AccountManager().getAccountForAccountName(name);
        return account ? account->text("currencyCode") : "(gone)";
    }
};

// On the Accounts screen of Home, Savings and Travel, with the ring on Travel's Currency, an expense
// booked on Travel brought the ring back on Home's Currency (the cards were rebuilt after the save
// and the focus was put back by place): Enter, Down, Down and Enter then changed Home's currency.
// The ring comes back on Travel's Currency, and those keys change Travel's.
TEST_F(FocusComesBackTest, ASaveOnTravelBringsTheRingBackToTravelsCurrency)
{
    start("iPhone 6");
    addAccount("Savings");
    auto travel = addAccount("Travel");
    ASSERT_TRUE(driver->tapId("dashboard.accounts").isOk());
    driver->advance(1);
    const std::string travelsCurrency = "account " + travel->text("accountId") + " currency";
    ASSERT_TRUE(tabTo([&](ui::View& stop) { return stop.focusIdentity() == travelsCurrency; }))
        << "Tab never reached Travel's Currency";

    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        driver->pressShortcut(U'n');
        driver->advance(1);
        auto* form = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
        ASSERT_TRUE(form) << "Ctrl+N opened no form";
        form->didAccountSelected(travel);
        form->visibleForm().didAmountEntered(base::Decimal(60));
        driver->pressShortcut(U's');
        driver->advance(1);
        ASSERT_FALSE(root().presentedViewController()) << "Ctrl+S did not save the form";

        auto* focused = focus().focusedView();
        ASSERT_TRUE(focused) << "nothing is focused after the save";
        EXPECT_EQ(focused->focusIdentity(), travelsCurrency) << "the ring is on " << focused->focusIdentity();
        EXPECT_TRUE(focus().isRingShown());
    }

    key(ui::Key::Return);
    key(ui::Key::Down);
    key(ui::Key::Down);
    key(ui::Key::Return);
    EXPECT_EQ(currencyOf("Home"), "USD") << "the keys changed Home's currency";
    EXPECT_EQ(currencyOf("Savings"), "USD");
    EXPECT_NE(currencyOf("Travel"), "USD") << "the keys did not change Travel's currency";
}

// Back from a report left the Reports menu with no ring and its keys on a row nobody saw. Alt+Left
// now rings the row that opened the report, and Enter opens that report again.
TEST_F(FocusComesBackTest, BackFromAReportRingsTheRowThatOpenedIt)
{
    start("iPhone 6");
    root().tabBarController()->setSelectedIndex(3);
    driver->advance(1);
    ui::TableView* menu = nullptr;
    ASSERT_TRUE(tabTo([&](ui::View& stop) {
        menu = dynamic_cast<ui::TableView*>(&stop);
        return menu != nullptr;
    })) << "Tab never reached the Reports menu";
    // The menu rings its first row; three Downs step to Timeline.
    for (int i = 0; i < 3; ++i)
        key(ui::Key::Down);
    ASSERT_TRUE(menu->indexPathForKeyRow());
    ASSERT_EQ(menu->indexPathForKeyRow()->row, 3) << "Timeline";
    auto* reports = dynamic_cast<ui::NavigationController*>(root().tabBarController()->selectedViewController());
    ASSERT_TRUE(reports);
    key(ui::Key::Return);
    ASSERT_EQ(reports->viewControllers().size(), 2u) << "Enter opened no report";
    const auto timeline = reports->topViewController()->title();
    // The report opens with the ring in it: the keys act there before Back.
    ASSERT_TRUE(focus().focusedView());
    EXPECT_TRUE(focus().focusedView()->isDescendantOfView(reports->topViewController()->view().get()))
        << "the report opened with the ring outside it";

    key(ui::Key::Left, true);
    ASSERT_EQ(reports->viewControllers().size(), 1u) << "Alt+Left did not go back";
    EXPECT_EQ(focus().focusedView(), menu) << "the ring is not on the menu";
    EXPECT_TRUE(focus().isRingShown());
    ASSERT_TRUE(menu->indexPathForKeyRow());
    EXPECT_EQ(menu->indexPathForKeyRow()->row, 3);
    key(ui::Key::Return);
    ASSERT_EQ(reports->viewControllers().size(), 2u) << "Enter opened no report";
    EXPECT_EQ(reports->topViewController()->title(), timeline);
}

// The period choosers opened with no focus, their rows were stops of their own (Tab landed on "All"
// rather than the ticked "This Month"), and Up, Down and End did nothing. Each is a list now that
// opens on its ticked row with the ring, moves by the arrows and takes the row by Enter.
TEST_F(FocusComesBackTest, ThePeriodChoosersAreListsThatOpenOnTheirTickedRow)
{
    struct Chooser {
        const char* name;
        int place; // the tab on the phone, the side menu's row on the tablet
        std::vector<const char*> taps; // what is tapped in turn (an id when it has a dot)
        const char* ticked; // the row the list opens on
        const char* afterDown; // the row Down moves the ring to
        std::function<std::string()> chosen; // what the screen shows as chosen, once Enter took it
    };
    const std::vector<Chooser> choosers = {
        { "history-filter", 1, { "history.filter" }, "Month", "Year",
            [] { return std::string(FilterOptions::instance().type_() == 3 ? "Year" : "another kind"); } },
        { "dashboard-filter", 0, { "dashboard.period" }, "Month", "Year",
            [this] {
                return driver->findId("dashboard.period")->accessibilityLabel() == "2026" ? "Year" : "another";
            } },
        { "export-period", 3, { "reports.row.4", "EmailTransactionView.row1" }, "This Month", "This Year",
            [this] { return driver->findId("EmailTransactionView.row1")->accessibilityLabel(); } },
        { "export-type", 3, { "reports.row.4", "EmailTransactionView.row2" }, "All", "Income",
            [this] { return driver->findId("EmailTransactionView.row2")->accessibilityLabel(); } },
        // It was added over the popup without becoming its key scope.
        { "export-account", 3, { "reports.row.4", "EmailTransactionView.row0" }, "Home", "Travel",
            [this] { return driver->findId("EmailTransactionView.row0")->accessibilityLabel(); } },
    };
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            for (const auto& c : choosers) {
                const std::string where = std::string(c.name) + ", " + device + ", " + theme;
                SCOPED_TRACE(where);
                start(device, theme);
                if (!AccountManager().getAccountForAccountName("Travel"))
                    addAccount("Travel");
                const bool tablet = std::string(device) == "iPad";
                enum MenuRow { Accounts = 0, History, Themes, Reports };
                if (tablet)
                    root().splitViewCtrl()->leftView()->selectMenuRow(
                        c.place == 0 ? Accounts : (c.place == 1 ? History : Reports));
                else
                    root().tabBarController()->setSelectedIndex(std::size_t(c.place));
                driver->advance(1);
                // The taps that open the chooser; again, only the last (the popup under it stays).
                auto open = [&](bool again) -> ui::ChoiceList* {
                    for (std::size_t i = again ? c.taps.size() - 1 : 0; i < c.taps.size(); ++i) {
                        const std::string tapped = c.taps[i];
                        auto status
                            = tapped.find('.') == std::string::npos ? driver->tap(tapped) : driver->tapId(tapped);
                        EXPECT_TRUE(status.isOk()) << status.message();
                        driver->advance(1);
                    }
                    return dynamic_cast<ui::ChoiceList*>(focus().focusedView());
                };
                auto* list = open(false);
                ASSERT_TRUE(list) << "the chooser opened without the focus on its list";
                EXPECT_TRUE(focus().isRingShown());
                auto ringed = [&list] {
                    auto row = list->keyRow();
                    return row ? list->rows()[*row]->accessibilityLabel() : std::string("(no row)");
                };
                EXPECT_EQ(ringed(), c.ticked);
                const std::string shade = AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light";
                ASSERT_TRUE(driver
                                ->snapshot(std::string("chooser-") + c.name + (tablet ? "-tablet-" : "-phone-") + shade
                                    + ".png")
                                .isOk());
                key(ui::Key::Down);
                EXPECT_EQ(ringed(), c.afterDown);
                key(ui::Key::Return);
                driver->advance(1);
                EXPECT_FALSE(focus().focusedView() == list) << "the chooser stayed";
                EXPECT_NE(c.chosen().find(c.afterDown), std::string::npos) << "shows " << c.chosen();

                // Opened again on the new choice, Up and Enter take the first one back (the app
                // keeps some choices for its next start).
                list = open(true);
                ASSERT_TRUE(list) << "the chooser opened again without the focus on its list";
                EXPECT_EQ(ringed(), c.afterDown);
                key(ui::Key::Up);
                EXPECT_EQ(ringed(), c.ticked);
                key(ui::Key::Return);
                driver->advance(1);
            }
        }
    }
}

} // namespace
