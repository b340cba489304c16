#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

#include "accounts/AccountReordering.h"
#include "accounts/screens/AccountListTableView.h"
#include "accounts/screens/AccountSummaryTableView.h"
#include "accounts/screens/AccountSummaryViewController.h"
#include "history/screens/HistoryViewController.h"
#include "settings/screens/CurrencyListTableViewCtrl.h"
#include "settings/screens/SwitchRowsViewCtrl.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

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

// ---- Every scrolling screen, walked to its end ----

// The bars on screen that lie over content: tab bars, navigation bars and toolbars.
void collectBars(ui::View& view, std::vector<ui::View*>& bars)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    if (dynamic_cast<ui::TabBar*>(&view) || dynamic_cast<ui::NavigationBar*>(&view)
        || dynamic_cast<ui::Toolbar*>(&view)) {
        if (view.isShownOnScreen())
            bars.push_back(&view);
        return;
    }
    for (const auto& subview : view.subviews())
        collectBars(*subview, bars);
}

// The lists and other scroll views on screen whose content moves up and down (text views aside).
void collectScrollers(ui::View& view, std::vector<std::shared_ptr<ui::ScrollView>>& found)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    auto* scroller = dynamic_cast<ui::ScrollView*>(&view);
    if (scroller && !dynamic_cast<ui::TextView*>(&view) && scroller->isScrollEnabled() && view.isShownOnScreen()
        && scroller->maximumContentOffset().y > scroller->minimumContentOffset().y + 0.5)
        found.push_back(std::static_pointer_cast<ui::ScrollView>(view.sharedView()));
    for (const auto& subview : view.subviews())
        collectScrollers(*subview, found);
}

bool isInside(const ui::View& view, const ui::View& ancestor)
{
    for (const ui::View* above = &view; above; above = above->superview())
        if (above == &ancestor)
            return true;
    return false;
}

// The lowest row shown in `view`'s subtree, in the window: a table's or collection's cell, else a
// text.
void lowestRow(ui::View& view, std::optional<ui::Rect>& lowest)
{
    for (const auto& subview : view.subviews()) {
        if (subview->isHidden() || subview->alpha() < 0.01)
            continue;
        auto* label = dynamic_cast<ui::Label*>(subview.get());
        const bool row = dynamic_cast<ui::TableViewCell*>(subview.get())
            || dynamic_cast<ui::CollectionViewCell*>(subview.get()) || (label && !label->text().empty());
        if (!row) {
            lowestRow(*subview, lowest);
            continue;
        }
        const auto frame = subview->convertRect(subview->bounds(), nullptr);
        if (!lowest || frame.maxY() > lowest->maxY())
            lowest = frame;
    }
}

// The last row of a table or collection, else the lowest row shown in a scroll view (a page of a
// report), in the window; nothing when it is not on show.
std::optional<ui::Rect> lastRowInWindow(ui::ScrollView& scroller)
{
    auto inWindow
        = [](const ui::View& view) { return const_cast<ui::View&>(view).convertRect(view.bounds(), nullptr); };
    if (auto* table = dynamic_cast<ui::TableView*>(&scroller)) {
        for (int section = table->numberOfSections() - 1; section >= 0; --section) {
            const int rows = table->numberOfRowsInSection(section);
            if (rows == 0)
                continue;
            auto cell = table->cellForRowAtIndexPath({ section, rows - 1 });
            return cell ? std::optional(inWindow(*cell)) : std::nullopt;
        }
        return std::nullopt;
    }
    if (auto* collection = dynamic_cast<ui::CollectionView*>(&scroller)) {
        for (int section = collection->numberOfSections() - 1; section >= 0; --section) {
            const int items = collection->numberOfItemsInSection(section);
            if (items == 0)
                continue;
            auto cell = collection->cellForItemAtIndexPath(ui::IndexPath::forItem(items - 1, section));
            return cell ? std::optional(inWindow(*cell)) : std::nullopt;
        }
        return std::nullopt;
    }
    std::optional<ui::Rect> lowest;
    lowestRow(scroller, lowest);
    return lowest;
}

// "table", "collection" or "scroll view", with its identifier when it has one.
std::string kindOf(const ui::ScrollView& scroller)
{
    std::string kind = dynamic_cast<const ui::TableView*>(&scroller) ? "table"
        : dynamic_cast<const ui::CollectionView*>(&scroller)         ? "collection"
                                                                     : "scroll view";
    if (!scroller.accessibilityIdentifier().empty())
        kind += " " + scroller.accessibilityIdentifier();
    return kind;
}

std::string describe(const ui::Rect& rect)
{
    return "y " + std::to_string(int(std::lround(rect.minY()))) + "–" + std::to_string(int(std::lround(rect.maxY())));
}

// What is wrong with `scroller` at its end: its last row cut by the list's own edges, or under a bar.
std::string endFaults(ui::ScrollView& scroller, const std::string& what)
{
    const std::string name = what + " (" + describe(scroller.convertRect(scroller.bounds(), nullptr)) + ")";
    auto row = lastRowInWindow(scroller);
    if (!row)
        return name + ": no last row on show at the end\n";
    std::string faults;
    const auto visible = scroller.convertRect(scroller.bounds(), nullptr);
    if (row->minY() < visible.minY() - 0.5 || row->maxY() > visible.maxY() + 0.5)
        faults += name + ": the last row at " + describe(*row) + " is cut by the list's edge\n";
    std::vector<ui::View*> bars;
    collectBars(*scroller.window(), bars);
    for (auto* bar : bars) {
        if (isInside(*bar, scroller))
            continue;
        const auto covered = bar->convertRect(bar->bounds(), nullptr).intersection(*row);
        if (covered.height() > 0.5 && covered.width() > 0.5)
            faults += name + ": the last row at " + describe(*row) + " lies " + std::to_string(int(covered.height()))
                + " points under a bar at " + describe(bar->convertRect(bar->bounds(), nullptr)) + "\n";
    }
    return faults;
}

// The app with enough rows that its lists scroll: expenses and incomes of today in more categories
// than the category report's legend shows at once, and more accounts than the account list shows.
class EveryScreenScrollsClearOfBars : public ScrollsClearOfBars {
protected:
    void launchWithRows()
    {
        launch(GetParam());
        waitForBackgroundWork();
        auto account = AccountManager().getDefaultAccount();
        ASSERT_TRUE(account);
        const char* categories[] = { "Apparel", "Groceries", "Insurance", "Medical", "Other", "Coffee", "Breakfast",
            "Lunch", "Fuel", "Mobile Bill", "Electric Bill" };
        int cents = 1250;
        for (const char* category : categories) {
            ASSERT_TRUE(
                ExpenseControl().addNewExpenseWithAmount(*base::Decimal::fromString(std::to_string(cents / 100)),
                    category, base::Clock::now(), "None", "", nullptr, account));
            cents += 731;
        }
        ASSERT_TRUE(StoreContext::get()->save().isOk());
        for (const char* name : { "Bank", "Cash", "Card", "Savings", "Travel fund", "Shares" }) {
            auto added = AccountManager().addAccountWithName(name, base::Clock::now(), "USD", 0);
            ASSERT_TRUE(added);
            ASSERT_TRUE(AccountReordering().appendAccount(added->text("accountId"), name).isOk());
        }
        driver->advance(1);
    }

    ui::Window& window() { return *root().view()->window(); }

    // Back to the first screen of each tab (phone), with nothing presented.
    void reset()
    {
        if (root().presentedViewController())
            root().dismissViewController(false);
        if (!tablet()) {
            for (const auto& tab : root().tabBarController()->viewControllers())
                if (auto* stack = dynamic_cast<ui::NavigationController*>(tab.get()))
                    stack->popToRootViewController(false);
        }
        driver->advance(1);
    }

    // One step of the way to a screen: "tab:History" taps a tab, "menu:3" picks the tablet's menu
    // row, "id:reports.row.0" taps by accessibility identifier, anything else taps the row or button
    // of that text. Answers what went wrong, nothing when the step was taken.
    std::string step(const std::string& how)
    {
        base::Status status;
        if (how.starts_with("tab:")) {
            auto& tabs = *root().tabBarController();
            for (std::size_t index = 0; index < tabs.viewControllers().size(); ++index) {
                if (tabs.viewControllers()[index]->tabBarItem().title() == how.substr(4))
                    status = driver->tapView(tabs.tabBar().itemView(index)->sharedView());
            }
        } else if (how.starts_with("menu:")) {
            root().splitViewCtrl()->leftView()->selectMenuRow(std::stoi(how.substr(5)));
        } else if (how.starts_with("id:")) {
            status = driver->tapId(how.substr(3));
        } else {
            // A row's title is a label that takes no touches: the row is tapped.
            auto shown = driver->find(how);
            for (auto* above = shown.get(); above; above = above->superview()) {
                if (dynamic_cast<ui::TableViewCell*>(above)) {
                    shown = above->sharedView();
                    break;
                }
            }
            status = shown ? driver->tapView(shown) : base::Status::other("nothing shows " + how);
        }
        driver->advance(1);
        return status.isOk() ? std::string() : how + ": " + status.message();
    }

    // History's loads under way. Each answers on the main queue with a reload of the list, which
    // drops a row selected meanwhile.
    bool historyLoading()
    {
        HistoryViewController* history = nullptr;
        if (tablet()) {
            history = root().splitViewCtrl()->historyViewCtrl().get();
        } else {
            for (const auto& tab : root().tabBarController()->viewControllers())
                if (auto* found = dynamic_cast<HistoryViewController*>(tab.get()))
                    history = found;
        }
        return history && history->isLoading();
    }

    // Lets the screen's rows arrive: its spinners stop and History's loads have answered (it loads
    // on a queue of its own, and shows no spinner for an answer it waits for).
    void settle()
    {
        auto spinning = [this] {
            if (historyLoading())
                return true;
            std::vector<ui::View*> pending { &window() };
            while (!pending.empty()) {
                auto* view = pending.back();
                pending.pop_back();
                if (view->isHidden())
                    continue;
                if (auto* spinner = dynamic_cast<ui::ActivityIndicatorView*>(view);
                    spinner && spinner->isAnimating() && spinner->isShownOnScreen())
                    return true;
                for (const auto& subview : view->subviews())
                    pending.push_back(subview.get());
            }
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (spinning() && std::chrono::steady_clock::now() < deadline) {
            driver->advance(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        driver->advance(1);
    }

    // Every list of the screen on show, scrolled to its end by the wheel.
    std::string walkToTheEnds(const std::string& screen, std::string& lists)
    {
        std::vector<std::shared_ptr<ui::ScrollView>> scrollers;
        collectScrollers(window(), scrollers);
        std::string faults;
        for (const auto& scroller : scrollers) {
            if (!scroller->window())
                continue;
            auto status = driver->scrollView(scroller, 0, 100000);
            if (!status.isOk())
                faults += screen + ": cannot scroll a list: " + status.message() + "\n";
            driver->advance(2); // the indicators fade
            faults += endFaults(*scroller, screen + " " + kindOf(*scroller));
            lists += screen + " " + kindOf(*scroller) + "; ";
        }
        return faults;
    }
};

// Every screen with a list that scrolls, on the phone (under the tab bar) and on the tablet (in
// the split view's pane), scrolled to its end by the wheel, shows the last row of each of its lists
// whole and clear of every bar.
TEST_P(EveryScreenScrollsClearOfBars, LastRowsWholeAndClearOfEveryBar)
{
    struct Screen {
        const char* name;
        std::vector<std::string> phone; // the steps from the tab bar
        std::vector<std::string> tablet; // the steps from the side menu
    };
    const std::vector<Screen> screens = {
        { "home", { "tab:Home" }, { "menu:0" } },
        { "accounts", { "tab:Home", "id:dashboard.accounts" }, { "menu:0", "id:dashboard.accounts" } },
        { "history", { "tab:History" }, { "menu:1" } }, { "reports", { "tab:Reports" }, { "menu:3" } },
        { "category-report", { "tab:Reports", "id:reports.row.0" }, { "menu:3", "id:reports.row.0" } },
        { "top-income", { "tab:Reports", "id:reports.row.1" }, { "menu:3", "id:reports.row.1" } },
        { "top-expense", { "tab:Reports", "id:reports.row.2" }, { "menu:3", "id:reports.row.2" } },
        { "timeline", { "tab:Reports", "id:reports.row.3" }, { "menu:3", "id:reports.row.3" } },
        { "settings", { "tab:Settings" }, { "menu:6" } },
        { "account-settings", { "tab:Settings", "Account Settings" }, { "menu:6", "Account Settings" } },
        { "currencies", { "tab:Settings", "Account Settings", "Select Currency" },
            { "menu:6", "Account Settings", "Select Currency" } },
        { "general-settings", { "tab:Settings", "General Settings" }, { "menu:6", "General Settings" } },
        { "utilities", { "tab:Settings", "Utilities" }, { "menu:5" } },
        { "security", { "tab:Settings", "Security" }, { "menu:4" } },
        { "themes", { "tab:Settings", "App Themes" }, { "menu:2" } },
        { "categories", { "tab:Settings", "Categories" }, { "menu:6", "Categories" } },
        { "recent", {}, { "menu:7" } }, // the phone shows Recent on Home
    };
    launchWithRows();
    std::string faults;
    std::string lists;
    for (const auto& screen : screens) {
        if ((tablet() ? screen.tablet : screen.phone).empty())
            continue;
        reset();
        std::string missed;
        for (const auto& how : tablet() ? screen.tablet : screen.phone)
            if (missed.empty())
                missed = step(how);
        if (!missed.empty()) {
            faults += std::string(screen.name) + ": not reached: " + missed + "\n";
            continue;
        }
        settle();
        faults += walkToTheEnds(screen.name, lists);
        if (std::string(screen.name) == "history") {
            ASSERT_TRUE(driver->snapshot(std::string("history-end-") + GetParam() + ".png").isOk());
        }
    }
    EXPECT_EQ(faults, "");
    // The rows given make these lists longer than their screens (the tablet's are taller).
    const std::vector<std::string> scrolling = tablet()
        ? std::vector<std::string> { "accounts table", "history table", "category-report scroll view",
              "currencies table" }
        : std::vector<std::string> { "accounts table", "history table", "category-report scroll view",
              "top-expense table", "timeline scroll view", "currencies table", "general-settings table",
              "themes scroll view" };
    for (const auto& list : scrolling)
        EXPECT_NE(lists.find(list), std::string::npos) << list << " among the lists walked: " << lists;
}

// History with seven rows and the category report's legend, taken to their ends by the keys as a
// desktop user does: End (which selects the last row, ringed) and Page Down three times. The last
// row is whole and clear of the tab bar (History's showed 35 of its 80 points, its ring hidden).
class PhoneListsEndClearOfTheBars : public EveryScreenScrollsClearOfBars { };

TEST_P(PhoneListsEndClearOfTheBars, ByTheKeys)
{
    launch(GetParam());
    waitForBackgroundWork();
    auto account = AccountManager().getDefaultAccount();
    ASSERT_TRUE(account);
    const char* categories[] = { "Apparel", "Groceries", "Insurance", "Medical", "Other", "Coffee", "Breakfast" };
    for (const char* category : categories)
        ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            *base::Decimal::fromString("12.5"), category, base::Clock::now(), "None", "", nullptr, account));
    ASSERT_TRUE(StoreContext::get()->save().isOk());
    driver->advance(1);
    struct Case {
        const char* screen;
        std::vector<std::string> steps;
        std::vector<ui::Key> keys;
    };
    const std::vector<Case> cases = {
        { "history", { "tab:History" }, { ui::Key::End } },
        { "history", { "tab:History" }, { ui::Key::PageDown, ui::Key::PageDown, ui::Key::PageDown } },
        { "category-report", { "tab:Reports", "id:reports.row.0" }, { ui::Key::End } },
        { "category-report", { "tab:Reports", "id:reports.row.0" },
            { ui::Key::PageDown, ui::Key::PageDown, ui::Key::PageDown } },
    };
    std::string faults;
    for (const auto& c : cases) {
        reset();
        for (const auto& how : c.steps)
            ASSERT_EQ(step(how), "");
        settle();
        // Tab to the list, as a user of the keyboard does.
        ui::TableView* table = nullptr;
        for (int tab = 0; tab < 40 && !table; ++tab) {
            driver->pressKey(ui::Key::Tab);
            table = dynamic_cast<ui::TableView*>(window().keyboardFocus().focusedView());
        }
        ASSERT_TRUE(table) << c.screen << ": Tab reaches the list";
        // Leaving History's search on the way reloads the list: End selects a row of the reloaded one.
        settle();
        // What moves: the list, or the page around a list as tall as its rows.
        ui::ScrollView* moving = table;
        for (auto* above = table->superview();
             above && moving->maximumContentOffset().y <= moving->minimumContentOffset().y;
             above = above->superview()) {
            if (auto* outer = dynamic_cast<ui::ScrollView*>(above))
                moving = outer;
        }
        ASSERT_GT(moving->maximumContentOffset().y, moving->minimumContentOffset().y) << c.screen << " scrolls";
        moving->setContentOffset(moving->minimumContentOffset());
        for (auto key : c.keys)
            driver->pressKey(key);
        driver->advance(1);
        const bool end = c.keys.front() == ui::Key::End;
        const std::string what = std::string(c.screen) + (end ? " by End" : " by Page Down");
        // Page Down goes to the end of what scrolls; End to the last row, which then shows whole.
        if (!end) {
            EXPECT_GE(moving->contentOffset().y, moving->maximumContentOffset().y - 0.5) << what << " reaches the end";
        }
        faults += endFaults(*moving, what);
        if (end && table->allowsSelection()) {
            int section = table->numberOfSections() - 1;
            while (section > 0 && table->numberOfRowsInSection(section) == 0)
                --section;
            const auto last = ui::IndexPath::forRow(table->numberOfRowsInSection(section) - 1, section);
            auto selected = table->indexPathForSelectedRow();
            EXPECT_TRUE(selected && *selected == last) << what << " selects the last row " << last.description()
                                                       << ", not " << (selected ? selected->description() : "none");
        }
        if (std::string(c.screen) == "history" && c.keys.front() == ui::Key::End) {
            ASSERT_TRUE(driver->snapshot(std::string("history-end-by-keys-") + GetParam() + ".png").isOk());
        }
    }
    EXPECT_EQ(faults, "");
}

// The phone's lists take the keys as soon as they show.
INSTANTIATE_TEST_SUITE_P(Layouts, PhoneListsEndClearOfTheBars, ::testing::Values("iPhone 6"),
    [](const auto&) { return std::string("Phone"); });

INSTANTIATE_TEST_SUITE_P(Layouts, EveryScreenScrollsClearOfBars, ::testing::Values("iPhone 6", "iPad"),
    [](const auto& info) { return std::string(info.param) == "iPad" ? "Tablet" : "Phone"; });

INSTANTIATE_TEST_SUITE_P(Layouts, ScrollsClearOfBars, ::testing::Values("iPhone 6", "iPad"),
    [](const auto& info) { return std::string(info.param) == "iPad" ? "Tablet" : "Phone"; });

} // namespace
