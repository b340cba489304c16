// The Tab stops of the app's main screens, on the phone and the tablet: their order and their
// names.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include "shell/LeftViewController.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

namespace {

class FocusOrderTest : public ShellLaunchTest {
protected:
    RootViewCtrl& root() { return *delegate->rootViewCtrl(); }
    ui::Window& window() { return *root().view()->window(); }

    void start(const char* device)
    {
        shutDown();
        launch(device);
        waitForBackgroundWork();
    }

    // The History screen, with no field holding the keys.
    void showHistory()
    {
        root().openHistorySearch();
        driver->pumpUntilIdle();
        window().endEditing(true);
        driver->pumpUntilIdle();
        waitForHistoryRows();
    }
    // The period's name comes with the rows, read in the background: however long a loaded
    // machine takes to read them.
    void waitForHistoryRows()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline && !hasLoaded()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            driver->pumpUntilIdle();
        }
    }
    bool hasLoaded()
    {
        for (auto* stop : window().keyboardFocus().chain()) {
            if (stop->accessibilityIdentifier() == "history.filter")
                return !stop->accessibilityLabel().empty();
        }
        return false;
    }

    // The chain as "name, name, ...": a stop's name, else "(id)".
    std::string chain()
    {
        std::string text;
        for (auto* stop : window().keyboardFocus().chain()) {
            auto name = stop->accessibilityLabel();
            text += (text.empty() ? "" : ", ") + (name.empty() ? "(" + stop->accessibilityIdentifier() + ")" : name);
        }
        return text;
    }
};

// On the tablet the side menu, a tall list on the left, sat in the middle of Home's order (after
// the buttons at the top of the pane, before the rest), and in History it pulled the whole pane
// into one "line" beside it, which put the rows before the search field and the period. Now the
// menu and the pane are each a group, the menu first, and each runs top to bottom. (History has no
// transactions here: its empty list is no stop.)
TEST_F(FocusOrderTest, TheTabletsSideMenuComesFirstAndEachScreenRunsTopToBottom)
{
    start("iPad");
    EXPECT_EQ(chain(), "Menu, Recent, Select Account, Accounts, Previous, Jan 2026, Add");
    showHistory();
    EXPECT_EQ(chain(), "Menu, Select Account, Previous, January - 2026, Search");

    start("iPhone 6");
    showHistory();
    EXPECT_EQ(chain(), "Select Account, Previous, January - 2026, Search, Home, History, Add, Reports, Settings");
}

// Every stop of the main screens has a name: the add tab (an icon alone) and the tablet's side
// menu had none, and the image buttons, the period and the list of History spoke only an id.
TEST_F(FocusOrderTest, EveryStopOfTheMainScreensHasAName)
{
    for (const char* device : { "iPhone 6", "iPad" }) {
        start(device);
        for (const char* screen : { "Home", "History" }) {
            if (std::string(screen) == "History")
                showHistory();
            for (auto* stop : window().keyboardFocus().chain())
                EXPECT_NE(stop->accessibilityLabel(), "")
                    << device << ", " << screen << ": " << stop->accessibilityIdentifier() << " has no name";
        }
    }
}

// History's list runs down under the tab bar: its ring was drawn round the whole list, over the
// tab bar. It ends above the bar now, round the last row too (a list with no rows is no stop: a
// dozen expenses are booked first).
TEST_F(FocusOrderTest, HistorysListRingEndsAboveTheTabBar)
{
    start("iPhone 6");
    auto account = AccountManager().getDefaultAccount();
    ASSERT_TRUE(account);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            base::Decimal::fromString("4.5").value(), "Food", base::Clock::now(), "None", "", nullptr, account));
    }
    ASSERT_TRUE(StoreContext::get()->save().isOk());
    driver->advance(1);
    showHistory();
    auto& focus = window().keyboardFocus();
    ui::View* list = nullptr;
    for (auto* stop : focus.chain())
        list = stop->accessibilityIdentifier() == "history.table" ? stop : list;
    ASSERT_TRUE(list);
    ASSERT_TRUE(focus.focus(*list));
    driver->pressKey(ui::Key::End);
    auto& bar = root().tabBarController()->tabBar();
    const double barTop = bar.convertRect(bar.bounds(), nullptr).minY();
    const auto ring = focus.ringRect(*list);
    ASSERT_GT(ring.height(), 0);
    EXPECT_LT(ring.maxY() + 1, barTop) << "the ring ends at " << ring.maxY() << ", the tab bar starts at " << barTop;
}

// What is wrong with `name` as what a reader of the screen says for `stop`: nothing (""), no
// name, a number, an internal id such as "report.prev_arrow" or "PasscodeLockButton", or the
// value a picker shows ("None") in place of what it sets.
std::string faultOfName(const ui::View& stop, const std::string& name)
{
    if (name.empty())
        return "no name";
    if (std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isalpha(c); }))
        return "a number";
    static const std::regex id(R"([A-Za-z0-9][._][A-Za-z])");
    static const std::regex runTogether(R"(^[A-Z][a-z]+([A-Z][a-z]+)+$)");
    if (std::regex_search(name, id) || std::regex_search(name, runTogether))
        return "an id";
    if (const auto* picker = dynamic_cast<const ui::PickerView*>(&stop)) {
        std::string value;
        for (int component = 0; component < picker->numberOfComponents(); ++component)
            value += (component > 0 ? ", " : "")
                + picker->titleForRow(picker->selectedRowInComponent(component), component);
        if (name == value)
            return "the value it shows";
    }
    return "";
}

// Tab through every stop of the main screens, of the screens they lead to and of the popups they
// open, on the phone and the tablet: each focused stop has a name a person would say. The
// Expense/Income switch of the new transaction said "0" or "1", the Settings and Utilities lists
// nothing, and the account row of the form, the report arrows, the Reports account button, the
// Backup button and the Timeline's figures only an id; the lists of the currency, account and
// category popups said their ids, the passcode's button "PasscodeLockButton", the recurring
// picker its value ("None") and the tablet's theme sheet nothing.
TEST_F(FocusOrderTest, EveryStopSaysANameAPersonWouldSay)
{
    struct Screen {
        const char* name;
        int place; // the tab on the phone, the side menu's row on the tablet; -1: a new expense
        std::vector<const char*> taps; // what is tapped in turn (an id when it has a dot, or says nothing)
    };
    const std::vector<Screen> phone = {
        { "Home", 0, {} },
        { "Accounts", 0, { "dashboard.accounts" } },
        { "History", 1, {} },
        { "Reports", 3, {} },
        { "category report", 3, { "reports.row.0" } },
        { "top expenses", 3, { "reports.row.1" } },
        { "top income", 3, { "reports.row.2" } },
        { "Timeline", 3, { "reports.row.3" } },
        { "Settings", 4, {} },
        { "Account Settings", 4, { "Account Settings" } },
        { "General Settings", 4, { "General Settings" } },
        { "Utilities", 4, { "Utilities" } },
        { "Backup / Restore", 4, { "Utilities", "Backup / Restore" } },
        { "Recurring Transactions", 4, { "Utilities", "Recurring Transactions" } },
        { "Security", 4, { "Security" } },
        { "App Themes", 4, { "App Themes" } },
        { "Categories", 4, { "Categories" } },
        { "export popup", 3, { "reports.row.4" } },
        { "new expense", -1, {} },
        // The popups and sheets the screens open.
        { "currency popup", 0, { "dashboard.accounts", "Currency, Home" } },
        { "Home's account sheet", 0, { "Select Account" } },
        { "passcode lock", 4, { "Security", "Passcode Lock", "Passcode Lock" } },
        { "new expense's account popup", -1, { "HeaderView.account" } },
        { "new expense's category popup", -1, { "ExpenseTableView.Category" } },
        { "new expense's recurring popup", -1, { "ExpenseTableView.Recurring" } },
    };
    enum MenuRow { Accounts = 0, History, Themes, Reports, Security, Utilities, Settings, Recent };
    const std::vector<Screen> tablet = {
        { "Home", Accounts, {} },
        { "Accounts", Accounts, { "dashboard.accounts" } },
        { "History", History, {} },
        { "App Themes", Themes, {} },
        { "Reports", Reports, {} },
        { "category report", Reports, { "reports.row.0" } },
        { "Timeline", Reports, { "reports.row.3" } },
        { "Security", Security, {} },
        { "Utilities", Utilities, {} },
        { "Backup / Restore", Utilities, { "Backup / Restore" } },
        { "Settings", Settings, {} },
        { "General Settings", Settings, { "General Settings" } },
        { "Recent", Recent, {} },
        { "export popup", Reports, { "reports.row.4" } },
        { "new expense", -1, {} },
        { "theme sheet", Themes, { "ThemeSelectionStrip" } },
        { "passcode lock", Security, { "Passcode Lock", "Passcode Lock" } },
        { "new expense's category popup", -1, { "ExpenseTableView.Category" } },
    };
    std::string faults;
    for (const char* device : { "iPhone 6", "iPad" }) {
        const bool isTablet = std::string(device) == "iPad";
        for (const auto& screen : isTablet ? tablet : phone) {
            // Each screen on a fresh start, so that no popup or form of the one before is left.
            start(device);
            if (screen.place < 0) {
                root().openExpense();
            } else if (isTablet) {
                root().splitViewCtrl()->leftView()->selectMenuRow(screen.place);
            } else if (screen.place == 1) {
                showHistory();
            } else {
                root().tabBarController()->setSelectedIndex(std::size_t(screen.place));
            }
            driver->advance(1);
            if (isTablet && screen.place == History)
                waitForHistoryRows();
            for (const std::string tapped : screen.taps) {
                auto status = tapped.find('.') == std::string::npos ? driver->tap(tapped) : driver->tapId(tapped);
                if (!status.isOk() && tapped.find('.') == std::string::npos && driver->findId(tapped))
                    status = driver->tapId(tapped);
                ASSERT_TRUE(status.isOk()) << device << ", " << screen.name << ": " << status.message();
                driver->advance(1);
            }
            const auto stops = window().keyboardFocus().chain().size();
            EXPECT_GT(stops, 0u) << device << ", " << screen.name;
            for (std::size_t i = 0; i < stops; ++i) {
                driver->pressKey(ui::Key::Tab);
                auto* focused = window().keyboardFocus().focusedView();
                if (!focused) {
                    faults += std::string(device) + ", " + screen.name + ": Tab focused nothing\n";
                    continue;
                }
                auto name = focused->accessibilityLabel();
                if (auto fault = faultOfName(*focused, name); !fault.empty())
                    faults += std::string(device) + ", " + screen.name + ": " + focused->accessibilityIdentifier()
                        + " says \"" + name + "\", " + fault + "\n";
            }
        }
    }
    EXPECT_EQ(faults, "");
}

} // namespace
