// Where the keys act, driven through the window's own input path: arrows stay in the pane that
// holds the ring, Down from a search rings its first result, Tab off a typed row ends its typing,
// an action sheet's choices step by Up and Down, and Tab reaches the controls of rows out of sight.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/BuiltScreen.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace keyroutingtest {

using Log = std::shared_ptr<std::vector<std::string>>;

std::string joined(const std::vector<std::string>& parts)
{
    return hosttest::joined(parts, " | ");
}

ui::KeyboardFocus& focus()
{
    return ui::Screen::main().keyWindow()->keyboardFocus();
}

std::string nameOf(const ui::View* view)
{
    if (!view)
        return "(none)";
    return view->accessibilityIdentifier().empty() ? view->accessibilityLabel() : view->accessibilityIdentifier();
}

std::shared_ptr<ui::Button> button(const std::string& title, ui::Rect frame, Log log)
{
    auto made = ui::Button::buttonWithType(ui::ButtonType::System);
    made->setTitle(title);
    made->setFrame(frame);
    made->setAccessibilityIdentifier(title);
    made->addAction([log, title](ui::Control&) { log->push_back(title); }, ui::ControlEvents::TouchUpInside);
    return made;
}

using PlainScreen = hosttest::BuiltScreen;

std::shared_ptr<ui::Window> show(host::Driver& driver, std::function<void(ui::View&)> build)
{
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, std::make_shared<PlainScreen>(std::move(build)));
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();
    return window;
}

// Rows of names; a row's cell may hold a Delete button of its own. Typing into a row (a keypad
// open for it) is told by `typedInto`; its end is logged.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate, public ui::SearchBarDelegate {
public:
    Rows(Log log, std::vector<std::string> names, bool deletes = false)
        : log_(std::move(log))
        , all_(std::move(names))
        , shown_(all_)
        , deletes_(deletes)
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(shown_.size()); }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        const auto& name = shown_[std::size_t(row.row)];
        cell->textLabel().setText(name);
        if (deletes_)
            cell->addSubview(button("Delete " + name, { 280, 4, 80, 36 }, log_));
        return cell;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        log_->push_back("picked " + shown_[std::size_t(row.row)]);
    }
    std::optional<ui::IndexPath> indexPathForRowTypedInto(ui::TableView&) override { return typedInto; }
    void endTypingIntoRow(ui::TableView&, const ui::IndexPath& row) override
    {
        log_->push_back("typing ended in " + shown_[std::size_t(row.row)]);
        typedInto.reset();
    }
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override
    {
        shown_.clear();
        for (const auto& name : all_) {
            if (name.find(text) != std::string::npos)
                shown_.push_back(name);
        }
        if (auto shownIn = table.lock())
            shownIn->reloadData();
    }

    std::weak_ptr<ui::TableView> table;
    std::optional<ui::IndexPath> typedInto;

private:
    Log log_;
    std::vector<std::string> all_;
    std::vector<std::string> shown_;
    bool deletes_;
};

std::shared_ptr<ui::TableView> list(const std::string& name, ui::Rect frame, const std::shared_ptr<Rows>& rows)
{
    auto made = std::make_shared<ui::TableView>(frame);
    made->setAccessibilityIdentifier(name);
    made->setDataSource(rows);
    made->setDelegate(rows);
    rows->table = made;
    return made;
}

// A split window: the side menu's column and the content's, each a focus group. Down on the
// content's button moves into the content's own list where it has one, else nothing; never the
// menu's rows.
TEST(KeyRouting, ArrowsStayInThePaneThatHoldsTheRing)
{
    for (bool contentHasList : { true, false }) {
        SCOPED_TRACE(contentHasList ? "the content has a list" : "the content has no list");
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto menuRows = std::make_shared<Rows>(log, std::vector<std::string> { "Accounts", "Reports", "Security" });
        auto contentRows = std::make_shared<Rows>(log, std::vector<std::string> { "Category", "Timeline" });
        std::shared_ptr<ui::TableView> menu;
        std::shared_ptr<ui::Button> more;
        show(driver, [&](ui::View& view) {
            auto side = std::make_shared<ui::View>(ui::Rect(0, 0, 120, 667));
            side->setFocusGroup(true);
            menu = list("Menu", { 0, 64, 120, 300 }, menuRows);
            side->addSubview(menu);
            view.addSubview(side);
            auto pane = std::make_shared<ui::View>(ui::Rect(120, 0, 255, 667));
            pane->setFocusGroup(true);
            more = button("More", { 170, 10, 80, 44 }, log);
            pane->addSubview(more);
            if (contentHasList)
                pane->addSubview(list("Content", { 0, 64, 255, 300 }, contentRows));
            view.addSubview(pane);
        });
        ASSERT_TRUE(focus().focus(*more));
        driver.pressKey(ui::Key::Down);
        EXPECT_EQ(nameOf(focus().focusedView()), contentHasList ? "Content" : "More");
        EXPECT_FALSE(menu->indexPathForKeyRow()) << "the menu's rows moved";
        driver.pressKey(ui::Key::Return);
        EXPECT_EQ(joined(*log), contentHasList ? "picked Category" : "More");
    }
}

// Down in a search field hands the ring to the first result, shown; the arrows step the results
// from there, typing goes back to the field, and Enter takes the ringed row.
TEST(KeyRouting, DownFromTheSearchRingsTheFirstResultAndTypingGoesBackToTheField)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto rows = std::make_shared<Rows>(log, std::vector<std::string> { "apple", "banana", "mango", "cherry" });
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::SearchBar> bar;
    auto window = show(driver, [&](ui::View& view) {
        bar = std::make_shared<ui::SearchBar>(ui::Rect(0, 20, 375, 56));
        bar->searchTextField().setAccessibilityIdentifier("Search");
        bar->setDelegate(rows);
        view.addSubview(bar);
        table = list("Fruits", { 0, 76, 375, 400 }, rows);
        view.addSubview(table);
    });
    ASSERT_TRUE(driver.typeText("a"));
    ASSERT_EQ(table->numberOfRowsInSection(0), 3) << "apple, banana, mango";
    driver.pressKey(ui::Key::Down);
    EXPECT_EQ(nameOf(focus().focusedView()), "Fruits");
    EXPECT_TRUE(focus().isRingShown());
    ASSERT_TRUE(table->indexPathForKeyRow());
    EXPECT_EQ(table->indexPathForKeyRow()->row, 0);
    driver.pressKey(ui::Key::Down);
    EXPECT_EQ(table->indexPathForKeyRow()->row, 1);

    ASSERT_TRUE(driver.typeText("n"));
    EXPECT_EQ(bar->text(), "an");
    EXPECT_EQ(window->firstResponder(), &bar->searchTextField()) << "typing went back to the field";
    driver.pressKey(ui::Key::Down);
    EXPECT_EQ(nameOf(focus().focusedView()), "Fruits");
    EXPECT_EQ(table->indexPathForKeyRow()->row, 0) << "the first result again, not the row the keys left";
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Return);
    EXPECT_EQ(joined(*log), "picked mango");
}

// A keypad typing into a row of the list: Tab or Shift+Tab that takes the keys out of the list
// ends the typing there, once; a Tab that stays on the typed row's own control does not.
TEST(KeyRouting, TabOffATypedRowEndsItsTyping)
{
    struct Move {
        const char* name;
        bool backwards;
    };
    for (const auto& move : { Move { "Tab", false }, Move { "Shift+Tab", true } }) {
        SCOPED_TRACE(move.name);
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto rows = std::make_shared<Rows>(log, std::vector<std::string> { "Amount", "Date" });
        std::shared_ptr<ui::TableView> table;
        show(driver, [&](ui::View& view) {
            view.addSubview(button("Cancel", { 10, 10, 80, 44 }, log));
            table = list("Transfer", { 0, 64, 375, 200 }, rows);
            view.addSubview(table);
            view.addSubview(button("Save", { 10, 300, 80, 44 }, log));
        });
        ASSERT_TRUE(focus().focus(*table));
        table->selectRowAtIndexPath(ui::IndexPath::forRow(0, 0), false, ui::TableViewScrollPosition::None);
        rows->typedInto = ui::IndexPath::forRow(0, 0);
        driver.pressKey(ui::Key::Tab, move.backwards);
        EXPECT_EQ(nameOf(focus().focusedView()), move.backwards ? "Cancel" : "Save");
        EXPECT_EQ(joined(*log), "typing ended in Amount");
        driver.pressKey(ui::Key::Tab, move.backwards);
        EXPECT_EQ(joined(*log), "typing ended in Amount") << "ended once";
    }
}

// An action sheet's choices, one under another, step by Up and Down, round past either end, and
// Enter takes the ringed one.
TEST(KeyRouting, AnActionSheetStepsByUpAndDownAndEnterTakesTheRingedChoice)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    show(driver, [&](ui::View& view) { view.addSubview(button("Notification", { 10, 100, 200, 44 }, log)); });
    auto sheet
        = ui::AlertController::alertControllerWithTitle("Notification", "", ui::AlertControllerStyle::ActionSheet);
    for (const std::string choice : { "None", "5 minutes before", "1 hour before" })
        sheet->addAction(ui::AlertAction::actionWithTitle(
            choice, ui::AlertActionStyle::Default, [log, choice](auto&) { log->push_back(choice); }));
    sheet->addAction(ui::AlertAction::actionWithTitle(
        "Cancel", ui::AlertActionStyle::Cancel, [log](auto&) { log->push_back("cancelled"); }));
    sheet->show(false);
    driver.pumpUntilIdle();
    ui::View* none = nullptr;
    for (auto* stop : focus().chain()) {
        if (nameOf(stop) == "None")
            none = stop;
    }
    ASSERT_TRUE(none);
    ASSERT_TRUE(focus().focus(*none));
    std::vector<std::string> met;
    for (auto key : { ui::Key::Down, ui::Key::Down, ui::Key::Down, ui::Key::Down, ui::Key::Up, ui::Key::Up }) {
        driver.pressKey(key);
        met.push_back(nameOf(focus().focusedView()));
    }
    EXPECT_EQ(joined(met), "5 minutes before | 1 hour before | Cancel | None | Cancel | 1 hour before");
    EXPECT_TRUE(focus().isRingShown());
    driver.pressKey(ui::Key::Up);
    driver.pressKey(ui::Key::Return);
    driver.pumpUntilIdle();
    EXPECT_EQ(joined(*log), "5 minutes before");
}

// A list taller than its room, each row with a Delete: Tab meets every row's Delete in order,
// the list scrolling each into view, then goes on past the list; Shift+Tab meets them all again
// on the way back up.
TEST(KeyRouting, TabReachesTheControlsOfEveryRowScrollingEachIntoView)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> names;
    for (int row = 1; row <= 12; ++row)
        names.push_back("row " + std::to_string(row));
    auto rows = std::make_shared<Rows>(log, names, true);
    std::shared_ptr<ui::TableView> table;
    show(driver, [&](ui::View& view) {
        view.addSubview(button("Top", { 10, 10, 80, 44 }, log));
        table = list("History", { 0, 64, 375, 200 }, rows);
        view.addSubview(table);
        view.addSubview(button("Bar", { 10, 600, 80, 44 }, log));
    });
    std::vector<std::string> expected;
    for (const auto& name : names)
        expected.push_back("Delete " + name);
    auto deletesMet = [&](bool backwards) {
        std::vector<std::string> met;
        for (int press = 0; press < 30; ++press) {
            driver.pressKey(ui::Key::Tab, backwards);
            auto* now = focus().focusedView();
            auto name = nameOf(now);
            if (name.rfind("Delete ", 0) == 0) {
                met.push_back(name);
                // The ringed Delete is in sight within the list.
                auto shown = now->convertRect(now->bounds(), table.get());
                EXPECT_GE(shown.minY(), table->contentOffset().y - 0.5) << name;
                EXPECT_LE(shown.maxY(), table->contentOffset().y + table->bounds().height() + 0.5) << name;
            } else if (!met.empty()) {
                break;
            }
        }
        return met;
    };
    EXPECT_EQ(joined(deletesMet(false)), joined(expected));
    EXPECT_EQ(nameOf(focus().focusedView()), "Bar");
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(joined(deletesMet(true)), joined(expected));
    EXPECT_EQ(nameOf(focus().focusedView()), "History") << "the list itself comes before its rows";
    EXPECT_TRUE(log->empty()) << joined(*log);
}

} // namespace keyroutingtest
