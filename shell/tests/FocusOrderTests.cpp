// The Tab stops of the app's main screens, on the phone and the tablet: their order and their
// names.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"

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
        // The period's name comes with the rows, read in the background.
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
// menu and the pane are each a group, the menu first, and each runs top to bottom.
TEST_F(FocusOrderTest, TheTabletsSideMenuComesFirstAndEachScreenRunsTopToBottom)
{
    start("iPad");
    EXPECT_EQ(chain(), "Menu, Recent, Select Account, Accounts, Previous, Jan 2026, Add");
    showHistory();
    EXPECT_EQ(chain(), "Menu, Select Account, Previous, January - 2026, Search, Transactions");

    start("iPhone 6");
    showHistory();
    EXPECT_EQ(chain(),
        "Select Account, Previous, January - 2026, Search, Transactions, Home, History, Add, Reports, "
        "Settings");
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
// tab bar. It ends above the bar now.
TEST_F(FocusOrderTest, HistorysListRingEndsAboveTheTabBar)
{
    start("iPhone 6");
    showHistory();
    auto& focus = window().keyboardFocus();
    ui::View* list = nullptr;
    for (auto* stop : focus.chain())
        list = stop->accessibilityIdentifier() == "history.table" ? stop : list;
    ASSERT_TRUE(list);
    ASSERT_TRUE(focus.focus(*list));
    auto& bar = root().tabBarController()->tabBar();
    const double barTop = bar.convertRect(bar.bounds(), nullptr).minY();
    const auto ring = focus.ringRect(*list);
    ASSERT_GT(ring.height(), 0);
    EXPECT_LT(ring.maxY() + 1, barTop) << "the ring ends at " << ring.maxY() << ", the tab bar starts at " << barTop;
}

} // namespace
