#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using ui::IndexPath;

// A list of named rows in sections, which records what the table tells it.
class SectionRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> headers;
    std::vector<std::string> indexTitles;
    std::vector<std::string> log;
    bool movable = false;
    double (*height)(const IndexPath&) = nullptr;

    static std::shared_ptr<SectionRows> numbered(int count)
    {
        auto rows = std::make_shared<SectionRows>();
        rows->sections.emplace_back();
        for (int i = 0; i < count; ++i)
            rows->sections[0].push_back("Row " + std::to_string(i));
        return rows;
    }

    int numberOfSectionsInTableView(ui::TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override
    {
        return int(sections[std::size_t(section)].size());
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& indexPath) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
        cell->textLabel().setText(sections[std::size_t(indexPath.section)][std::size_t(indexPath.row)]);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override
    {
        if (std::size_t(section) < headers.size())
            return headers[std::size_t(section)];
        return std::nullopt;
    }
    bool canMoveRowAtIndexPath(ui::TableView&, const IndexPath&) override { return movable; }
    void moveRowAtIndexPath(ui::TableView&, const IndexPath& from, const IndexPath& to) override
    {
        log.push_back("move " + from.description() + " to " + to.description());
        auto& rows = sections[std::size_t(from.section)];
        auto moved = rows[std::size_t(from.row)];
        rows.erase(rows.begin() + from.row);
        rows.insert(rows.begin() + to.row, moved);
    }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle, const IndexPath& indexPath) override
    {
        log.push_back("delete " + indexPath.description() + " " + name(indexPath));
        sections[std::size_t(indexPath.section)].erase(
            sections[std::size_t(indexPath.section)].begin() + indexPath.row);
        table.deleteRowsAtIndexPaths({ indexPath }, ui::TableViewRowAnimation::Automatic);
    }
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return indexTitles; }

    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const IndexPath& indexPath) override
    {
        if (height)
            return height(indexPath);
        return std::nullopt;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const IndexPath& indexPath) override
    {
        log.push_back("select " + indexPath.description() + " " + name(indexPath));
    }
    void didDeselectRowAtIndexPath(ui::TableView&, const IndexPath& indexPath) override
    {
        log.push_back("deselect " + indexPath.description());
    }

    std::string name(const IndexPath& indexPath) const
    {
        return sections[std::size_t(indexPath.section)][std::size_t(indexPath.row)];
    }
    std::string order(int section = 0) const
    {
        std::string text;
        for (const auto& row : sections[std::size_t(section)])
            text += (text.empty() ? "" : ", ") + row;
        return text;
    }
};

using hosttest::describe;

struct Screen {
    host::Driver driver;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<SectionRows> rows;

    Screen(std::shared_ptr<SectionRows> source, ui::TableViewStyle style = ui::TableViewStyle::Plain)
        : table(std::make_shared<ui::TableView>(ui::Rect(0, 0, 375, 667), style))
        , rows(std::move(source))
    {
        table->setDataSource(rows);
        table->setDelegate(rows);
        driver.showInWindow(table);
    }
};

TEST(TableView, ThousandRowsScrollSelectTheTappedRowAndReuseCells)
{
    Screen screen(SectionRows::numbered(1000));
    auto& table = *screen.table;
    EXPECT_EQ(describe(ui::Rect({ 0, 0 }, table.contentSize())), "0,0 375x44000");
    // 667 points show rows 0 to 15.
    auto visible = table.indexPathsForVisibleRows();
    ASSERT_EQ(visible.size(), 16u);
    EXPECT_EQ(visible.front().description() + " " + visible.back().description(), "0.0 0.15");

    // Scroll all the way down with the wheel, then back up part of the way by dragging.
    for (int i = 0; i < 100; ++i)
        screen.driver.scrollAt({ 200, 300 }, 0, 500);
    EXPECT_EQ(table.contentOffset().y, 44000 - 667);
    EXPECT_TRUE(screen.driver.find("Row 999"));
    EXPECT_FALSE(screen.driver.find("Row 0"));
    screen.driver.drag({ 200, 200 }, { 200, 464 }, 1.0, 20);
    screen.driver.advance(3);
    // At least as far as the finger went, and a little more as the content slowed down.
    double offset = table.contentOffset().y;
    EXPECT_LE(offset, 44000 - 667 - 264);
    EXPECT_GT(offset, 44000 - 667 - 264 * 2);
    EXPECT_FALSE(table.isDecelerating());

    // Every cell shown so far came from the first screenful and a few spares.
    EXPECT_LE(table.cellsCreated(), 18);
    EXPECT_EQ(table.visibleCells().size(), table.indexPathsForVisibleRows().size());

    // The tapped row is selected, and its cell shows it.
    auto target = screen.driver.find("Row 980");
    ASSERT_TRUE(target);
    ASSERT_TRUE(screen.driver.tap("Row 980"));
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(980, 0));
    EXPECT_TRUE(table.cellForRowAtIndexPath(IndexPath::forRow(980, 0))->isSelected());
    ASSERT_TRUE(screen.driver.tap("Row 982"));
    EXPECT_EQ(screen.rows->log,
        (std::vector<std::string> { "select 0.980 Row 980", "deselect 0.980", "select 0.982 Row 982" }));
    // A reused cell never carries a selection to another row.
    for (auto& cell : table.visibleCells())
        EXPECT_EQ(cell->isSelected(), table.indexPathForCell(*cell) == IndexPath::forRow(982, 0))
            << cell->textLabel().text();
    table.deselectRowAtIndexPath(IndexPath::forRow(982, 0), true);
    screen.driver.advance(1);
    EXPECT_FALSE(table.indexPathForSelectedRow());
}

TEST(TableView, GeometryFollowsHeightsHeadersAndStyle)
{
    auto rows = std::make_shared<SectionRows>();
    rows->sections = { { "a", "b", "c" }, { "d", "e" } };
    rows->headers = { "First", "Second" };
    rows->height = [](const IndexPath& indexPath) { return indexPath.row == 1 ? 80.0 : 50.0; };
    for (auto style : { ui::TableViewStyle::Plain, ui::TableViewStyle::InsetGrouped }) {
        Screen screen(rows, style);
        auto& table = *screen.table;
        bool plain = style == ui::TableViewStyle::Plain;
        // Plain: 28-point headers; grouped: 38 with a title, and an 18-point footer per section.
        double firstRow = plain ? 28 : 38;
        double secondHeader = firstRow + 180 + (plain ? 0 : 18);
        double secondRow = secondHeader + (plain ? 28 : 38);
        auto expect = [](double y, double height) { return describe(ui::Rect(0, y, 375, height)); };
        EXPECT_EQ(describe(table.rectForRowAtIndexPath({ 0, 0 })), expect(firstRow, 50));
        EXPECT_EQ(describe(table.rectForRowAtIndexPath({ 0, 1 })), expect(firstRow + 50, 80));
        EXPECT_EQ(describe(table.rectForHeaderInSection(1)), expect(secondHeader, plain ? 28 : 38));
        EXPECT_EQ(describe(table.rectForRowAtIndexPath({ 1, 1 })), expect(secondRow + 50, 80));

        struct Hit {
            double y;
            std::optional<IndexPath> row;
        };
        const Hit hits[] = {
            { firstRow - 1, std::nullopt }, // in the header
            { firstRow, IndexPath { 0, 0 } }, // a row's top edge belongs to it
            { firstRow + 129.9, IndexPath { 0, 1 } }, { firstRow + 130, IndexPath { 0, 2 } },
            { secondRow + 100, IndexPath { 1, 1 } }, { secondRow + 130, std::nullopt }, // past the last row
        };
        for (const auto& hit : hits)
            EXPECT_EQ(table.indexPathForRowAtPoint({ 100, hit.y }), hit.row) << hit.y << " plain " << plain;

        // Inset-grouped rows are narrower than the table and rounded at the ends of a block.
        auto cell = table.cellForRowAtIndexPath({ 0, 0 });
        ASSERT_TRUE(cell);
        EXPECT_EQ(describe(cell->frame()), plain ? "0,28 375x50" : "16,38 343x50");
        EXPECT_EQ(cell->layer().cornerRadius(), plain ? 0 : 10);
        EXPECT_TRUE(screen.driver.find(plain ? "First" : "FIRST")) << plain;
    }
}

TEST(TableView, ScrollToRowPutsItWhereAsked)
{
    Screen screen(SectionRows::numbered(100));
    auto& table = *screen.table;
    table.scrollToRowAtIndexPath({ 0, 50 }, ui::TableViewScrollPosition::Top, false);
    EXPECT_EQ(table.contentOffset().y, 2200);
    table.scrollToRowAtIndexPath({ 0, 50 }, ui::TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table.contentOffset().y, 2244 - 667);
    table.scrollToRowAtIndexPath({ 0, 50 }, ui::TableViewScrollPosition::Middle, false);
    EXPECT_EQ(table.contentOffset().y, 2222 - 333.5);
    // Near the end the offset stops at the last possible one.
    table.scrollToRowAtIndexPath({ 0, 99 }, ui::TableViewScrollPosition::Top, true);
    screen.driver.advance(1);
    EXPECT_EQ(table.contentOffset().y, 4400 - 667);
    EXPECT_TRUE(screen.driver.find("Row 99"));
}

// A list under a navigation bar and over a tab bar: a row scrolled to the top, middle or bottom,
// or into view, lands in the part between the bars, and a page of Page Down or Page Up is that part
// less a line, so that the line at its edge before the key is the first one after it. SectionRows and
// pages went by the whole list and ended under a bar.
TEST(TableView, RowsAndPagesLandClearOfTheBarsOverTheList)
{
    Screen screen(SectionRows::numbered(100));
    auto& table = *screen.table;
    // 64 points of navigation bar over the top, 49 of tab bar over the bottom.
    table.setBarInsets({ 64, 0, 49, 0 });
    screen.driver.pumpUntilIdle();
    const double clearTop = 64, clearBottom = 667 - 49, line = 44;
    auto onScreen = [&](int row) { return table.convertRect(table.rectForRowAtIndexPath({ 0, row }), nullptr); };

    struct Place {
        const char* name;
        int row;
        ui::TableViewScrollPosition position;
        double top; // where the row's top lands on the screen
    };
    const Place places[] = {
        { "row 50 at the top", 50, ui::TableViewScrollPosition::Top, clearTop },
        { "row 50 at the bottom", 50, ui::TableViewScrollPosition::Bottom, clearBottom - 44 },
        { "row 50 in the middle", 50, ui::TableViewScrollPosition::Middle, (clearTop + clearBottom) / 2 - 22 },
        { "row 80 brought into view from above", 80, ui::TableViewScrollPosition::None, clearBottom - 44 },
        { "row 60 brought into view from below", 60, ui::TableViewScrollPosition::None, clearTop },
    };
    for (const auto& place : places) {
        table.scrollToRowAtIndexPath({ 0, place.row }, place.position, false);
        EXPECT_EQ(describe(onScreen(place.row)), describe(ui::Rect(0, place.top, 375, 44))) << place.name;
    }

    struct Page {
        const char* name;
        ui::Key key;
        double from; // a line's top on the screen before the key
        double to; // and after it
    };
    const Page pages[] = {
        { "Page Down", ui::Key::PageDown, clearBottom - line, clearTop },
        { "Page Down again", ui::Key::PageDown, clearBottom - line, clearTop },
        { "Page Up", ui::Key::PageUp, clearTop, clearBottom - line },
    };
    table.setContentOffset(table.minimumContentOffset());
    screen.driver.pumpUntilIdle();
    for (const auto& page : pages) {
        const double content = table.contentOffset().y + page.from;
        screen.driver.pressKey(page.key);
        screen.driver.pumpUntilIdle();
        EXPECT_EQ(table.convertPoint({ 0, content }, nullptr).y, page.to)
            << page.name << ": the line at " << page.from << " before the key is not at " << page.to
            << " after it (the page is the part between the bars less a line)";
    }
}

// A list as tall as its rows (in the header of a longer list) has nothing to page: Page Down and
// Page Up on it move the list around it, as they would with the keys on that list. The short list
// took the keys and moved nothing.
TEST(TableView, AListAsTallAsItsRowsLeavesThePageKeysToTheListAroundIt)
{
    Screen screen(SectionRows::numbered(100));
    auto& outer = *screen.table;
    auto inner = std::make_shared<ui::TableView>(ui::Rect(0, 0, 375, 5 * 44));
    auto innerRows = SectionRows::numbered(5);
    inner->setDataSource(innerRows);
    inner->setDelegate(innerRows);
    outer.setTableHeaderView(inner);
    screen.driver.pumpUntilIdle();
    ASSERT_EQ(inner->maximumContentOffset().y, inner->minimumContentOffset().y) << "the short list shows all its rows";

    const double page = 667 - 44;
    inner->keyDown(ui::KeyEvent { ui::Key::PageDown });
    screen.driver.pumpUntilIdle();
    EXPECT_EQ(outer.contentOffset().y, page) << "Page Down on the short list pages the list around it";
    inner->keyDown(ui::KeyEvent { ui::Key::PageUp });
    screen.driver.pumpUntilIdle();
    EXPECT_EQ(outer.contentOffset().y, 0) << "and Page Up pages it back";
    EXPECT_EQ(inner->contentOffset().y, 0);
}

TEST(TableView, SwipeToDeleteReportsTheRowTheCellShowsAfterAReload)
{
    Screen screen(SectionRows::numbered(20));
    // SectionRows come and go above while the cells stay: the cell of "Row 5" is now row 3.
    screen.rows->sections[0].erase(screen.rows->sections[0].begin(), screen.rows->sections[0].begin() + 2);
    screen.table->reloadData();
    screen.driver.pumpUntilIdle();

    ASSERT_TRUE(screen.driver.swipe("Row 5", ui::SwipeDirection::Left));
    EXPECT_EQ(screen.table->indexPathShowingDeleteButton(), IndexPath::forRow(3, 0));
    auto cell = screen.table->cellForRowAtIndexPath({ 0, 3 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentOffsetX(), -82);
    // Swiping did not select or scroll.
    EXPECT_FALSE(screen.table->indexPathForSelectedRow());
    EXPECT_EQ(screen.table->contentOffset().y, 0);

    ASSERT_TRUE(screen.driver.tap("Delete"));
    EXPECT_EQ(screen.rows->log, std::vector<std::string> { "delete 0.3 Row 5" });
    EXPECT_FALSE(screen.driver.find("Row 5"));
    EXPECT_FALSE(screen.driver.find("Delete"));
    EXPECT_EQ(screen.table->numberOfRowsInSection(0), 17);
    // The reused cell comes back slid home.
    for (auto& shown : screen.table->visibleCells())
        EXPECT_EQ(shown->contentOffsetX(), 0);

    // A tap elsewhere closes an open button without selecting; a row that may not be edited does
    // not open at all.
    ASSERT_TRUE(screen.driver.swipe("Row 8", ui::SwipeDirection::Left));
    ASSERT_TRUE(screen.driver.tap("Row 10"));
    EXPECT_FALSE(screen.table->indexPathShowingDeleteButton());
    EXPECT_FALSE(screen.table->indexPathForSelectedRow());
    screen.table->setEditing(true);
    ASSERT_TRUE(screen.driver.swipe("Row 8", ui::SwipeDirection::Left));
    EXPECT_FALSE(screen.table->indexPathShowingDeleteButton());
}

TEST(TableView, DraggingARowByItsGripCallsMoveWithTheRightIndexes)
{
    struct Case {
        int from;
        double rowsDown; // how far the finger goes, in rows
        const char* move;
        const char* order;
    };
    const Case cases[] = {
        { 1, 2.2, "move 0.1 to 0.3", "Row 0, Row 2, Row 3, Row 1, Row 4, Row 5" },
        { 4, -3.1, "move 0.4 to 0.1", "Row 0, Row 4, Row 1, Row 2, Row 3, Row 5" },
        { 0, 20, "move 0.0 to 0.5", "Row 1, Row 2, Row 3, Row 4, Row 5, Row 0" },
        { 2, 0.3, "", "Row 0, Row 1, Row 2, Row 3, Row 4, Row 5" },
    };
    for (const auto& c : cases) {
        auto rows = SectionRows::numbered(6);
        rows->movable = true;
        Screen screen(rows);
        screen.table->setEditing(true);
        screen.driver.pumpUntilIdle();
        auto cell = screen.table->cellForRowAtIndexPath({ 0, c.from });
        ASSERT_TRUE(cell);
        ui::Rect grip = cell->convertRect(cell->reorderControlRect(), nullptr);
        screen.driver.drag(grip.center(), grip.center().offsetBy(0, c.rowsDown * 44), 0.5, 10);
        EXPECT_EQ(rows->log.empty() ? std::string() : rows->log.back(), c.move) << c.from;
        EXPECT_LE(rows->log.size(), 1u) << c.from;
        EXPECT_EQ(rows->order(), c.order) << c.from;
        // The table shows the new order, and did not scroll.
        EXPECT_EQ(screen.table->contentOffset().y, 0) << c.from;
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(screen.table->cellForRowAtIndexPath({ 0, row })->textLabel().text(), rows->name({ 0, row }));
    }
}

TEST(TableView, SectionIndexScrollsToTheSectionOfTheTouchedTitle)
{
    auto rows = std::make_shared<SectionRows>();
    for (char letter : std::string("ABCDEFGH")) {
        rows->headers.push_back(std::string(1, letter));
        rows->indexTitles.push_back(std::string(1, letter));
        rows->sections.push_back({});
        for (int i = 0; i < 5; ++i)
            rows->sections.back().push_back(std::string(1, letter) + std::to_string(i));
    }
    Screen screen(rows);
    auto* bar = screen.table->sectionIndexBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->titles().size(), 8u);
    ui::Rect d = bar->convertRect(bar->titleRect(3), nullptr);
    screen.driver.tapAt(d.center());
    // Section D starts after three sections of a 28-point header and five 44-point rows.
    EXPECT_EQ(screen.table->contentOffset().y, 3 * (28 + 5 * 44));
    EXPECT_FALSE(screen.table->indexPathForSelectedRow());
    EXPECT_TRUE(screen.driver.find("D0"));
}

} // namespace
