// Where the keyboard's focus goes back to: the view that stands for the same thing after a list
// rebuilt its views, the row that opened a screen after a Back, and the keys of an alert shown over
// a window that asks for them.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/BuiltScreen.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace focusreturntest {

using Log = std::shared_ptr<std::vector<std::string>>;

// What the log holds, in order.
std::string joined(const std::vector<std::string>& parts)
{
    return hosttest::joined(parts, " | ");
}

// A card of an account: a Currency button that stands for its account's currency, as the
// accounts screen builds it. A card is reused for another account when the list reloads.
class CardCell : public ui::TableViewCell {
public:
    explicit CardCell(Log log)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, "card")
    {
        currency = ui::Button::buttonWithType(ui::ButtonType::System);
        currency->setTitle("Currency");
        currency->setFrame({ 20, 10, 120, 40 });
        currency->addAction(
            [this, log](ui::Control&) { log->push_back("currency of " + account); }, ui::ControlEvents::TouchUpInside);
        contentView().addSubview(currency);
    }
    void show(const std::string& shown)
    {
        account = shown;
        currency->setFocusIdentity(account + " currency");
    }

    std::string account;
    std::shared_ptr<ui::Button> currency;
};

class Cards : public ui::TableViewDataSource {
public:
    explicit Cards(Log log)
        : log_(std::move(log))
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(accounts.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& row) override
    {
        auto cell = std::static_pointer_cast<CardCell>(table.dequeueReusableCellWithIdentifier("card"));
        if (!cell)
            cell = std::make_shared<CardCell>(log_);
        cell->show(accounts[std::size_t(row.row)]);
        return cell;
    }

    std::vector<std::string> accounts { "Home", "Savings", "Travel" };

private:
    Log log_;
};

using Screen = hosttest::BuiltScreen;

std::shared_ptr<ui::Window> showController(host::Driver& driver, std::shared_ptr<ui::ViewController> controller)
{
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, controller);
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();
    return window;
}

std::shared_ptr<ui::Button> button(const std::string& title, ui::Rect frame, Log log)
{
    auto made = ui::Button::buttonWithType(ui::ButtonType::System);
    made->setTitle(title);
    made->setFrame(frame);
    made->addAction([log, title](ui::Control&) { log->push_back(title); }, ui::ControlEvents::TouchUpInside);
    return made;
}

// What the focused view stands for, or what it says when it stands for itself.
std::string focusedThing(ui::Window& window)
{
    auto* focused = window.keyboardFocus().focusedView();
    if (!focused)
        return "(nothing)";
    return focused->focusIdentity().empty() ? focused->accessibilityLabel() : focused->focusIdentity();
}

// The accounts screen's fault: with the ring on Travel's Currency, a form was shown over the screen
// and saved; the screen reloaded its cards, the reused cards came back in another order, and the
// focus went back to the button in Travel's old place, which now stood for Home: the next Enter
// changed Home's currency. The focus follows what its view stood for now, wherever that is shown,
// and goes to the screen's first stop when that thing is gone.
TEST(FocusReturn, TheFocusStaysWithTheSameAccountWhenItsListRebuildsTheCards)
{
    struct Case {
        const char* name;
        std::vector<std::string> after; // the accounts the list shows once it reloaded
        bool overOverlay; // reloaded while an overlay showed, which then went
        const char* focused; // what the focus stands for then
        const char* space; // what Space then pressed
        bool reusesTravelsCard; // the reload shows another account in the card that had the focus
    };
    const Case cases[] = {
        { "reloaded behind a form", { "Home", "Savings", "Travel" }, true, "Travel currency", "currency of Travel",
            true },
        { "reloaded in sight", { "Home", "Savings", "Travel" }, false, "Travel currency", "currency of Travel", true },
        { "moved up the list", { "Travel", "Home", "Savings" }, true, "Travel currency", "currency of Travel", false },
        // Gone, and it was the last card: the card before it, never the screen's top.
        { "deleted behind a form", { "Home", "Savings" }, true, "Savings currency", "currency of Savings", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto cards = std::make_shared<Cards>(log);
        std::shared_ptr<ui::TableView> table;
        auto screen = std::make_shared<Screen>([&](ui::View& view) {
            view.addSubview(button("Add", { 20, 30, 100, 40 }, log));
            table = std::make_shared<ui::TableView>(ui::Rect(0, 80, 375, 500));
            table->setRowHeight(60);
            table->setDataSource(cards);
            view.addSubview(table);
        });
        auto window = showController(driver, screen);
        auto& focus = window->keyboardFocus();
        for (int i = 0; i < 10 && focusedThing(*window) != "Travel currency"; ++i)
            driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(focusedThing(*window), "Travel currency");
        auto* ringed = focus.focusedView();

        auto form = std::make_shared<ui::View>(window->bounds());
        form->setBackgroundColor(ui::Color::white());
        form->addSubview(button("Save", { 20, 30, 100, 40 }, log));
        if (c.overOverlay)
            window->presentOverlay(form);
        driver.pumpUntilIdle();
        cards->accounts = c.after;
        table->reloadData();
        driver.pumpUntilIdle();
        // The fault needs the button that had the focus to stand for another account now.
        if (c.reusesTravelsCard) {
            ASSERT_NE(ringed->focusIdentity(), "Travel currency") << "the reload reused no card for another account";
        }
        if (c.overOverlay)
            form->removeFromSuperview();
        driver.pumpUntilIdle();

        EXPECT_EQ(focusedThing(*window), c.focused);
        EXPECT_TRUE(focus.isRingShown());
        log->clear();
        ASSERT_TRUE(driver.typeText(" ").isOk());
        EXPECT_EQ(joined(*log), c.space);
    }
}

// A list whose rows say what they stand for: its keys stood on the row of the same place after a
// reload, whatever row moved there. They stay on the same object's row, and leave a row that went.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Rows(Log log)
        : log_(std::move(log))
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(names.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel().setText(names[std::size_t(row.row)]);
        return cell;
    }
    std::string identityForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        return names[std::size_t(row.row)];
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        log_->push_back("opened " + names[std::size_t(row.row)]);
    }

    std::vector<std::string> names { "Rent", "Food", "Travel", "Fuel" };

private:
    Log log_;
};

TEST(FocusReturn, AListsKeysStayOnTheSameObjectsRowWhenItReloads)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto rows = std::make_shared<Rows>(log);
    std::shared_ptr<ui::TableView> table;
    auto screen = std::make_shared<Screen>([&](ui::View& view) {
        table = std::make_shared<ui::TableView>(ui::Rect(0, 40, 375, 500));
        table->setDataSource(rows);
        table->setDelegate(rows);
        view.addSubview(table);
    });
    auto window = showController(driver, screen);
    // Tab rings the first row; Down, Down step to Travel.
    driver.pressKey(ui::Key::Tab);
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Down);
    ASSERT_TRUE(table->indexPathForKeyRow());
    ASSERT_EQ(table->indexPathForKeyRow()->row, 2) << "Travel";

    // A row comes in above: the keys move down with Travel, and Enter opens it.
    rows->names = { "Bills", "Rent", "Food", "Travel", "Fuel" };
    table->reloadData();
    ASSERT_TRUE(table->indexPathForKeyRow());
    EXPECT_EQ(table->indexPathForKeyRow()->row, 3);
    driver.pressKey(ui::Key::Return);
    EXPECT_EQ(joined(*log), "opened Travel");

    // Travel goes: the keys are on no row, not on Fuel that took its place.
    rows->names = { "Bills", "Rent", "Food", "Fuel" };
    table->reloadData();
    EXPECT_FALSE(table->indexPathForKeyRow()) << "the keys stand on row " << table->indexPathForKeyRow()->row;
}

// A row of History: what it shows, and a Delete button that logs the object of the row it is
// in now. Rows say what they stand for only through their data source, as History's do.
class ExpenseCell : public ui::TableViewCell {
public:
    explicit ExpenseCell(Log log)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, "expense")
    {
        deleteButton = ui::Button::buttonWithType(ui::ButtonType::System);
        deleteButton->setTitle("Delete");
        deleteButton->setFrame({ 280, 10, 80, 40 });
        deleteButton->addAction(
            [this, log](ui::Control&) { log->push_back("delete " + object); }, ui::ControlEvents::TouchUpInside);
        contentView().addSubview(deleteButton);
    }
    std::string object; // the id of the row's object
    std::shared_ptr<ui::Button> deleteButton;
};

class Expenses : public ui::TableViewDataSource {
public:
    explicit Expenses(Log log)
        : log_(std::move(log))
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& row) override
    {
        auto cell = std::static_pointer_cast<ExpenseCell>(table.dequeueReusableCellWithIdentifier("expense"));
        if (!cell)
            cell = std::make_shared<ExpenseCell>(log_);
        cell->object = rows[std::size_t(row.row)].first;
        cell->textLabel().setText(rows[std::size_t(row.row)].second);
        return cell;
    }
    std::string identityForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        return rows[std::size_t(row.row)].first;
    }

    // Each row's object (its id) and what the row shows.
    std::vector<std::pair<std::string, std::string>> rows { { "e1", "Coffee 8.40" }, { "e2", "Lunch 12.00" },
        { "e3", "Taxi 20.00" }, { "e4", "Book 9.99" } };

private:
    Log log_;
};

// History's fault: with the ring on the second row's Delete (reached by Shift+Tab), the delete
// question, Escape and Enter asked about another transaction: the reused cells had come back in
// another order, and the focus went back to the button, whatever row it showed then. A control
// in a row stands by default for the row's object and its own name; after a reload the focus is
// on the control that stands for the same thing, and where that row went, on the same control of
// the row that took its place, else of the row before, else on the list.
TEST(FocusReturn, AControlInARowStandsForTheRowsObjectByDefault)
{
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const Rows four { { "e1", "Coffee 8.40" }, { "e2", "Lunch 12.00" }, { "e3", "Taxi 20.00" }, { "e4", "Book 9.99" } };
    struct Case {
        const char* name;
        int from; // the Delete the keys start on
        bool backwards; // then one Shift+Tab (else one Tab) to the Delete of the row they act on
        const char* on; // that Delete
        Rows after; // the rows once the list reloaded behind the question
        bool deleteByUpdate; // the row leaves through deleteRowsAtIndexPaths, in sight, with no question
        const char* focused; // the name of what the focus is on then
        const char* enter; // what Enter then did
    };
    const Case cases[] = {
        // The question closed by Escape over the same rows: the very same row's Delete.
        { "Shift+Tab, the same rows", 2, true, "Delete, Lunch 12.00", four, false, "Delete, Lunch 12.00", "delete e2" },
        { "Tab, the same rows", 0, false, "Delete, Lunch 12.00", four, false, "Delete, Lunch 12.00", "delete e2" },
        // A row came in above while the question showed: the row moved down, the focus with it.
        { "Shift+Tab, a row in above", 2, true, "Delete, Lunch 12.00",
            { { "e0", "Rent 700.00" }, four[0], four[1], four[2], four[3] }, false, "Delete, Lunch 12.00",
            "delete e2" },
        // The row went (another program deleted it): the row that took its place.
        { "its row deleted", 2, true, "Delete, Lunch 12.00", { four[0], four[2], four[3] }, false, "Delete, Taxi 20.00",
            "delete e3" },
        // It was the last row: the row before.
        { "the last row deleted", 2, false, "Delete, Book 9.99", { four[0], four[1], four[2] }, false,
            "Delete, Taxi 20.00", "delete e3" },
        // No row is left: the list.
        { "every row deleted", 2, true, "Delete, Lunch 12.00", {}, false, "Expenses", "" },
        // Deleted in sight, as History deletes a confirmed row: the row that took its place.
        { "deleted by a row update", 2, true, "Delete, Lunch 12.00", { four[0], four[2], four[3] }, true,
            "Delete, Taxi 20.00", "delete e3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto expenses = std::make_shared<Expenses>(log);
        std::shared_ptr<ui::TableView> table;
        auto screen = std::make_shared<Screen>([&](ui::View& view) {
            view.addSubview(button("Add", { 20, 30, 100, 40 }, log));
            table = std::make_shared<ui::TableView>(ui::Rect(0, 80, 375, 500));
            table->setAccessibilityLabel("Expenses");
            table->setRowHeight(60);
            table->setDataSource(expenses);
            view.addSubview(table);
        });
        auto window = showController(driver, screen);
        auto& focus = window->keyboardFocus();
        const std::string start = "Delete, " + four[std::size_t(c.from)].second;
        for (int i = 0; i < 12 && (!focus.focusedView() || focus.focusedView()->focusName() != start); ++i)
            driver.pressKey(ui::Key::Tab);
        ASSERT_TRUE(focus.focusedView());
        ASSERT_EQ(focus.focusedView()->focusName(), start);
        driver.pressKey(ui::Key::Tab, c.backwards);
        ASSERT_EQ(focus.focusedView()->focusName(), c.on);

        if (c.deleteByUpdate) {
            expenses->rows = c.after;
            table->deleteRowsAtIndexPaths({ ui::IndexPath::forRow(1, 0) }, ui::TableViewRowAnimation::Automatic);
            driver.advance(1);
        } else {
            auto question = std::make_shared<ui::View>(window->bounds());
            question->setBackgroundColor(ui::Color::white());
            question->addSubview(button("Ok", { 20, 30, 100, 40 }, log));
            window->presentOverlay(question);
            driver.pumpUntilIdle();
            expenses->rows = c.after;
            table->reloadData();
            driver.pumpUntilIdle();
            question->removeFromSuperview();
            driver.pumpUntilIdle();
        }

        auto* focused = focus.focusedView();
        ASSERT_TRUE(focused) << "the focus went nowhere";
        EXPECT_EQ(focused->focusName(), c.focused);
        EXPECT_TRUE(focus.isRingShown());
        log->clear();
        driver.pressKey(ui::Key::Return);
        EXPECT_EQ(joined(*log), c.enter);
    }
}

// Tab from a list whose keys stand on a row went to the first row's controls, not to the row's
// own: Down, Down and Tab then put the ring on the first row's Delete.
TEST(FocusReturn, TabFromARowGoesToThatRowsControls)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto expenses = std::make_shared<Expenses>(log);
    std::shared_ptr<ui::TableView> table;
    auto screen = std::make_shared<Screen>([&](ui::View& view) {
        table = std::make_shared<ui::TableView>(ui::Rect(0, 80, 375, 500));
        table->setRowHeight(60);
        table->setDataSource(expenses);
        view.addSubview(table);
    });
    auto window = showController(driver, screen);
    auto& focus = window->keyboardFocus();
    driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(focus.focusedView(), table.get());
    // The ring is on the first row; two Downs step to the third.
    for (int i = 0; i < 2; ++i)
        driver.pressKey(ui::Key::Down);
    ASSERT_TRUE(table->indexPathForKeyRow());
    ASSERT_EQ(table->indexPathForKeyRow()->row, 2);
    driver.pressKey(ui::Key::Tab);
    ASSERT_TRUE(focus.focusedView());
    EXPECT_EQ(focus.focusedView()->focusName(), "Delete, Taxi 20.00");
    driver.pressKey(ui::Key::Return);
    EXPECT_EQ(joined(*log), "delete e3");
}

// A popup whose list shows no choice yet (an account to pick for an empty field) and that has no
// default button opened with the ring left on the screen behind it: the arrows stepped a row nobody
// saw and Enter took it. The ring goes on the popup's list, where the arrows then step; on a list
// that fades in (the transfer sheet's account popup), once it is in sight.
TEST(FocusReturn, APopupWithoutAChoiceOrADefaultRingsItsList)
{
    for (const bool fadesIn : { false, true }) {
        SCOPED_TRACE(fadesIn ? "the list fades in" : "the list shows at once");
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto rows = std::make_shared<Rows>(log);
        ui::View* shown = nullptr;
        auto screen = std::make_shared<Screen>([&](ui::View& view) {
            view.addSubview(button("From", { 20, 100, 120, 40 }, log));
            shown = &view;
        });
        auto window = showController(driver, screen);
        driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(focusedThing(*window), "From");

        auto popup = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
        auto table = std::make_shared<ui::TableView>(ui::Rect(20, 200, 335, 300));
        table->setAccessibilityLabel("Select Account");
        table->setDataSource(rows);
        table->setDelegate(rows);
        popup->addSubview(table);
        if (fadesIn)
            table->setAlpha(0);
        ui::presentOverlay(*shown, popup);
        // The list fades in as the popup opens; the ring goes on it once the fade has ended.
        if (fadesIn)
            ui::Animator::animateWithDuration(0.3, [&] { table->setAlpha(1); });
        driver.advance(1);
        EXPECT_EQ(focusedThing(*window), "Select Account") << "the popup opened without the ring on its list";
        EXPECT_TRUE(window->keyboardFocus().isRingShown());

        driver.pressKey(ui::Key::Down);
        driver.pressKey(ui::Key::Down);
        ASSERT_TRUE(table->indexPathForKeyRow()) << "the arrows stepped no row of the list";
        const auto ringed = rows->names[std::size_t(table->indexPathForKeyRow()->row)];
        driver.pressKey(ui::Key::Return);
        EXPECT_EQ(joined(*log), "opened " + ringed);
    }
}

// A menu that pushes a screen for the row opened; the screen has a button of its own.
class Menu : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Menu(Log log)
        : log_(std::move(log))
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(names_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel().setText(names_[std::size_t(row.row)]);
        return cell;
    }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& row) override
    {
        table.deselectRowAtIndexPath(row, false);
        const auto name = names_[std::size_t(row.row)];
        log_->push_back("opened " + name);
        auto log = log_;
        auto report = std::make_shared<Screen>([log](ui::View& view) {
            view.addSubview(button("Share", { 20, 100, 100, 40 }, log));
        });
        report->setTitle(name);
        if (auto navigation = this->navigation.lock())
            navigation->pushViewController(report, true);
    }

    std::weak_ptr<ui::NavigationController> navigation;

private:
    Log log_;
    std::vector<std::string> names_ { "Category", "Top Expenses", "Top Income", "Timeline", "Email" };
};

// A Back from a report left no ring on the Reports menu, the next Tab started at the top, and
// the menu's keys stood on a row nobody saw, so that Down four times and Enter opened another
// report than the user counted. Back rings the row that opened the screen, whichever way it goes.
TEST(FocusReturn, BackRingsTheRowThatOpenedTheScreen)
{
    struct Case {
        const char* name;
        std::function<void(host::Driver&)> inReport; // what the keys did in the report
    };
    const Case cases[] = {
        { "after a Tab in the report", [](host::Driver& driver) { driver.pressKey(ui::Key::Tab); } },
        { "with nothing done there", [](host::Driver&) {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto menu = std::make_shared<Menu>(log);
        std::shared_ptr<ui::TableView> table;
        auto reports = std::make_shared<Screen>([&](ui::View& view) {
            table = std::make_shared<ui::TableView>(view.bounds());
            table->setDataSource(menu);
            table->setDelegate(menu);
            view.addSubview(table);
        });
        reports->setTitle("Reports");
        auto navigation = std::make_shared<ui::NavigationController>();
        navigation->setViewControllers({ reports }, false);
        menu->navigation = navigation;
        auto window = showController(driver, navigation);
        auto& focus = window->keyboardFocus();

        // Tab rings the menu's first row; Down three times steps to Timeline, the fourth.
        driver.pressKey(ui::Key::Tab);
        for (int i = 0; i < 3; ++i)
            driver.pressKey(ui::Key::Down);
        driver.pressKey(ui::Key::Return);
        driver.advance(1);
        ASSERT_EQ(joined(*log), "opened Timeline");
        c.inReport(driver);
        navigation->popViewControllerAnimated(true);
        driver.advance(1);

        ASSERT_EQ(focus.focusedView(), table.get()) << "the focus is on " << focusedThing(*window);
        EXPECT_TRUE(focus.isRingShown());
        ASSERT_TRUE(table->indexPathForKeyRow());
        EXPECT_EQ(table->indexPathForKeyRow()->row, 3);
        log->clear();
        driver.pressKey(ui::Key::Return);
        EXPECT_EQ(joined(*log), "opened Timeline");
    }
}

// A window made key while an alert shows above it (the app's start making its window key after a
// question about an opened file came up) took the keys: Tab walked the screen under the dimmed
// question, Space pressed its buttons, and Enter did nothing to the question. The alert keeps
// them, opens with the ring on its default button, and Escape answers its cancel.
TEST(FocusReturn, AnAlertKeepsTheKeysWhenTheWindowBelowAsksForThem)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto screen = std::make_shared<Screen>([log](ui::View& view) {
        view.addSubview(button("Accounts", { 20, 100, 120, 40 }, log));
        view.addSubview(button("History", { 20, 160, 120, 40 }, log));
    });
    auto window = showController(driver, screen);
    auto alert
        = ui::AlertController::alertControllerWithTitle("", "Restore the backup?", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle(
        "Yes", ui::AlertActionStyle::Default, [log](auto&) { log->push_back("yes"); }));
    alert->addAction(
        ui::AlertAction::actionWithTitle("No", ui::AlertActionStyle::Cancel, [log](auto&) { log->push_back("no"); }));
    alert->setPreferredAction(alert->actions().front());
    alert->show(false);
    driver.pumpUntilIdle();
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();

    ASSERT_NE(alert->alertWindow(), nullptr);
    ASSERT_EQ(ui::Screen::main().keyWindow(), alert->alertWindow()) << "the window below took the keys";
    auto& focus = alert->alertWindow()->keyboardFocus();
    EXPECT_EQ(focusedThing(*alert->alertWindow()), "Yes") << "the alert opened without the ring on its default";
    EXPECT_TRUE(focus.isRingShown());
    std::vector<std::string> visited;
    for (int i = 0; i < 3; ++i) {
        driver.pressKey(ui::Key::Tab);
        visited.push_back(focusedThing(*ui::Screen::main().keyWindow()));
    }
    EXPECT_EQ(joined(visited), "No | Yes | No");
    ASSERT_TRUE(driver.typeText(" ").isOk());
    driver.advance(1);
    EXPECT_EQ(joined(*log), "no");
    EXPECT_EQ(alert->alertWindow(), nullptr);
    EXPECT_EQ(ui::Screen::main().keyWindow(), window.get()) << "the keys did not come back when the alert went";

    // Escape answers the cancel of a question shown the same way.
    log->clear();
    auto again
        = ui::AlertController::alertControllerWithTitle("", "Restore the backup?", ui::AlertControllerStyle::Alert);
    again->addAction(ui::AlertAction::actionWithTitle(
        "Yes", ui::AlertActionStyle::Default, [log](auto&) { log->push_back("yes"); }));
    again->addAction(
        ui::AlertAction::actionWithTitle("No", ui::AlertActionStyle::Cancel, [log](auto&) { log->push_back("no"); }));
    again->show(false);
    driver.pumpUntilIdle();
    window->makeKeyAndVisible();
    driver.pressKey(ui::Key::Escape);
    driver.advance(1);
    EXPECT_EQ(joined(*log), "no");
}

// Count of the alerts' windows on the screen.
std::size_t alertsShown()
{
    auto windows = ui::Screen::main().windows();
    return std::size_t(std::count_if(windows.begin(), windows.end(),
        [](const auto& shown) { return shown->windowLevel() >= ui::kWindowLevelAlert; }));
}

std::shared_ptr<ui::AlertController> message(const std::string& text, Log log, const std::string& said)
{
    auto alert = ui::AlertController::alertControllerWithTitle("", text, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle(
        "Ok", ui::AlertActionStyle::Cancel, [log, said](auto&) { log->push_back(said); }));
    alert->show();
    return alert;
}

// A message shown again while it was still up stacked a second copy over it (each darkening the
// screen further), so that four restores needed four Oks. The same message replaces the one up;
// another message still comes on top of it.
TEST(FocusReturn, TheSameMessageShownAgainReplacesTheOneUp)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto screen = std::make_shared<Screen>([log](ui::View& view) {
        view.addSubview(button("Add", { 20, 100, 120, 40 }, log));
    });
    showController(driver, screen);
    auto first = message("The backup was restored.", log, "ok 1");
    driver.advance(1);
    auto second = message("The backup was restored.", log, "ok 2");
    driver.advance(1);
    EXPECT_EQ(alertsShown(), 1u);
    EXPECT_EQ(first->alertWindow(), nullptr) << "the first copy is still up";
    EXPECT_EQ(joined(*log), "ok 1") << "the copy replaced was not closed as cancelled";

    auto other = message("The backup could not be read.", log, "ok 3");
    driver.advance(1);
    EXPECT_EQ(alertsShown(), 2u) << "another message stacks";

    log->clear();
    driver.pressKey(ui::Key::Return);
    driver.advance(1);
    driver.pressKey(ui::Key::Return);
    driver.advance(1);
    EXPECT_EQ(joined(*log), "ok 3 | ok 2");
    EXPECT_EQ(alertsShown(), 0u);
}

} // namespace focusreturntest
