#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/FramePainter.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "HistoryScreenSupport.h"
#include "history/FilterOptions.h"
#include "history/screens/HistoryFilterView.h"
#include "history/screens/HistorySwipeTableViewCell.h"
#include "history/screens/HistoryViewController.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/IncomeCategoryIconContainer.h"
#include "interface/TextContrast.h"
#include "interface/tests/TextContrastCheck.h"
#include "recurring/AutoTransactionController.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"
#include "store/StoreEvents.h"

namespace {

using historyscreentest::FakeFrame;
using historyscreentest::pumpUntil;
using historytest::HistoryTest;
using historytest::text;
using storetest::at;
using storetest::dec;

// Now is Thursday 15 January 2026 12:00. The rows: one today, one earlier this week, two earlier
// this month (an income among them), one in December and an income in June of last year, so that
// every kind of period holds a different set.
class HistoryScreen : public HistoryTest {
protected:
    explicit HistoryScreen(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        HistoryTest::SetUp();
        account->setValue("currencyCode", "USD");
        expense("12.50", at(2026, 1, 15, 9), "Food")->setValue("comments", "lunch with Anna");
        expense("45.25", at(2026, 1, 13, 18), "Travel");
        expense("800", at(2026, 1, 3, 10), "Rent")->setValue("comments", "january");
        income("1000", at(2026, 1, 2, 9), "Salary");
        expense("20", at(2025, 12, 20, 15), "Books");
        income("50", at(2025, 6, 1, 12), "Gift");
        ASSERT_TRUE(context->save().isOk());
        frame = std::make_shared<FakeFrame>();
        frame->account = account;
        FilterOptions::instance().setHistoryFilterType(2);
        FilterOptions::instance().setHistoryFilterDate(at(2026, 1, 15, 12));
    }

    // Asks to delete the first row, one side of a transfer with "Checking", in the light and the
    // dark theme: the alert's "Delete Both Sides" is whole (it was cut in half a row), and a
    // snapshot of each is written as history-delete-both-<device>-<light|dark>.png.
    void checkDeleteBothQuestion(const std::string& device)
    {
        auto checking = makeAccount("Checking");
        checking->setValue("currencyCode", "USD");
        ASSERT_TRUE(context->save().isOk());
        ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(checking, account, dec("10"), "Account Transfer",
            at(2026, 1, 15, 11), RepeatType::None, std::nullopt, "None", ""));
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            AppThemeConfig::instance().setTheme(theme);
            show();
            driver.advance(0.2); // the loader stops a moment after the rows arrive
            auto status = driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset + 0);
            ASSERT_TRUE(status.isOk()) << status.message();
            auto button = driver.find("Delete Both Sides");
            ASSERT_TRUE(button) << theme;
            EXPECT_LE(button->sizeThatFits({ 1e6, 44 }).width, button->bounds().size.width - 8) << theme;
            auto cancel = driver.find("Cancel");
            ASSERT_TRUE(cancel) << theme;
            EXPECT_GE(cancel->bounds().size.width, button->bounds().size.width) << theme;
            const std::string file = "history-delete-both-" + device + "-"
                + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            ASSERT_TRUE(driver.snapshot(file).isOk());
            ASSERT_TRUE(driver.tap("Cancel").isOk());
            driver.pumpUntilIdle();
        }
        EXPECT_EQ(countOf("Expense"), 5u) << "Cancel deletes nothing";
    }

    // Puts a new screen in a window; its first load may still be running.
    template <typename Screen = HistoryViewController> std::shared_ptr<Screen> present()
    {
        CustomThemes::setCustomThemes();
        auto made = std::make_shared<Screen>();
        made->setRootViewCtrl_(frame);
        screen = made;
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, screen);
        window->makeKeyAndVisible();
        return made;
    }

    template <typename Screen = HistoryViewController> std::shared_ptr<Screen> show()
    {
        auto made = present<Screen>();
        EXPECT_TRUE(settle());
        return made;
    }

    bool settle()
    {
        return pumpUntil(driver, [this] { return !screen->isLoading(); });
    }

    // Ctrl+F is a shortcut of the app's window, as the shell registers it (KeyboardShortcuts): it
    // puts the keys in History's search. The screen has no key of its own for it.
    void addSearchShortcut()
    {
        std::weak_ptr<HistoryViewController> weak = screen;
        window->keyCommands().add({ { ui::Key::Character, U'f', false, true, false }, [weak] {
                                       if (auto history = weak.lock())
                                           history->focusSearchField();
                                   } });
    }

    // "January - 2026 | $1,000.00 (1 item) | $857.75 (3 items)"
    std::string headerText() const
    {
        return screen->historyDateLabel()->text() + " | " + screen->totalIncomeLabel()->text() + " "
            + screen->totalIncomeCountLabel()->text() + " | " + screen->totalExpenseLabel()->text() + " "
            + screen->totalExpenseCountLabel()->text();
    }

    // The rows as their cells show them: "Food $12.50 Jan 15, 2026; ...".
    std::string rowsText() const
    {
        std::string text;
        const int count = screen->tableView()->numberOfRowsInSection(0);
        for (int row = 0; row < count; ++row) {
            auto cell = std::dynamic_pointer_cast<HistorySwipeTableViewCell>(
                screen->tableView()->cellForRowAtIndexPath({ 0, row }));
            text += text.empty() ? "" : "; ";
            if (!cell) {
                text += "(off screen)";
                continue;
            }
            text += cell->categorYLbl()->text() + " " + cell->amountLbl()->text() + " " + cell->dateLbl()->text();
        }
        return text;
    }

    void chooseKind(int kind)
    {
        {
            auto status = driver.tapId("history.filter");
            ASSERT_TRUE(status.isOk()) << status.message();
        }
        ASSERT_TRUE(driver.findId("historyFilter.background"));
        {
            auto status = driver.tapId("historyFilter." + std::to_string(kind));
            ASSERT_TRUE(status.isOk()) << status.message();
        }
        ASSERT_TRUE(settle());
        EXPECT_FALSE(driver.findId("historyFilter.background")) << "the popup closes after a choice";
    }

    // Tabs onto the search field, on to its Cancel and on again, painting frames as the window
    // does: each ring lies inside the window, and each frame equals a whole redraw on the search
    // box. Snapshots history-search-ring-<device>-<theme>.png (the ring on Cancel).
    void checkSearchRings(const std::string& device);

    bool waitForCount(const char* entity, std::size_t count)
    {
        return pumpUntil(driver, [&] { return countOf(entity) == count; });
    }

    host::Driver driver;
    std::shared_ptr<FakeFrame> frame;
    std::shared_ptr<HistoryViewController> screen;
    std::shared_ptr<ui::Window> window;
};

TEST_F(HistoryScreen, EveryKindOfPeriodWithItsTotals)
{
    show();
    EXPECT_EQ(screen->accountNameLabel()->text(), "Cash");
    EXPECT_EQ(screen->accountBalanceLabel()->text(), "$172.25"); // 1,050 - 877.75
    struct Case {
        int kind;
        std::string header;
        std::string rows;
    };
    const std::vector<Case> cases = {
        { 0, "Jan 15, 2026 | $0.00 (0 items) | $12.50 (1 item)", "Food $12.50 Jan 15, 2026" },
        { 1, "11-Jan to 17-Jan, 2026 | $0.00 (0 items) | $57.75 (2 items)",
            "Food $12.50 Jan 15, 2026; Travel $45.25 Jan 13, 2026" },
        { 2, "January - 2026 | $1,000.00 (1 item) | $857.75 (3 items)",
            "Food $12.50 Jan 15, 2026; Travel $45.25 Jan 13, 2026; Rent $800.00 Jan 3, 2026; Salary $1,000.00 Jan 2, "
            "2026" },
        { 3, "2026 | $1,000.00 (1 item) | $857.75 (3 items)",
            "Food $12.50 Jan 15, 2026; Travel $45.25 Jan 13, 2026; Rent $800.00 Jan 3, 2026; Salary $1,000.00 Jan 2, "
            "2026" },
        { 4, "All | $1,050.00 (2 items) | $877.75 (4 items)",
            "Food $12.50 Jan 15, 2026; Travel $45.25 Jan 13, 2026; Rent $800.00 Jan 3, 2026; Salary $1,000.00 Jan 2, "
            "2026; Books $20.00 Dec 20, 2025; (off screen)" },
    };
    for (const auto& c : cases) {
        chooseKind(c.kind);
        EXPECT_EQ(FilterOptions::getHistoryFilterType(), c.kind) << "stored";
        EXPECT_EQ(headerText(), c.header) << c.kind;
        EXPECT_EQ(rowsText(), c.rows) << c.kind;
        EXPECT_EQ(screen->prevDateBtn()->isEnabled(), c.kind != 4) << c.kind;
        EXPECT_EQ(screen->nextDateBtn()->isEnabled(), false) << c.kind << ": the next period starts after today";
    }
}

TEST_F(HistoryScreen, StepsThroughMonths)
{
    show();
    ASSERT_FALSE(screen->nextDateBtn()->isEnabled());
    {
        auto status = driver.tapId("history.previous");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(headerText(), "December - 2025 | $0.00 (0 items) | $20.00 (1 item)");
    EXPECT_EQ(rowsText(), "Books $20.00 Dec 20, 2025");
    EXPECT_TRUE(screen->nextDateBtn()->isEnabled());
    EXPECT_EQ(text(FilterOptions::getHistoryFilterDate()), "2025-12-15 12:00") << "stepping stores the date";
    {
        auto status = driver.tapId("history.next");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(headerText(), "January - 2026 | $1,000.00 (1 item) | $857.75 (3 items)");
    EXPECT_FALSE(screen->nextDateBtn()->isEnabled());
}

TEST_F(HistoryScreen, FilterPopupClosesOnTheBackgroundOnly)
{
    show();
    {
        auto status = driver.tapId("history.filter");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    auto popup = std::dynamic_pointer_cast<HistoryFilterView>(driver.findId("historyFilter.background"));
    auto background = driver.findId("historyFilter.background");
    ASSERT_TRUE(background);
    auto* filter = dynamic_cast<HistoryFilterView*>(background->superview());
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->filterType(), 2);
    EXPECT_EQ(
        filter->filterLabeLs()[2]->textColor(), AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    // A tap on the panel's title does nothing; a tap on the dimmed background closes without a choice.
    const auto title = filter->naavTitleLabel()->convertRect(filter->naavTitleLabel()->bounds(), nullptr);
    driver.tapAt({ title.origin.x + title.size.width / 2, title.origin.y + title.size.height / 2 });
    driver.advance(1);
    ASSERT_TRUE(driver.findId("historyFilter.background"));
    driver.tapAt({ 5, 5 });
    driver.advance(1);
    EXPECT_FALSE(driver.findId("historyFilter.background"));
    EXPECT_EQ(FilterOptions::instance().type_(), 2);
}

TEST_F(HistoryScreen, SearchesTheLoadedPeriodByScope)
{
    show();
    struct Case {
        int scope;
        const char* text;
        std::string rows;
    };
    // Scope 0 searches both, 1 the category, 2 the comments (from their start or a word's start).
    const std::vector<Case> cases = {
        { 0, "r", "Rent $800.00 Jan 3, 2026" },
        { 0, "a", "Food $12.50 Jan 15, 2026" }, // "Anna" begins a word of the comment
        { 1, "SAL", "Salary $1,000.00 Jan 2, 2026" },
        { 1, "anna", "" },
        { 2, "JAN", "Rent $800.00 Jan 3, 2026" },
        { 2, "nna", "" }, // inside a word only
        { 2, "with", "Food $12.50 Jan 15, 2026" },
    };
    ASSERT_TRUE(screen->searchBar()->searchTextField().becomeFirstResponder());
    driver.pumpUntilIdle();
    EXPECT_TRUE(screen->isSearchActive());
    EXPECT_TRUE(screen->searchBar()->showsScopeBar());
    for (const auto& c : cases) {
        screen->searchBar()->setSelectedScopeButtonIndex(c.scope);
        screen->searchBar()->setText("");
        {
            auto status = driver.typeText(c.text);
            ASSERT_TRUE(status.isOk()) << status.message();
        }
        driver.pumpUntilIdle();
        EXPECT_EQ(rowsText(), c.rows) << c.scope << " " << c.text;
    }
    {
        auto status = driver.tap("Cancel");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(settle());
    EXPECT_FALSE(screen->isSearchActive());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);
}

// A search that found nothing showed a blank area under the field. "No results" shows there while
// a typed search finds nothing, and goes with a match or with Cancel.
TEST_F(HistoryScreen, ASearchThatFindsNothingSaysNoResults)
{
    show();
    auto noResults = [this] {
        auto label = driver.findId("NoResults");
        return label && !label->isHidden() && label->window();
    };
    ASSERT_TRUE(screen->searchBar()->searchTextField().becomeFirstResponder());
    driver.pumpUntilIdle();
    EXPECT_FALSE(noResults()) << "an empty search lists everything";
    struct Step {
        const char* typed; // replaces the field's text
        bool nothingFound;
    };
    for (const auto& step : { Step { "zzz", true }, Step { "r", false }, Step { "rzz", true } }) {
        screen->searchBar()->setText("");
        ASSERT_TRUE(driver.typeText(step.typed).isOk());
        driver.pumpUntilIdle();
        EXPECT_EQ(rowsText().empty(), step.nothingFound) << step.typed;
        EXPECT_EQ(noResults(), step.nothingFound) << step.typed;
    }
    auto label = driver.findId("NoResults");
    ASSERT_TRUE(label);
    auto area = label->convertRect(label->bounds(), nullptr);
    auto table = screen->tableView()->convertRect(screen->tableView()->bounds(), nullptr);
    EXPECT_TRUE(table.contains(area.center())) << "the words show where the rows would be";
    ASSERT_TRUE(driver.tap("Cancel").isOk());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(noResults());
}

// The search field used to sit above the first row, out of sight until the list was dragged
// down, with no key to reach it, and Cancel left the old text in it. Now it is in sight, a click
// or Ctrl+F puts the keyboard in it, and Cancel empties it.
TEST_F(HistoryScreen, SearchFieldIsInSightCtrlFFocusesItAndCancelEmptiesIt)
{
    show();
    auto& field = screen->searchBar()->searchTextField();
    const auto fieldRect = field.convertRect(field.bounds(), nullptr);
    const auto tableRect = screen->tableView()->convertRect(screen->tableView()->bounds(), nullptr);
    EXPECT_LE(fieldRect.maxY(), tableRect.minY() + 0.5) << "the field sits above the rows";
    EXPECT_FALSE(field.isFirstResponder());

    addSearchShortcut();
    driver.pressShortcut(U'f');
    ASSERT_TRUE(field.isFirstResponder()) << "Ctrl+F did not reach the search field";
    ASSERT_TRUE(driver.typeText("r").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(rowsText(), "Rent $800.00 Jan 3, 2026");

    ASSERT_TRUE(driver.tap("Cancel").isOk());
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->searchBar()->text(), "") << "Cancel keeps the old text";
    EXPECT_FALSE(screen->isSearchActive());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);

    // Ctrl+F again, then a click where the field is drawn: both reach it.
    driver.pressShortcut(U'f');
    EXPECT_TRUE(field.isFirstResponder()) << "Ctrl+F after Cancel";
    ASSERT_TRUE(field.resignFirstResponder());
    driver.tapAt({ fieldRect.midX(), fieldRect.midY() });
    driver.pumpUntilIdle();
    EXPECT_TRUE(field.isFirstResponder()) << "a click on the field as drawn missed it";
}

// Escape used to end the search only while its field held the keys: with the keys moved on by
// Tab (to the scope bar, Cancel or the rows) or the field left by a drag, Escape did nothing and
// the search stayed on show. Now Escape ends an active search wherever the keys are on the screen.
TEST_F(HistoryScreen, EscapeEndsTheSearchAlsoWhenTheFieldHasNotTheKeys)
{
    show();
    auto& field = screen->searchBar()->searchTextField();
    struct Away {
        const char* name;
        std::function<void()> leave;
    };
    const Away cases[] = {
        { "Tab once", [this] { driver.pressKey(ui::Key::Tab); } },
        { "Tab twice",
            [this] {
                driver.pressKey(ui::Key::Tab);
                driver.pressKey(ui::Key::Tab);
            } },
        { "Shift+Tab", [this] { driver.pressKey(ui::Key::Tab, true); } },
        { "the field left", [this] { ASSERT_TRUE(screen->searchBar()->searchTextField().resignFirstResponder()); } },
    };
    addSearchShortcut();
    for (const auto& away : cases) {
        driver.pressShortcut(U'f');
        ASSERT_TRUE(field.isFirstResponder()) << away.name;
        ASSERT_TRUE(driver.typeText("r").isOk());
        driver.pumpUntilIdle();
        ASSERT_EQ(rowsText(), "Rent $800.00 Jan 3, 2026") << away.name;
        away.leave();
        driver.pumpUntilIdle();
        ASSERT_FALSE(field.isFirstResponder()) << away.name << ": the keys are still in the field";
        ASSERT_TRUE(screen->isSearchActive()) << away.name;

        driver.pressKey(ui::Key::Escape);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(screen->isSearchActive()) << away.name;
        EXPECT_EQ(screen->searchBar()->text(), "") << away.name;
        EXPECT_FALSE(screen->searchBar()->showsCancelButton()) << away.name;
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4) << away.name;
    }
    // With no search on show, Escape leaves the screen as it is.
    driver.pressKey(ui::Key::Escape);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(screen->isSearchActive());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);
}

// Tabbing round the screen used to turn the search on as the keys passed through its field, and
// leave it on: once past the field, Cancel and the scope bar with nothing typed, the scope bar and
// Cancel stayed up. Now the search ends as the keys leave the bar with nothing typed, either way
// round; a typed search stays on show.
TEST_F(HistoryScreen, TabbingPastTheSearchFieldLeavesNoSearchOn)
{
    show();
    auto& field = screen->searchBar()->searchTextField();
    auto& focus = window->keyboardFocus();
    auto inBar = [&] {
        ui::View* focused = focus.focusedView();
        return focused && focused->isDescendantOfView(screen->searchBar().get());
    };
    struct Case {
        const char* name;
        std::string typed;
        bool backwards;
    };
    const Case cases[] = {
        { "Tab on, nothing typed", "", false },
        { "Shift+Tab back, nothing typed", "", true },
        { "Tab on after typing", "r", false },
    };
    for (const auto& c : cases) {
        for (int step = 0; step < 40 && !field.isFirstResponder(); ++step)
            driver.pressKey(ui::Key::Tab);
        ASSERT_TRUE(field.isFirstResponder()) << c.name << ": Tab never reached the search field";
        ASSERT_TRUE(screen->isSearchActive()) << c.name;
        if (!c.typed.empty())
            ASSERT_TRUE(driver.typeText(c.typed).isOk());
        driver.pumpUntilIdle();
        // While the keys stay in the bar (the field, Cancel, the scope bar) the search stays up.
        for (int step = 0; step < 10 && inBar(); ++step) {
            EXPECT_TRUE(screen->searchBar()->showsScopeBar()) << c.name << ", step " << step;
            driver.pressKey(ui::Key::Tab, c.backwards);
            driver.pumpUntilIdle();
        }
        ASSERT_FALSE(inBar()) << c.name << ": Tab never left the bar";
        ASSERT_TRUE(settle());
        const bool stays = !c.typed.empty();
        EXPECT_EQ(screen->isSearchActive(), stays) << c.name;
        EXPECT_EQ(screen->searchBar()->showsScopeBar(), stays) << c.name;
        EXPECT_EQ(screen->searchBar()->showsCancelButton(), stays) << c.name;
        EXPECT_EQ(screen->searchBar()->text(), c.typed) << c.name;
        EXPECT_EQ(rowsText(),
            stays ? "Rent $800.00 Jan 3, 2026"
                  : "Food $12.50 Jan 15, 2026; Travel $45.25 Jan 13, 2026; Rent $800.00 Jan 3, 2026; Salary "
                    "$1,000.00 Jan 2, 2026")
            << c.name;
    }
}

// Counts the loads of the period asked of the store.
class CountingScreen : public HistoryViewController {
public:
    mutable std::atomic<int> loads { 0 };

protected:
    HistoryListing fetchListing(const std::shared_ptr<AccountRecord>& account, base::Date date, int kind) const override
    {
        ++loads;
        return HistoryViewController::fetchListing(account, date, kind);
    }
};

// Each switch back to the History tab read the period again and made its rows anew, though
// nothing had changed. Back in view, the period is read only when what it shows may have changed:
// a save, another period, theme or choice of upcoming rows, or the time of a row held back until
// then (the running month ends at now).
TEST_F(HistoryScreen, BackInViewReadsThePeriodOnlyWhenWhatItShowsMayHaveChanged)
{
    expense("7", at(2026, 1, 15, 18), "Taxi"); // this evening
    ASSERT_TRUE(context->save().isOk());
    CustomThemes::setCustomThemes();
    AppThemeConfig::instance().setTheme("Tallibo Light");
    auto counting = std::make_shared<CountingScreen>();
    counting->setRootViewCtrl_(frame);
    screen = counting;
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ counting, std::make_shared<ui::ViewController>() });
    window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, tabs);
    window->makeKeyAndVisible();
    ASSERT_TRUE(settle());
    ASSERT_EQ(counting->loads.load(), 1);
    const auto taxiShown = [this] { return rowsText().find("Taxi $7.00") != std::string::npos; };
    ASSERT_FALSE(taxiShown()) << "this evening's expense shows at noon";

    auto& filter = FilterOptions::instance();
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool reads;
    };
    const Case cases[] = {
        { "nothing changed", [] {}, false },
        { "a save",
            [] { base::NotificationCenter::defaultCenter().post(StoreEvents::kStoreDidChangeNotificationName); },
            true },
        { "nothing changed since the save", [] {}, false },
        { "another period", [&] { filter.setHistoryFilterDate(at(2025, 12, 10, 12)); }, true },
        { "the period back", [&] { filter.setHistoryFilterDate(at(2026, 1, 15, 12)); }, true },
        { "another theme", [] { AppThemeConfig::instance().setTheme("Tallibo Dark"); }, true },
        { "upcoming rows shown", [] { AutoTransactionController::setShowUpcomingTransactions(true); }, true },
        { "upcoming rows hidden", [] { AutoTransactionController::setShowUpcomingTransactions(false); }, true },
        { "an hour on", [] { base::Clock::set(at(2026, 1, 15, 13)); }, false },
        { "this evening come", [] { base::Clock::set(at(2026, 1, 15, 18, 1)); }, true },
        { "nothing changed at last", [] {}, false },
    };
    for (const auto& c : cases) {
        tabs->setSelectedIndex(1);
        driver.pumpUntilIdle();
        c.meanwhile();
        const int before = counting->loads.load();
        tabs->setSelectedIndex(0);
        ASSERT_TRUE(settle()) << c.name;
        driver.pumpUntilIdle();
        EXPECT_EQ(counting->loads.load() - before, c.reads ? 1 : 0) << c.name;
        if (std::string(c.name) == "upcoming rows shown")
            EXPECT_TRUE(taxiShown()) << c.name;
        if (std::string(c.name) == "upcoming rows hidden")
            EXPECT_FALSE(taxiShown()) << c.name;
    }
    EXPECT_TRUE(taxiShown()) << "this evening's expense never came in";
}

// Tabbing past the search field with nothing typed used to end the search as its Cancel does: the
// list was read again from the store and scrolled to its top, and the answer, landing after the
// next key, could take the ring's row away. The list stays as it was: no load, no jump, the ring on
// the same transaction, in sight.
TEST_F(HistoryScreen, TabbingPastAnEmptySearchLeavesTheListAsItWas)
{
    // Enough rows this month that the list scrolls.
    for (int day = 4; day <= 12; ++day) {
        expense("1", at(2026, 1, day, 8), "Taxi");
        expense("2", at(2026, 1, day, 9), "Books");
    }
    ASSERT_TRUE(context->save().isOk());
    auto counting = show<CountingScreen>();
    auto& table = *screen->tableView();
    auto& field = screen->searchBar()->searchTextField();
    auto& focus = window->keyboardFocus();
    // The ring well down the list, which has scrolled to show it.
    ASSERT_TRUE(focus.focus(table));
    for (int step = 0; step < 14; ++step)
        driver.pressKey(ui::Key::Down);
    driver.pumpUntilIdle();
    ASSERT_GT(table.contentOffset().y, 0) << "the list did not scroll";
    const auto ringed = table.indexPathForKeyRow();
    ASSERT_TRUE(ringed);
    const auto identity = screen->listOnShow().at(std::size_t(ringed->row)).identity();
    const double offset = table.contentOffset().y;
    const int loads = counting->loads.load();

    // Into the search field as Ctrl+F puts the keys there, then Tab on through the bar.
    screen->focusSearchField();
    ASSERT_TRUE(field.isFirstResponder());
    ASSERT_TRUE(screen->isSearchActive());
    driver.pumpUntilIdle();
    // The scope bar under the field takes its height from the list while the search is on.
    const double givenUp = table.frame().size.height;
    for (int step = 0;
         step < 10 && focus.focusedView() && focus.focusedView()->isDescendantOfView(screen->searchBar().get());
         ++step) {
        driver.pressKey(ui::Key::Tab);
        driver.pumpUntilIdle();
    }
    ASSERT_TRUE(settle());
    driver.pumpUntilIdle();

    EXPECT_FALSE(screen->isSearchActive()) << "the search stayed on";
    EXPECT_FALSE(screen->searchBar()->showsScopeBar());
    EXPECT_FALSE(screen->searchBar()->showsCancelButton());
    EXPECT_EQ(counting->loads.load(), loads) << "the list was read again from the store";
    // Tab rings the row while the list is still short by the scope bar: it moves at most that much.
    EXPECT_LE(std::abs(table.contentOffset().y - offset), table.frame().size.height - givenUp) << "the list scrolled";
    EXPECT_EQ(focus.focusedView(), &table) << "Tab left the bar for another stop than the list";
    const auto now = table.indexPathForKeyRow();
    ASSERT_TRUE(now) << "the list rings no row";
    EXPECT_EQ(screen->listOnShow().at(std::size_t(now->row)).identity(), identity) << "the ring changed rows";
    const auto row = table.rectForRowAtIndexPath(*now);
    const auto clear = table.unobscuredBounds();
    EXPECT_TRUE(row.minY() >= clear.minY() - 0.5 && row.maxY() <= clear.maxY() + 0.5)
        << "the ring's row is out of sight";

    // A typed search ended by its Cancel reads the period again and starts at the top.
    screen->focusSearchField();
    ASSERT_TRUE(driver.typeText("Tax").isOk());
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.tap("Cancel").isOk());
    ASSERT_TRUE(settle());
    EXPECT_EQ(counting->loads.load(), loads + 1) << "Cancel did not read the list again";
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_FALSE(screen->isSearchActive());
}

// A click away from the search field with nothing typed left the search on, the scope bar and
// Cancel up, though Tab past it ended it. A click elsewhere ends an untyped search as Tab does; a
// typed search stays on show.
TEST_F(HistoryScreen, ClickingAwayFromAnEmptySearchEndsItAsTabDoes)
{
    struct Case {
        const char* name;
        std::string typed;
    };
    const Case cases[] = { { "nothing typed", "" }, { "after typing", "r" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show();
        auto& field = screen->searchBar()->searchTextField();
        {
            auto status = driver.tapView(field.sharedView());
            ASSERT_TRUE(status.isOk()) << status.message();
        }
        driver.pumpUntilIdle();
        ASSERT_TRUE(screen->isSearchActive()) << "a click in the field started no search";
        if (!c.typed.empty())
            ASSERT_TRUE(driver.typeText(c.typed).isOk());
        ASSERT_TRUE(settle());
        // A click on a place that holds no control, outside the search bar.
        std::optional<ui::Point> away;
        for (double y = 5; y < window->bounds().height() && !away; y += 10) {
            const ui::Point point { 5, y };
            bool control = false;
            for (ui::View* at = window->hitTest(point); at && !control; at = at->superview())
                control = at == screen->searchBar().get() || at->acceptsFocus() || at->rowIndex() >= 0;
            if (!control)
                away = point;
        }
        ASSERT_TRUE(away) << "no place to click away";
        driver.tapAt(*away);
        ASSERT_TRUE(settle());
        const bool stays = !c.typed.empty();
        EXPECT_EQ(screen->isSearchActive(), stays);
        EXPECT_EQ(screen->searchBar()->showsScopeBar(), stays);
        EXPECT_EQ(screen->searchBar()->showsCancelButton(), stays);
        EXPECT_EQ(screen->searchBar()->text(), c.typed);
        EXPECT_EQ(rowsText(),
            stays ? "Rent $800.00 Jan 3, 2026"
                  : "Food $12.50 Jan 15, 2026; Travel $45.25 Jan 13, 2026; Rent $800.00 Jan 3, 2026; Salary "
                    "$1,000.00 Jan 2, 2026");
    }
}

// A search on show used to keep the rows it had found before an edit: the edited amount, a new
// match and a row moved out of the period did not show until the search was typed again.
TEST_F(HistoryScreen, SearchResultsFollowEdits)
{
    show();
    ASSERT_TRUE(screen->searchBar()->searchTextField().becomeFirstResponder());
    ASSERT_TRUE(driver.typeText("r").isOk());
    driver.pumpUntilIdle();
    ASSERT_EQ(rowsText(), "Rent $800.00 Jan 3, 2026");
    const auto rent = screen->transactionSearchArr().at(0).object();
    ASSERT_TRUE(rent);
    rent->setValue("amount", dec("850"));
    expense("9.90", at(2026, 1, 14, 9), "Rates");
    ASSERT_TRUE(context->save().isOk());
    screen->didUpdateCompleted();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(screen->isSearchActive());
    EXPECT_EQ(rowsText(), "Rates $9.90 Jan 14, 2026; Rent $850.00 Jan 3, 2026");
}

// History came back scrolled where it was left, so an expense added meanwhile sat above the rows in
// sight. A list scrolled away from its top brings the added row into sight on return; a list at its
// top stays as it was, and a ring on a row keeps that row in sight.
TEST_F(HistoryScreen, ARowAddedWhileAwayIsInSightOnReturn)
{
    // Enough rows this month that the list scrolls.
    for (int day = 4; day <= 12; ++day) {
        expense("1", at(2026, 1, day, 8), "Taxi");
        expense("2", at(2026, 1, day, 9), "Books");
    }
    ASSERT_TRUE(context->save().isOk());
    show();
    auto& table = *screen->tableView();
    auto inSight = [&](int index) {
        const auto row = table.rectForRowAtIndexPath({ 0, index });
        const auto clear = table.unobscuredBounds();
        return row.minY() >= clear.minY() - 0.5 && row.maxY() <= clear.maxY() + 0.5;
    };
    auto indexOf = [&](const std::string& category) {
        const auto& rows = screen->listOnShow();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (rows[index].category() == category)
                return int(index);
        }
        return -1;
    };
    const double bottom = table.contentSize().height - table.bounds().size.height;
    ASSERT_GT(bottom, 100) << "the list does not scroll";
    struct Case {
        const char* name;
        double offset; // where the list was left
        bool ringOnLastRow; // the keys walked down to the last row
        base::Date added;
        const char* category;
        bool addedInSight;
    };
    const Case cases[] = {
        { "scrolled to the foot", bottom, false, at(2026, 1, 15, 11), "Coffee", true },
        { "at the top, a row added out of sight below", 0, false, at(2026, 1, 2, 8), "Parking", false },
        { "the ring on the last row", bottom, true, at(2026, 1, 15, 11, 30), "Tea", false },
    };
    for (const auto& c : cases) {
        if (c.ringOnLastRow) {
            ASSERT_TRUE(window->keyboardFocus().focus(table));
            driver.pressKey(ui::Key::End);
        } else {
            table.setContentOffset({ 0, c.offset }, false);
        }
        driver.pumpUntilIdle();
        const int lastRow = table.numberOfRowsInSection(0) - 1;
        const auto lastIdentity = screen->listOnShow().back().identity();
        ASSERT_EQ(inSight(lastRow), c.offset > 0) << c.name;

        screen->presentViewController(std::make_shared<ui::ViewController>(), false);
        driver.pumpUntilIdle();
        expense("3", c.added, c.category);
        ASSERT_TRUE(context->save().isOk());
        screen->dismissViewController(false);
        ASSERT_TRUE(settle());
        driver.pumpUntilIdle();

        const int added = indexOf(c.category);
        ASSERT_GE(added, 0) << c.name << ": the added row is not listed";
        EXPECT_EQ(inSight(added), c.addedInSight) << c.name;
        if (c.offset == 0)
            EXPECT_EQ(table.contentOffset().y, 0) << c.name << ": a list at its top moved";
        if (c.ringOnLastRow) {
            EXPECT_EQ(screen->listOnShow().at(std::size_t(table.keyRowIndex())).identity(), lastIdentity) << c.name;
            EXPECT_TRUE(inSight(table.keyRowIndex())) << c.name << ": the ring's row went out of sight";
        }
    }
}

// The row the keys chose in History stood by its place when the list was read again: an expense
// added above it put the keys on another transaction, which Enter then opened. The keys stay on the
// same transaction; when it is deleted the list, which has the ring, rings the row that took its
// place (a focused list that rang no row did nothing on Enter).
TEST_F(HistoryScreen, TheKeysStayOnTheSameTransactionWhenTheListIsReadAgain)
{
    show();
    auto& table = *screen->tableView();
    // The list rings its first row as it takes the keys; Down goes on to the second.
    ASSERT_TRUE(window->keyboardFocus().focus(table));
    driver.pressKey(ui::Key::Down);
    auto keyRow = [&] {
        auto row = table.indexPathForKeyRow();
        if (!row)
            return std::string("(none)");
        const auto& rows = screen->transactionsArr();
        return std::size_t(row->row) < rows.size() ? rows[std::size_t(row->row)].category() : std::string("(gone)");
    };
    ASSERT_EQ(keyRow(), "Travel");

    expense("9.90", at(2026, 1, 15, 11), "Lunch");
    ASSERT_TRUE(context->save().isOk());
    screen->didUpdateCompleted();
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->transactionsArr().front().category(), "Lunch") << "the new expense is not above";
    EXPECT_EQ(keyRow(), "Travel");

    auto travel = screen->transactionsArr().at(table.indexPathForKeyRow()->row).object();
    ASSERT_TRUE(travel);
    context->deleteObject(travel);
    ASSERT_TRUE(context->save().isOk());
    screen->didUpdateCompleted();
    ASSERT_TRUE(settle());
    EXPECT_EQ(keyRow(), "Rent") << "the ring is not on the row that took the deleted one's place";
}

// The delete button asks first; the answer applies to the transaction asked about, even when a
// reload moved another one to its row meanwhile (a row number used to be kept instead).
TEST_F(HistoryScreen, DeleteAsksFirstAndDeletesTheRowAskedAbout)
{
    show();
    ASSERT_EQ(rowsText().substr(0, 41), "Food $12.50 Jan 15, 2026; Travel $45.25 J");
    {
        auto status = driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset + 1);
        ASSERT_TRUE(status.isOk()) << status.message();
    } // Travel
    ASSERT_TRUE(driver.find("Do you want to delete the transaction"));
    {
        auto status = driver.tap("Cancel");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    EXPECT_EQ(countOf("Expense"), 4u);

    {
        auto status = driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset + 1);
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    // While the question is up, a new transaction lands between Food and Travel.
    expense("3", at(2026, 1, 14, 8), "Coffee");
    screen->loadTableView();
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->transactionsArr().at(1).category(), "Coffee");
    {
        auto status = driver.tap("Ok");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(waitForCount("Expense", 4));
    driver.advance(0.6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(rowsText(),
        "Food $12.50 Jan 15, 2026; Coffee $3.00 Jan 14, 2026; Rent $800.00 Jan 3, 2026; Salary $1,000.00 Jan 2, 2026");
    EXPECT_EQ(headerText(), "January - 2026 | $1,000.00 (1 item) | $815.50 (3 items)");
    EXPECT_EQ(account->decimal("totalExpense"), dec("835.50"));
}

// Used to go wrong: a deletion whose save failed took the row off the list all the same, though
// the store had rolled it back, and nobody was told. The screen now says so, with the reason,
// and shows the row again.
TEST_F(HistoryScreen, AFailedDeletionIsToldAndTheRowComesBack)
{
    show();
    const auto before = rowsText();
    ASSERT_EQ(before.substr(0, 41), "Food $12.50 Jan 15, 2026; Travel $45.25 J");
    poisonNextSave();
    {
        auto status = driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset + 1);
        ASSERT_TRUE(status.isOk()) << status.message();
    } // Travel
    {
        auto status = driver.tap("Ok");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(pumpUntil(driver, [&] {
        return driver.find("The transaction could not be deleted. Please try again.") != nullptr;
    })) << "the failure was not told";
    EXPECT_FALSE(driver.find("cannot save: Poison.mustBeSet is required but not set")) << driver.dumpTree();
    ASSERT_TRUE(settle());
    EXPECT_EQ(rowsText(), before);
    EXPECT_EQ(countOf("Expense"), 4u);
    EXPECT_EQ(headerText(), "January - 2026 | $1,000.00 (1 item) | $857.75 (3 items)");
    {
        auto status = driver.tap("Ok");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
}

// Deleting the Cash side of a transfer from History used to leave the other account's side behind:
// the money left Cash and arrived nowhere. The question names the other account, and the answer
// deletes both sides, together.
TEST_F(HistoryScreen, DeletingOneSideOfATransferAsksAndDeletesBothSides)
{
    auto checking = makeAccount("Checking");
    checking->setValue("currencyCode", "USD");
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(checking, account, dec("10"), "Account Transfer",
        at(2026, 1, 15, 11), RepeatType::None, std::nullopt, "None", ""));
    const auto before = account->decimal("totalIncome");
    show();
    ASSERT_EQ(rowsText().substr(0, 36), "Account Transfer $10.00 Jan 15, 2026");

    {
        auto status = driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset + 0);
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(
        driver.find("This transaction is one side of a transfer with Checking. Do you want to delete both sides?"));
    ASSERT_TRUE(driver.snapshot("history-transfer-delete-question.png"));
    {
        auto status = driver.tap("Cancel");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    EXPECT_EQ(countOf("Income"), 3u);
    EXPECT_EQ(countOf("Expense"), 5u);

    {
        auto status = driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset + 0);
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    {
        auto status = driver.tap("Delete Both Sides");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(waitForCount("Expense", 4));
    EXPECT_EQ(countOf("Income"), 2u);
    driver.advance(0.6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(rowsText().substr(0, 25), "Food $12.50 Jan 15, 2026;");
    EXPECT_EQ(account->decimal("totalIncome"), before - dec("10"));
    EXPECT_EQ(checking->decimal("totalExpense"), dec("0"));
    EXPECT_EQ(checking->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(checking));
    EXPECT_EQ(account->decimal("totalIncome"), IncomeControl().getIncomeTotalForAccount(account));
    EXPECT_FALSE(context->hasChanges());
}

// A row deleted while searching leaves both lists at once, and asking to delete it again (a stale
// swipe or a second answer) changes nothing: the copy knows its row is gone.
TEST_F(HistoryScreen, DeletedRowIsNeverShownOrTouchedAgain)
{
    show();
    ASSERT_TRUE(screen->searchBar()->searchTextField().becomeFirstResponder());
    {
        auto status = driver.typeText("r");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    driver.pumpUntilIdle();
    ASSERT_EQ(rowsText(), "Rent $800.00 Jan 3, 2026");
    const auto rent = screen->transactionSearchArr().at(0);
    {
        auto status = driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset);
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    {
        auto status = driver.tap("Ok");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    EXPECT_EQ(rowsText(), "");
    for (const auto& row : screen->transactionsArr())
        EXPECT_FALSE(row.isSameRow(rent)) << "the period's list dropped the row too";
    ASSERT_TRUE(waitForCount("Expense", 4 - 1));
    screen->deleteRecordFromTableView(rent);
    driver.advance(0.6);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(screen->isSearchActive()) << "the results stay on show";
    EXPECT_EQ(countOf("Expense"), 4u - 1);
    EXPECT_EQ(account->decimal("totalExpense"), dec("77.75")) << "the amount left the total once";
}

// A left swipe used to delete the row at once, without the question every other delete asks.
// Now Cancel keeps the row (and closes the swiped card) and Ok deletes the row that was swiped.
TEST_F(HistoryScreen, LeftSwipeAsksBeforeDeleting)
{
    show();
    auto swipeFirstRow = [&] {
        auto cell = screen->tableView()->cellForRowAtIndexPath({ 0, 0 });
        ASSERT_TRUE(cell);
        const auto rect = cell->convertRect(cell->bounds(), nullptr);
        const ui::Point from { rect.midX() + 60, rect.midY() }; // on the card, clear of the delete button
        driver.drag(from, { from.x - rect.width() / 2, from.y });
        driver.advance(1);
    };
    swipeFirstRow();
    ASSERT_TRUE(driver.find("Do you want to delete the transaction")) << "the swipe deleted without asking";
    EXPECT_EQ(countOf("Expense"), 4u);
    {
        auto status = driver.tap("Cancel");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    driver.advance(0.6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(countOf("Expense"), 4u);
    EXPECT_EQ(rowsText().substr(0, 24), "Food $12.50 Jan 15, 2026");

    swipeFirstRow();
    ASSERT_TRUE(driver.find("Do you want to delete the transaction"));
    {
        auto status = driver.tap("Ok");
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    ASSERT_TRUE(waitForCount("Expense", 3));
    driver.advance(0.6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(headerText(), "January - 2026 | $1,000.00 (1 item) | $845.25 (2 items)");
    EXPECT_EQ(rowsText().substr(0, 26), "Travel $45.25 Jan 13, 2026");
}

// Holds its first load until told, so that a later load overtakes it.
class HeldFirstLoadScreen : public HistoryViewController {
public:
    std::promise<void> release;
    std::shared_future<void> released { release.get_future().share() };
    mutable std::atomic<int> calls { 0 };

protected:
    HistoryListing fetchListing(const std::shared_ptr<AccountRecord>& account, base::Date date, int kind) const override
    {
        if (calls++ == 0)
            released.wait();
        return HistoryViewController::fetchListing(account, date, kind);
    }
};

// Waits as long as a loaded test machine may need for its loads to answer.
class PatientScreen : public HistoryViewController {
protected:
    std::chrono::milliseconds quickAnswerWait() const override { return std::chrono::seconds(10); }
};

// A load that answers within the wait goes on screen with the frame that shows the screen: a tab
// switch to History used to draw the last rows with a spinning loader, then the rows, then the
// loader stopping 0.1 s later.
TEST_F(HistoryScreen, AQuickLoadShowsWithTheFirstFrameWithoutTheLoader)
{
    present<PatientScreen>();
    (void)driver.pumpUntilIdle(1); // one turn: the screen appears, and its first frame would be drawn
    const std::string header = headerText();
    const std::string rows = rowsText();
    EXPECT_FALSE(screen->historyDateLabel()->text().empty()) << header;
    EXPECT_FALSE(rows.empty());
    EXPECT_FALSE(screen->loaderView()->isAnimating());
    ASSERT_TRUE(settle());
    EXPECT_EQ(headerText(), header) << "the answer that comes later on the main queue changes nothing";
    EXPECT_EQ(rowsText(), rows);
}

// Overlapping loads used to install whichever answer came last, so a slow month could replace the
// day the user had picked meanwhile.
TEST_F(HistoryScreen, AnOvertakenLoadIsDropped)
{
    auto held = present<HeldFirstLoadScreen>();
    driver.pumpUntilIdle();
    ASSERT_TRUE(screen->isLoading());
    screen->didFilterTypeSelected(0);
    ASSERT_TRUE(pumpUntil(driver, [&] { return !screen->historyDateLabel()->text().empty(); }));
    EXPECT_EQ(headerText(), "Jan 15, 2026 | $0.00 (0 items) | $12.50 (1 item)");
    held->release.set_value();
    ASSERT_TRUE(settle());
    EXPECT_EQ(held->calls.load(), 2);
    EXPECT_EQ(headerText(), "Jan 15, 2026 | $0.00 (0 items) | $12.50 (1 item)");
    EXPECT_EQ(rowsText(), "Food $12.50 Jan 15, 2026");
}

TEST_F(HistoryScreen, RowsInTheFutureAreGreyAndIncomesGreen)
{
    AutoTransactionController::setShowUpcomingTransactions(true);
    expense("9", at(2026, 1, 15, 12, 1), "Cinema"); // one minute ahead
    show();
    ASSERT_EQ(rowsText().substr(0, 22), "Cinema $9.00 Jan 15, 2");
    const auto& colors = AppThemeConfig::instance().getTheme()->fg_color_set_;
    auto cellAt = [&](int row) {
        return std::dynamic_pointer_cast<HistorySwipeTableViewCell>(
            screen->tableView()->cellForRowAtIndexPath({ 0, row }));
    };
    auto upcoming = cellAt(0);
    auto today = cellAt(1);
    auto salary = cellAt(4);
    ASSERT_TRUE(upcoming && today && salary);
    // Upcoming rows are grey, incomes green, the category dimmed: each only as light as still reads
    // on the card (light grey, the green and the dimmed category used to fall below 4.5:1 on white).
    const auto card = AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_;
    auto readsOnCard = [&](ui::Color color) { return contrastRatio(composited(color, card), card) >= 4.5; };
    for (const auto& label :
        { upcoming->categorYLbl(), upcoming->amountLbl(), upcoming->dateLbl(), upcoming->commentsLbl() }) {
        const auto color = label->textColor();
        EXPECT_TRUE(color.r == color.g && color.g == color.b) << "grey";
        EXPECT_TRUE(readsOnCard(color));
    }
    EXPECT_EQ(
        today->categorYLbl()->textColor(), readableTextColor(card, colors.detail_text_font_color_.withAlpha(0.65)));
    EXPECT_TRUE(readsOnCard(today->categorYLbl()->textColor()));
    EXPECT_EQ(today->amountLbl()->textColor(), colors.text_font_color_.withAlpha(0.74));
    EXPECT_EQ(today->commentsLbl()->text(), "lunch with Anna");
    EXPECT_EQ(
        salary->amountLbl()->textColor(), readableTextColor(card, ui::Color::fromRGBA8(47, 195, 47).withAlpha(0.74)));
    EXPECT_GT(salary->amountLbl()->textColor().g, 2 * salary->amountLbl()->textColor().r) << "green";
    EXPECT_TRUE(readsOnCard(salary->amountLbl()->textColor()));
    EXPECT_EQ(salary->tag(), 4);
}

TEST_F(HistoryScreen, SnapshotsInLightAndDarkThemes)
{
    for (const char* name : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(name);
        show();
        const std::string file
            = std::string("history_month_") + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light");
        driver.advance(0.2); // the loader stops a moment after the rows arrive
        EXPECT_FALSE(screen->loaderView()->isAnimating());
        ASSERT_TRUE(driver.snapshot(file + ".png").isOk());
        ASSERT_TRUE(driver.tapId("history.filter").isOk());
        ASSERT_TRUE(driver.snapshot(file + "_filter.png").isOk());
        ASSERT_TRUE(driver.tapId("historyFilter.0").isOk());
        ASSERT_TRUE(settle());
    }
}

// Every text of History reads at 4.5:1 against what is drawn behind it, in every theme: the
// rows' category titles were dimmed to 3.8:1, upcoming rows were light grey on white, the income
// total green on white, and typed search text black on a dark field.
TEST_F(HistoryScreen, EveryTextReadsInEveryTheme)
{
    AutoTransactionController::setShowUpcomingTransactions(true);
    expense("9", at(2026, 1, 15, 12, 1), "Cinema"); // one minute ahead
    for (const char* theme : { "Tallibo Dark", "Tangerine Dark", "Tangerine High Contrast", "Emerald Dark",
             "Emerald High Contrast", "Aqua Dark", "Aqua High Contrast", "Fuchsia Dark", "Fuchsia High Contrast",
             "Tallibo Light", "Purple Light", "Purplest" }) {
        AppThemeConfig::instance().setTheme(theme);
        show();
        driver.advance(0.2);
        interfacetest::TextContrastCheck rows(*screen->view());
        EXPECT_EQ(rows.faults(), "") << theme;
        EXPECT_GE(rows.measured().size(), 20u) << theme;
        screen->searchBar()->setText("Food");
        driver.pumpUntilIdle();
        EXPECT_EQ(interfacetest::TextContrastCheck(*screen->view()).faults(), "") << theme << ", searching";
        if (std::string(theme) == "Tallibo Dark" || std::string(theme) == "Tallibo Light") {
            EXPECT_TRUE(driver.snapshot(std::string("history_contrast_") + theme + ".png").isOk());
        }
    }
}

// Moving to another month kept the scroll offset of the month left, so the new month opened
// somewhere in its middle; each month now starts at its top.
TEST_F(HistoryScreen, AnotherMonthStartsAtItsTop)
{
    for (int day = 1; day <= 20; ++day) {
        expense("3", at(2025, 12, day, 8), "Coffee");
        expense("4", at(2026, 1, day, 8), "Tea");
    }
    ASSERT_TRUE(context->save().isOk());
    show();
    auto& table = *screen->tableView();
    ASSERT_GT(table.contentSize().height, table.bounds().size.height + 300);
    for (const char* button : { "history.previous", "history.next" }) {
        table.setContentOffset({ 0, 300 }, false);
        driver.pumpUntilIdle();
        ASSERT_EQ(table.contentOffset().y, 300) << button;
        ASSERT_TRUE(driver.tapId(button).isOk()) << button;
        ASSERT_TRUE(settle());
        EXPECT_EQ(table.contentOffset().y, 0) << button;
    }
}

// The categories' icons the rows below show: expenses and incomes have tables of their own.
class HistoryRowCategories : public HistoryScreen {
protected:
    explicit HistoryRowCategories(const char* device = "iPhone 6")
        : HistoryScreen(device)
    {
    }

    static constexpr std::pair<const char*, std::int64_t> kExpenses[]
        = { { "Food", 4 }, { "Travel", 6 }, { "Rent", 9 }, { "Books", 11 } };

    // The fixture's categories with icons of their own, saved.
    void categories()
    {
        for (const auto& [name, icon] : kExpenses)
            category("ExpenseCategory", name, icon);
        category("IncomeCategory", "Salary", 3);
        category("IncomeCategory", "Gift", 7);
        ASSERT_TRUE(context->save().isOk());
    }

    // The rows with their icons in the light and the dark theme, for a look:
    // history-row-icons-<device>-<light|dark>.png.
    void snapshotRowIcons(const std::string& device)
    {
        categories();
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            AppThemeConfig::instance().setTheme(theme);
            show();
            driver.advance(0.2); // the loader stops a moment after the rows arrive
            EXPECT_EQ(shown(configureEveryRow()), "Food #4, Travel #6, Rent #9, Salary #3") << theme;
            const std::string file = "history-row-icons-" + device + "-"
                + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            EXPECT_TRUE(driver.snapshot(file).isOk()) << file;
        }
    }

    void category(const char* entity, const char* name, std::int64_t iconIdx)
    {
        auto row = context->insertNewObject(entity);
        row->setValue("name", std::string(name));
        row->setValue("category", std::string("Daily"));
        row->setValue("iconIdx", iconIdx);
    }

    // Each configured row's category and the icon it shows, "Food #4", where #? is an icon of no
    // category index of the row's kind.
    std::string shown(const std::vector<std::shared_ptr<HistorySwipeTableViewCell>>& cells) const
    {
        std::string text;
        for (const auto& cell : cells) {
            const auto name = cell->categorYLbl()->text();
            const bool income = name == "Salary" || name == "Gift";
            std::string index = "?";
            for (std::int64_t i = 0; i < 64; ++i) {
                auto icon = income ? IncomeCategoryIconContainer::instance().getImageFrom(i)
                                   : ExpenseCategoryIconContainer::instance().getImageFrom(i);
                if (icon && icon == cell->categoryImgView()->image()) {
                    index = std::to_string(i);
                    break;
                }
            }
            text += (text.empty() ? "" : ", ") + name + " #" + index;
        }
        return text;
    }

    // Every row of the list on show configured by the list's data source.
    std::vector<std::shared_ptr<HistorySwipeTableViewCell>> configureEveryRow()
    {
        std::vector<std::shared_ptr<HistorySwipeTableViewCell>> cells;
        auto& table = *screen->tableView();
        for (int row = 0; row < screen->numberOfRowsInSection(table, 0); ++row) {
            cells.push_back(
                std::dynamic_pointer_cast<HistorySwipeTableViewCell>(screen->cellForRowAtIndexPath(table, { 0, row })));
        }
        return cells;
    }
};

// Each row shown used to read its category from the store, one query per row configured, so every
// fling queried the store for each row it brought in. Rows are configured from the categories as
// last read: 50 rows configured by the list's data source, flung through, and searched run no
// store query, and each shows its category's icon.
TEST_F(HistoryRowCategories, ConfiguringRowsAsksTheStoreNothing)
{
    categories();
    const auto& expenses = kExpenses;
    ExpenseControl control;
    for (int i = 0; i < 46; ++i) {
        (void)control.addNewExpenseWithAmount(
            dec("2"), expenses[i % 4].first, at(2026, 1, 1 + i % 14, 8 + i % 10), "None", "", nullptr, account);
    }
    ASSERT_TRUE(context->save().isOk());
    show();
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 50);

    const auto before = context->readCounts();
    const auto cells = configureEveryRow();
    auto& table = *screen->tableView();
    const auto area = table.convertRect(table.bounds(), nullptr);
    for (int fling = 0; fling < 8; ++fling) {
        driver.drag({ area.center().x, area.maxY() - 20 }, { area.center().x, area.minY() + 20 }, 0.1, 6);
        driver.advance(1);
    }
    EXPECT_GT(table.contentOffset().y, table.contentSize().height / 2) << "the flings went down the list";
    ASSERT_TRUE(screen->searchBar()->searchTextField().becomeFirstResponder());
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.typeText("f").isOk());
    driver.pumpUntilIdle();
    const auto found = configureEveryRow();
    const auto after = context->readCounts();

    EXPECT_EQ(after.fetches - before.fetches, 0u) << "store queries while rows were configured";
    ASSERT_EQ(cells.size(), 50u);
    const auto list = shown(cells);
    for (const auto& [name, icon] : expenses) {
        EXPECT_NE(list.find(std::string(name) + " #" + std::to_string(icon)), std::string::npos) << list;
    }
    EXPECT_NE(list.find("Salary #3"), std::string::npos) << list;
    EXPECT_EQ(list.find('?'), std::string::npos) << list;
    EXPECT_EQ(list.find("#0"), std::string::npos) << "every row's category has an icon of its own: " << list;
    EXPECT_EQ(found.size(), 13u) << "the search's rows: " << shown(found);
    EXPECT_EQ(shown(found).substr(0, 16), "Food #4, Food #4") << "the search's rows";
}

// The rows follow a category changed after they were first shown: renamed with another icon by the
// app, given another icon alone, and renamed with another icon by another program (another
// connection to the store file, whose commit the app's context notices).
TEST_F(HistoryRowCategories, RowsFollowACategoryRenamedOrGivenAnotherIcon)
{
    category("ExpenseCategory", "Food", 4);
    ASSERT_TRUE(context->save().isOk());
    show();
    auto firstRow = [this] {
        ui::IndexPath first { 0, 0 };
        return shown({ std::dynamic_pointer_cast<HistorySwipeTableViewCell>(
            screen->cellForRowAtIndexPath(*screen->tableView(), first)) });
    };
    ASSERT_EQ(firstRow(), "Food #4");
    const auto path = context->store()->path();
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* shown;
    };
    const Step steps[] = {
        { "renamed with another icon by the app",
            [] {
                EXPECT_EQ(ExpenseCategoryControl().renameCategory("Food", "Meals", 12, RenameTransactions::Yes),
                    RenameOutcome::Renamed);
            },
            "Meals #12" },
        { "given another icon by the app",
            [] {
                EXPECT_EQ(ExpenseCategoryControl().renameCategory("Meals", "Meals", 20, RenameTransactions::No),
                    RenameOutcome::Renamed);
            },
            "Meals #20" },
        { "renamed with another icon by another program",
            [&] {
                base::Status error;
                auto store = data::Store::open(path, storetest::modelWithPoison(), error);
                ASSERT_TRUE(store) << error.message();
                auto other = data::Context::make(store);
                auto named = [&](const char* entity, const char* key) {
                    data::FetchRequest request { entity };
                    request.setPredicate(
                        data::Predicate::format(std::string(key) + " == %@", { std::string("Meals") }));
                    base::Status failure;
                    auto rows = other->executeFetchEx(request, failure);
                    EXPECT_TRUE(failure.isOk()) << failure.message();
                    return rows;
                };
                for (const auto& row : named("ExpenseCategory", "name")) {
                    row->setValue("name", "Dinner");
                    row->setValue("iconIdx", std::int64_t(25));
                }
                for (const auto& row : named("Expense", "category"))
                    row->setValue("category", "Dinner");
                ASSERT_TRUE(other->save().isOk());
                EXPECT_TRUE(context->noticeChangesElsewhere());
            },
            "Dinner #25" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The store's change is announced on the main queue; History loads its rows again.
        driver.pumpUntilIdle();
        ASSERT_TRUE(settle());
        EXPECT_EQ(firstRow(), step.shown);
    }
}

class HistoryRowCategoriesOnTablet : public HistoryRowCategories {
protected:
    HistoryRowCategoriesOnTablet()
        : HistoryRowCategories("iPad")
    {
    }
};

TEST_F(HistoryRowCategories, Snapshots)
{
    snapshotRowIcons("phone");
}

TEST_F(HistoryRowCategoriesOnTablet, Snapshots)
{
    snapshotRowIcons("tablet");
}

class HistoryScreenOnTablet : public HistoryScreen {
protected:
    HistoryScreenOnTablet()
        : HistoryScreen("iPad")
    {
    }
};

namespace {

    // The pixels of `rect` (points) where a frame and a whole redraw differ by more than the sampling
    // step an anti-aliased edge cut by the frame's clip may take (17 of 255 a channel); "" when none.
    std::string stalePixels(const gfx::Bitmap& drawn, const gfx::Bitmap& whole, const ui::Rect& rect)
    {
        constexpr int kSamplingStep = 17;
        const double scale = whole.scale();
        const int left = std::max(0, int(rect.minX() * scale)),
                  right = std::min(whole.pixelWidth(), int(rect.maxX() * scale));
        const int top = std::max(0, int(rect.minY() * scale)),
                  bottom = std::min(whole.pixelHeight(), int(rect.maxY() * scale));
        int count = 0;
        std::string first;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const auto a = drawn.row(y)[x], b = whole.row(y)[x];
                int most = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
                if (most <= kSamplingStep)
                    continue;
                if (count++ == 0)
                    first = "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        return count == 0 ? "" : std::to_string(count) + " pixels, the first " + first;
    }

} // namespace

void HistoryScreen::checkSearchRings(const std::string& device)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        show();
        driver.advance(0.2); // the loader stops a moment after the rows arrive
        const std::string suffix = device + "-" + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light");
        SCOPED_TRACE(suffix);
        auto whole = driver.render();
        ui::FramePainter painter(whole.pixelWidth(), whole.pixelHeight(), whole.scale());
        (void)painter.paint();
        auto& focus = window->keyboardFocus();
        auto& bar = *screen->searchBar();
        auto& field = bar.searchTextField();
        const auto windowRect = window->convertRect(window->bounds(), nullptr);
        // Where a frame must equal a whole redraw: the search box and the ring's reach around it.
        auto checkFrame = [&](const std::string& step) {
            (void)painter.paint();
            const auto box = bar.convertRect(bar.bounds(), nullptr).insetBy(-4, -4);
            EXPECT_EQ(stalePixels(painter.frame(), driver.render(), box), "") << step;
        };
        // The ring around the focused view, its outer edge included (3 points), lies inside the window.
        auto checkRing = [&](const std::string& step) {
            ui::View* focused = focus.focusedView();
            ASSERT_TRUE(focused) << step;
            EXPECT_TRUE(focus.isRingShown()) << step;
            const auto ring = focus.ringRect(*focused);
            EXPECT_TRUE(windowRect.contains(ring.insetBy(-3, -3)))
                << step << ": the ring at " << ring.x() << "," << ring.y() << " " << ring.width() << "x"
                << ring.height() << " in a window " << windowRect.width() << " wide";
        };

        for (int press = 0; press < 30 && focus.focusedView() != &field; ++press)
            driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(focus.focusedView(), &field) << "Tab never reached the search field";
        ASSERT_TRUE(field.isFirstResponder());
        checkRing("the field");
        checkFrame("the field");

        driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(focus.focusedView(), &bar.cancelButton()) << "Tab from the field";
        checkRing("Cancel");
        checkFrame("Cancel");
        ASSERT_TRUE(driver.snapshot("history-search-ring-" + suffix + ".png").isOk());

        driver.pressKey(ui::Key::Tab);
        EXPECT_NE(focus.focusedView(), &bar.cancelButton());
        checkFrame("past Cancel");
        driver.pressKey(ui::Key::Escape);
        driver.pumpUntilIdle();
        checkFrame("the search ended");
    }
}

TEST_F(HistoryScreen, SearchRingsStayInTheWindowAndLeaveNothingBehind)
{
    checkSearchRings("phone");
}

TEST_F(HistoryScreenOnTablet, SearchRingsStayInTheWindowAndLeaveNothingBehind)
{
    checkSearchRings("tablet");
}

TEST_F(HistoryScreen, DeleteBothSidesQuestionShowsItsWholeButton)
{
    checkDeleteBothQuestion("phone");
}

TEST_F(HistoryScreenOnTablet, DeleteBothSidesQuestionShowsItsWholeButton)
{
    checkDeleteBothQuestion("tablet");
}

TEST_F(HistoryScreenOnTablet, FillsTheWidthAndSnapshot)
{
    show();
    EXPECT_EQ(screen->tableView()->frame().size.width, 768);
    EXPECT_EQ(screen->nextDateBtn()->frame().origin.x, 768 - 8 - 44);
    EXPECT_EQ(rowsText().substr(0, 24), "Food $12.50 Jan 15, 2026");
    driver.advance(0.2);
    ASSERT_TRUE(driver.snapshot("history_month_tablet.png").isOk());
}

} // namespace
