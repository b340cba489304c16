// The ring on a long list's rows, by keys alone: what Enter acts on is what the user sees ringed.
// One ring is drawn in every frame, the ringed view is always in sight, and a question about a row
// gives the ring back to that row. The list here is History's in small: rows of their own heights
// (measured when they come into view), each with a Delete that asks first; the question's Cancel
// reloads the list.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/FramePainter.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/RingInSight.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace ringinsighttest {

using Log = std::shared_ptr<std::vector<std::string>>;

class Expenses;

// A row: its name, and a Delete at its top that asks about the row's object.
class ExpenseCell : public ui::TableViewCell {
public:
    explicit ExpenseCell(std::weak_ptr<Expenses> expenses);
    ui::Size sizeThatFits(ui::Size size) const override { return { size.width, height }; }
    void layoutSubviews() override
    {
        ui::TableViewCell::layoutSubviews();
        deleteButton->setFrame({ bounds().width() - 90, 4, 80, 40 });
    }

    std::string object; // the id of the row's object
    double height = 60;
    std::shared_ptr<ui::Button> deleteButton;
};

// The rows, each object with its own height; Delete asks "Delete <name>?", Ok deletes the row and
// Cancel reloads the list, as History does.
class Expenses : public ui::TableViewDataSource, public std::enable_shared_from_this<Expenses> {
public:
    explicit Expenses(Log log, int count)
        : log_(std::move(log))
    {
        for (int n = 1; n <= count; ++n)
            rows.push_back("Coffee " + std::to_string(n));
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& row) override
    {
        auto cell = std::static_pointer_cast<ExpenseCell>(table.dequeueReusableCellWithIdentifier("expense"));
        if (!cell)
            cell = std::make_shared<ExpenseCell>(weak_from_this());
        const auto& name = rows[std::size_t(row.row)];
        cell->object = name;
        cell->textLabel().setText(name);
        // Heights of their own, unlike the estimate the list starts with, and taller than a Tab
        // from one row's Delete to the next one's scrolls apart from the ring's old place.
        const int number = std::stoi(name.substr(7));
        cell->height = heightOf ? heightOf(number) : 120 + 30 * double(number % 3);
        return cell;
    }
    std::string identityForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        return rows[std::size_t(row.row)];
    }

    void askToDelete(const std::string& object)
    {
        log_->push_back("asked about " + object);
        auto alert = ui::AlertController::alertControllerWithTitle(
            "", "Delete " + object + "?", ui::AlertControllerStyle::Alert);
        std::weak_ptr<Expenses> self = weak_from_this();
        alert->addAction(ui::AlertAction::actionWithTitle("Ok", ui::AlertActionStyle::Default, [self, object](auto&) {
            if (auto expenses = self.lock())
                expenses->remove(object);
        }));
        alert->addAction(ui::AlertAction::actionWithTitle("Cancel", ui::AlertActionStyle::Cancel, [self](auto&) {
            if (auto expenses = self.lock(); expenses && expenses->table.lock())
                expenses->table.lock()->reloadData();
        }));
        alert->show();
    }

    void remove(const std::string& object)
    {
        auto found = std::find(rows.begin(), rows.end(), object);
        auto shown = table.lock();
        if (found == rows.end() || !shown)
            return;
        const int index = int(found - rows.begin());
        rows.erase(found);
        log_->push_back("deleted " + object);
        shown->deleteRowsAtIndexPaths({ ui::IndexPath::forRow(index, 0) }, ui::TableViewRowAnimation::Left);
    }

    std::vector<std::string> rows;
    std::weak_ptr<ui::TableView> table;
    std::function<double(int)> heightOf; // the height of row `n` (from 1); unset: 120 to 180

private:
    Log log_;
};

ExpenseCell::ExpenseCell(std::weak_ptr<Expenses> expenses)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "expense")
{
    deleteButton = ui::Button::buttonWithType(ui::ButtonType::System);
    deleteButton->setTitle("Delete");
    deleteButton->addAction(
        [this, expenses](ui::Control&) {
            if (auto shown = expenses.lock())
                shown->askToDelete(object);
        },
        ui::ControlEvents::TouchUpInside);
    contentView().addSubview(deleteButton);
}

class Screen : public ui::ViewController {
public:
    explicit Screen(std::shared_ptr<Expenses> expenses)
        : expenses_(std::move(expenses))
    {
    }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(ui::Color::white());
        top = ui::Button::buttonWithType(ui::ButtonType::System);
        top->setTitle("Month");
        top->setFrame({ 20, 20, 120, 40 });
        view()->addSubview(top);
        table = std::make_shared<ui::TableView>(ui::Rect(0, 70, 375, 420));
        table->setAccessibilityLabel("Expenses");
        table->setRowHeight(ui::TableView::kAutomaticDimension);
        table->setEstimatedRowHeight(140);
        table->setDataSource(expenses_);
        expenses_->table = table;
        view()->addSubview(table);
        bottom = ui::Button::buttonWithType(ui::ButtonType::System);
        bottom->setTitle("Add");
        bottom->setFrame({ 20, 520, 120, 40 });
        view()->addSubview(bottom);
    }

    std::shared_ptr<ui::Button> top;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::Button> bottom;

private:
    std::shared_ptr<Expenses> expenses_;
};

class RingInSight : public ::testing::Test {
protected:
    // Shows the screen with `count` rows in a window of its own.
    void open(int count = 24, std::function<double(int)> heightOf = {})
    {
        ui::Screen::main().reset();
        driver = std::make_unique<host::Driver>("iPhone 6", 1);
        log = std::make_shared<std::vector<std::string>>();
        expenses = std::make_shared<Expenses>(log, count);
        expenses->heightOf = std::move(heightOf);
        screen = std::make_shared<Screen>(expenses);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, screen);
        window->makeKeyAndVisible();
        driver->pumpUntilIdle();
    }
    void TearDown() override { ui::KeyboardFocus::setRingColor(std::nullopt); }

    ui::KeyboardFocus& focus() { return ui::Screen::main().keyWindow()->keyboardFocus(); }
    std::string ringed()
    {
        auto* focused = focus().focusedView();
        return focused ? focused->focusName() : "(none)";
    }
    bool asking() { return ui::Screen::main().keyWindow() != window.get(); }

    // "" while the ringed view is in sight, else where it lies.
    std::string outOfSight() { return ui::testing::outOfSight(focus()); }

    // Tab (or Shift+Tab) until the ring is on `name`.
    bool tabTo(const std::string& name, bool backwards = false)
    {
        for (int i = 0; i < 80; ++i) {
            driver->pressKey(ui::Key::Tab, backwards);
            if (ringed() == name)
                return true;
        }
        return false;
    }

    std::unique_ptr<host::Driver> driver;
    Log log;
    std::shared_ptr<Expenses> expenses;
    std::shared_ptr<Screen> screen;
    std::shared_ptr<ui::Window> window;
};

// Used to go wrong: with the ring on the last row's Delete, Enter asked, and the question's Escape
// (its Cancel reloads the list, whose rows then took their estimated heights again) gave the ring
// to the row above, scrolled out of sight, or to the list; Enter and Ok then deleted another row.
// Escape gives the ring back to the Delete that asked, scrolled into sight, and a second Enter asks
// about the same row; Ok deletes that row and no other.
TEST_F(RingInSight, AQuestionAboutARowGivesTheRingBackToThatRow)
{
    struct Way {
        const char* name;
        int row; // 1 for the first row, 0 for the last
        bool fromBelow; // reached by Shift+Tab from the last row
    };
    const Way ways[] = {
        { "the last row", 0, false },
        { "the first row", 1, false },
        { "a middle row", 12, false },
        { "by Shift+Tab from below", 18, true },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        open();
        const std::string chosen = "Coffee " + std::to_string(way.row ? way.row : 24);
        if (way.fromBelow)
            ASSERT_TRUE(tabTo("Delete, Coffee 24"));
        ASSERT_TRUE(tabTo("Delete, " + chosen, way.fromBelow));
        driver->pressKey(ui::Key::Return);
        ASSERT_TRUE(asking()) << "Enter asked nothing";
        driver->pressKey(ui::Key::Escape);
        driver->advance(1);
        ASSERT_FALSE(asking()) << "Escape left the question up";
        EXPECT_EQ(ringed(), "Delete, " + chosen);
        EXPECT_TRUE(focus().isRingShown());
        EXPECT_EQ(outOfSight(), "");
        driver->pressKey(ui::Key::Return);
        ASSERT_TRUE(asking()) << "the second Enter asked nothing";
        ASSERT_TRUE(tabTo("Ok"));
        driver->pressKey(ui::Key::Return);
        driver->advance(1);
        EXPECT_EQ(hosttest::joined(*log, " | "),
            "asked about " + chosen + " | asked about " + chosen + " | deleted " + chosen);
        EXPECT_EQ(expenses->rows.size(), 23u);
        log->clear();
    }
}

// The rings drawn in `frame`: the pieces of ring colour, each piece the pixels of that colour that
// touch (corners too). A piece of a few pixels is a stray edge, no ring.
int ringsIn(const gfx::Bitmap& frame)
{
    const int width = frame.pixelWidth();
    const int height = frame.pixelHeight();
    auto isRing = [&](int x, int y) {
        const std::uint32_t pixel = frame.row(y)[x];
        const int red = int((pixel >> 16) & 0xff), green = int((pixel >> 8) & 0xff), blue = int(pixel & 0xff);
        return red >= 200 && blue >= 200 && green <= 160 && red - green >= 60;
    };
    constexpr int kFewestPixels = 8;
    std::vector<char> seen(std::size_t(width) * std::size_t(height), 0);
    int rings = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[std::size_t(y) * std::size_t(width) + std::size_t(x)] || !isRing(x, y))
                continue;
            int pixels = 0;
            std::vector<std::pair<int, int>> todo { { x, y } };
            seen[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                ++pixels;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        auto& mark = seen[std::size_t(ny) * std::size_t(width) + std::size_t(nx)];
                        if (!mark && isRing(nx, ny)) {
                            mark = 1;
                            todo.push_back({ nx, ny });
                        }
                    }
                }
            }
            if (pixels >= kFewestPixels)
                ++rings;
        }
    }
    return rings;
}

// Used to go wrong: Tab down a list that scrolled to bring each row's Delete into view left two to
// four rings on the screen. The frame moved the list's pixels, the last ring's with them, and drew
// again only where the ring had been and where it went. Every frame of a walk down the list and
// back up shows one ring, and equals a whole redraw.
TEST_F(RingInSight, OneRingIsDrawnInEveryFrameWhileTabWalksTheList)
{
    open();
    // A colour no view of the screen uses, to count the rings by.
    ui::KeyboardFocus::setRingColor(ui::Color::fromRGBA8(255, 0, 255));
    auto whole = driver->render();
    ui::FramePainter painter(whole.pixelWidth(), whole.pixelHeight(), whole.scale());
    (void)painter.paint();
    std::string faults;
    auto step = [&](bool backwards, int press) {
        driver->pressKey(ui::Key::Tab, backwards);
        (void)painter.paint();
        const std::string at
            = std::string(backwards ? "Shift+Tab " : "Tab ") + std::to_string(press) + " (" + ringed() + ")";
        if (const int rings = ringsIn(painter.frame()); rings != 1)
            faults += at + ": " + std::to_string(rings) + " rings\n";
        if (auto differs = host::Driver::firstDifferingPixel(painter.frame(), driver->render()); !differs.empty())
            faults += at + ": the frame differs from a whole redraw at " + differs + "\n";
    };
    int moved = 0;
    for (int press = 1; press <= 30; ++press) {
        step(false, press);
        moved += ringed().starts_with("Delete, ") ? 1 : 0;
    }
    for (int press = 1; press <= 30; ++press)
        step(true, press);
    EXPECT_GE(moved, 24) << "Tab did not walk the rows";
    EXPECT_EQ(faults, "");
}

// Wherever the keys take the ring over a long list (Tab down every row, Shift+Tab back up, a
// question's Escape on rows along the way) the ringed view lies whole in the part of its list that
// shows, before any frame is drawn.
TEST_F(RingInSight, TheRingedViewIsInSightAfterEveryKey)
{
    open();
    std::string faults;
    auto check = [&](const std::string& key) {
        if (auto hidden = outOfSight(); !hidden.empty())
            faults += key + ": " + hidden + "\n";
    };
    for (const bool backwards : { false, true }) {
        const std::string key = backwards ? "Shift+Tab" : "Tab";
        for (int press = 1; press <= 30; ++press) {
            driver->pressKey(ui::Key::Tab, backwards);
            check(key + " " + std::to_string(press));
            // Every fifth row's question, answered by Escape.
            if (!ringed().starts_with("Delete, ") || press % 5)
                continue;
            const std::string asked = ringed();
            driver->pressKey(ui::Key::Return);
            if (!asking()) {
                faults += asked + ": Enter asked nothing\n";
                continue;
            }
            driver->pressKey(ui::Key::Escape);
            driver->advance(1);
            check("Escape on " + asked);
            if (ringed() != asked)
                faults += "Escape on " + asked + " gave the ring to " + ringed() + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    EXPECT_EQ(expenses->rows.size(), 24u) << "an Escape deleted a row";
}

// The ring could end out of sight on a long list of rows sized from their cells: the list brought
// the ringed row in by the estimate, the rows coming into view took their own heights and pushed it
// out again, and after four tries it gave up. Over two hundred rows of heights from 50 to nearly
// 400 points, each measured only as it comes into view, the ringed row lies in the part of the list
// that shows after every key that moves the ring: End, Home, the arrows, and Tab and Shift+Tab from
// row to row.
TEST_F(RingInSight, TheRingedRowIsInSightOnALongListOfRowsOfTheirOwnHeights)
{
    open(240, [](int n) { return 50 + double((n * 97) % 340); });
    std::string faults;
    auto press = [&](ui::Key key, bool shift, const std::string& name) {
        driver->pressKey(key, shift);
        if (auto hidden = outOfSight(); !hidden.empty())
            faults += name + ": " + hidden + "\n";
    };
    ASSERT_TRUE(tabTo("Expenses")) << "Tab never reached the list";
    struct Step {
        ui::Key key;
        bool shift;
        int times;
        const char* name;
    };
    const Step steps[] = {
        { ui::Key::End, false, 1, "End" },
        { ui::Key::Up, false, 6, "Up" },
        { ui::Key::Home, false, 1, "Home" },
        { ui::Key::Down, false, 6, "Down" },
        { ui::Key::End, false, 1, "End again" },
        { ui::Key::Home, false, 1, "Home again" },
        { ui::Key::Tab, false, 25, "Tab" },
        { ui::Key::Tab, true, 25, "Shift+Tab" },
    };
    for (const auto& step : steps) {
        for (int time = 1; time <= step.times; ++time)
            press(step.key, step.shift, std::string(step.name) + " " + std::to_string(time) + " (" + ringed() + ")");
    }
    EXPECT_EQ(faults, "");
    // The walk went over the list's rows, not round a few stops outside it.
    EXPECT_TRUE(ringed().starts_with("Delete, ") || ringed() == "Expenses") << ringed();
}

// Used to go wrong in History: with the list scrolled down, Tab from the list went to the first
// row in view, and the rows scrolled above were reached only by Shift+Tab. From the list, Tab goes
// to the first row's Delete, counting the rows above the view, and on from row to row, each
// brought into sight as the ring reaches it.
TEST_F(RingInSight, TabFromTheListGoesToTheFirstRowsControlThenRowByRow)
{
    open();
    ASSERT_TRUE(driver->scrollView(screen->table, 0, 900).isOk());
    driver->advance(1);
    ASSERT_GT(screen->table->contentOffset().y, 400) << "the list did not scroll down";
    ASSERT_TRUE(tabTo("Month"));
    std::vector<std::string> met;
    std::string faults;
    for (int press = 0; press < 5; ++press) {
        driver->pressKey(ui::Key::Tab);
        met.push_back(focus().focusedView() ? ui::KeyboardFocus::ringName(*focus().focusedView()) : "(none)");
        if (auto hidden = outOfSight(); !hidden.empty())
            faults += met.back() + ": " + hidden + "\n";
    }
    EXPECT_EQ(hosttest::joined(met, " | "),
        "Expenses › Coffee 1 | Delete, Coffee 1 | Delete, Coffee 2 | Delete, Coffee 3 | Delete, Coffee 4");
    EXPECT_EQ(faults, "");

    // The list keeps the ring while the wheel scrolls it away from its ringed row: Tab still goes
    // to that row's Delete, brought back into view.
    ASSERT_TRUE(tabTo("Expenses", true));
    ASSERT_TRUE(driver->scrollView(screen->table, 0, 900).isOk());
    driver->advance(1);
    ASSERT_GT(screen->table->contentOffset().y, 400) << "the list did not scroll down";
    driver->pressKey(ui::Key::Tab);
    EXPECT_EQ(
        focus().focusedView() ? ui::KeyboardFocus::ringName(*focus().focusedView()) : "(none)", "Delete, Coffee 1");
    EXPECT_EQ(outOfSight(), "");
}

// Rows of a menu, one of them ticked (or none); a row opened is logged.
class Menu : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    Menu(Log log, int count, std::optional<int> chosen)
        : log_(std::move(log))
        , count_(count)
        , chosen_(chosen)
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return count_; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
        cell->textLabel().setText("Report " + std::to_string(row.row + 1));
        return cell;
    }
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView&) override
    {
        return chosen_ ? std::optional(ui::IndexPath::forRow(*chosen_, 0)) : std::nullopt;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        log_->push_back("opened Report " + std::to_string(row.row + 1));
    }

private:
    Log log_;
    int count_;
    std::optional<int> chosen_;
};

// About twenty screens opened with the ring round their whole list and no row: Enter did nothing
// until Down was pressed, and the first Down then chose a row the user had not seen ringed. A list
// the keys come to rings a row, its ticked one, else its first, scrolled into sight, as desktop
// lists show their cursor row: Enter opens the row ringed, and the arrows move the ring row to row.
TEST(RingOnARow, AFocusedListRingsItsChosenOrFirstRowAndEnterOpensIt)
{
    struct Case {
        const char* name;
        std::optional<int> chosen;
        const char* ringed; // the trace's name for the ring once Tab reached the list
        const char* enter; // what Enter opens
        const char* downEnter; // what Down and Enter open then
    };
    const Case cases[] = {
        { "nothing ticked", std::nullopt, "Reports › Report 1", "opened Report 1", "opened Report 2" },
        { "a row ticked", 2, "Reports › Report 3", "opened Report 3", "opened Report 4" },
        // Below the rows shown: it comes into sight.
        { "a row ticked out of sight", 18, "Reports › Report 19", "opened Report 19", "opened Report 20" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver("iPhone 6", 1);
        auto log = std::make_shared<std::vector<std::string>>();
        auto menu = std::make_shared<Menu>(log, 24, c.chosen);
        auto table = std::make_shared<ui::TableView>(ui::Rect(0, 80, 375, 400));
        table->setAccessibilityLabel("Reports");
        table->setRowHeight(44);
        table->setDataSource(menu);
        table->setDelegate(menu);
        auto window = driver.showInWindow(table);
        auto& focus = window->keyboardFocus();
        for (int i = 0; i < 4 && focus.focusedView() != table.get(); ++i)
            driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(focus.focusedView(), table.get()) << "Tab never reached the list";
        EXPECT_EQ(ui::KeyboardFocus::ringName(*table), c.ringed);
        // The ring goes round that row, in sight, not round the list.
        auto* row = table->keyRowView();
        ASSERT_TRUE(row) << "no row ringed";
        const auto ring = focus.ringRect(*table);
        const auto shown = row->convertRect(row->bounds(), nullptr);
        EXPECT_TRUE(shown.contains({ ring.midX(), ring.midY() }) && ring.height() < shown.height() + 1)
            << "the ring is not round the row";
        EXPECT_TRUE(table->convertRect(table->bounds(), nullptr).contains(shown)) << "the ringed row is out of sight";
        EXPECT_FALSE(table->indexPathForSelectedRow()) << "the ring changed the selection";

        driver.pressKey(ui::Key::Return);
        EXPECT_EQ(hosttest::joined(*log, " | "), c.enter);
        log->clear();
        driver.pressKey(ui::Key::Down);
        driver.pressKey(ui::Key::Return);
        EXPECT_EQ(hosttest::joined(*log, " | "), c.downEnter);
    }
}

// Two sections of rows, each saying "Nothing in <section>" in a row of its own while it is empty;
// such a row opens nothing, and so the keys never stand on it.
class Sections : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    Sections(Log log, std::vector<std::vector<std::string>> sections)
        : log_(std::move(log))
        , sections_(std::move(sections))
    {
    }
    int numberOfSectionsInTableView(ui::TableView&) override { return int(sections_.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override
    {
        return std::max(1, int(sections_[std::size_t(section)].size()));
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel().setText(nameOf(path));
        return cell;
    }
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        if (sections_[std::size_t(path.section)].empty())
            return std::nullopt;
        return path;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        log_->push_back("opened " + nameOf(path));
    }
    std::string nameOf(const ui::IndexPath& path) const
    {
        const auto& rows = sections_[std::size_t(path.section)];
        return rows.empty() ? "Nothing in " + std::to_string(path.section + 1) : rows[std::size_t(path.row)];
    }

private:
    Log log_;
    std::vector<std::vector<std::string>> sections_;
};

// The row that says a section is empty ("No Recurring Income available") was no stop for Tab, but
// the arrows still stood on it, the list opened ringing it, and Enter on it did nothing. The keys
// stand only on rows that can be chosen: the arrows, Home and End pass over the others, and a list
// of nothing but such rows rings no row.
TEST(RingOnARow, TheArrowsPassOverRowsThatSayASectionIsEmpty)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> sections;
        const char* keys; // D Down, U Up, H Home, E End
        const char* rows; // the row ringed as the list is reached, then after each key
    };
    const Case cases[] = {
        { "the first section empty", { {}, { "Rent", "Salary" } }, "UDDUHE",
            "Rent; Rent; Salary; Salary; Rent; Rent; Salary" },
        { "a middle section empty", { { "Rent" }, {}, { "Salary" } }, "DUDE", "Rent; Salary; Rent; Salary; Salary" },
        { "the last section empty", { { "Rent", "Salary" }, {} }, "DDEH", "Rent; Salary; Salary; Salary; Rent" },
        { "every section empty", { {}, {} }, "DEH", "(list); (list); (list); (list)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver("iPhone 6", 1);
        auto log = std::make_shared<std::vector<std::string>>();
        auto sections = std::make_shared<Sections>(log, c.sections);
        auto table = std::make_shared<ui::TableView>(ui::Rect(0, 80, 375, 400));
        table->setAccessibilityLabel("Recurring");
        table->setRowHeight(44);
        table->setDataSource(sections);
        table->setDelegate(sections);
        auto window = driver.showInWindow(table);
        auto& focus = window->keyboardFocus();
        for (int i = 0; i < 4 && focus.focusedView() != table.get(); ++i)
            driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(focus.focusedView(), table.get()) << "Tab never reached the list";
        auto ringedRow = [&] {
            auto row = table->indexPathForKeyRow();
            return row ? sections->nameOf(*row) : std::string("(list)");
        };
        std::string seen = ringedRow();
        for (const char* key = c.keys; *key; ++key) {
            const ui::Key which = *key == 'D' ? ui::Key::Down
                : *key == 'U'                 ? ui::Key::Up
                : *key == 'H'                 ? ui::Key::Home
                                              : ui::Key::End;
            driver.pressKey(which);
            seen += "; " + ringedRow();
        }
        EXPECT_EQ(seen, c.rows);
        // Enter opens the row ringed, and nothing where no row is.
        driver.pressKey(ui::Key::Return);
        const std::string last = seen.substr(seen.rfind(' ') + 1);
        EXPECT_EQ(hosttest::joined(*log, " | "), last == "(list)" ? "" : "opened " + last);
    }
}

} // namespace ringinsighttest
