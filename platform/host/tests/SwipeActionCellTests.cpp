#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/Button.h"
#include "platform/ui/SwipeActionTableViewCell.h"
#include "platform/ui/TableView.h"

namespace {

using ui::IndexPath;
using ui::SwipeActionSide;
using ui::SwipeActionTableViewCell;

// Rows with "Edit" and "Delete" on the right and "Pin" on the left (rows 0 to 9), or buttons on
// the right only (from row 10). Every button writes down its title and the row it was set for.
class ActionRows : public ui::TableViewDataSource {
public:
    std::vector<std::string> log;

    int numberOfRowsInSection(ui::TableView&, int) override { return 20; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& indexPath) override
    {
        auto cell = std::dynamic_pointer_cast<SwipeActionTableViewCell>(table.dequeueReusableCellWithIdentifier("Act"));
        if (!cell)
            cell = std::make_shared<SwipeActionTableViewCell>(ui::TableViewCellStyle::Default, "Act");
        int row = indexPath.row;
        cell->textLabel().setText("Row " + std::to_string(row));
        auto button = [this, row](std::string title, ui::Color color) {
            return ui::SwipeActionButton { title, color,
                [this, row, title](SwipeActionTableViewCell& tapped) {
                    log.push_back(title + " row " + std::to_string(row) + " (" + tapped.textLabel().text() + ")");
                } };
        };
        cell->setRightButtons({ button("Delete", ui::Color::fromRGBA8(255, 59, 48)),
            button("Edit", ui::Color::fromRGBA8(142, 142, 147)) });
        if (row < 10)
            cell->setLeftButtons({ button("Pin", ui::Color::fromRGBA8(0, 122, 255)) });
        return cell;
    }
};

struct Fixture {
    host::Driver driver;
    std::shared_ptr<ActionRows> rows = std::make_shared<ActionRows>();
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>();

    Fixture()
    {
        table->setDataSource(rows);
        driver.showInWindow(table);
    }
    std::shared_ptr<SwipeActionTableViewCell> cell(int row) const
    {
        return std::dynamic_pointer_cast<SwipeActionTableViewCell>(table->cellForRowAtIndexPath({ 0, row }));
    }
    void dragRow(int row, double dx)
    {
        ui::Rect rect = table->convertRect(table->rectForRowAtIndexPath({ 0, row }), nullptr);
        ui::Point from { rect.midX(), rect.midY() };
        driver.drag(from, { from.x + dx, from.y });
        driver.pumpUntilIdle();
    }
    void tapRow(int row)
    {
        ui::Rect rect = table->convertRect(table->rectForRowAtIndexPath({ 0, row }), nullptr);
        driver.tapAt({ rect.minX() + 60, rect.midY() });
    }
};

using hosttest::joined;

} // namespace

TEST(SwipeActionCell, SwipeRevealsTheButtonsAndATapCallsThatButtonsCallback)
{
    Fixture f;
    f.dragRow(3, -150);
    auto cell = f.cell(3);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->openSide(), SwipeActionSide::Right);
    const auto& buttons = cell->buttonViews(SwipeActionSide::Right);
    ASSERT_EQ(buttons.size(), 2u);
    double width = buttons[0]->bounds().width() + buttons[1]->bounds().width();
    EXPECT_DOUBLE_EQ(cell->contentOffsetX(), -width);
    // "Delete" at the row's right edge, "Edit" inside it, both within the row.
    ui::Rect cellFrame = cell->convertRect(cell->bounds(), nullptr);
    ui::Rect deleteFrame = buttons[0]->convertRect(buttons[0]->bounds(), nullptr);
    ui::Rect editFrame = buttons[1]->convertRect(buttons[1]->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(deleteFrame.maxX(), cellFrame.maxX());
    EXPECT_DOUBLE_EQ(editFrame.maxX(), deleteFrame.minX());
    ASSERT_TRUE(f.driver.snapshot("swipe_action_cell_open.png").ok());

    ASSERT_TRUE(f.driver.tap("Edit").ok());
    EXPECT_EQ(joined(f.rows->log), "Edit row 3 (Row 3)");
    EXPECT_FALSE(cell->openSide());
    EXPECT_DOUBLE_EQ(cell->contentOffsetX(), 0);

    // The left side, from a row further down.
    f.dragRow(5, 150);
    ASSERT_EQ(f.cell(5)->openSide(), SwipeActionSide::Left);
    ASSERT_TRUE(f.driver.tap("Pin").ok());
    EXPECT_EQ(joined(f.rows->log), "Edit row 3 (Row 3); Pin row 5 (Row 5)");
}

TEST(SwipeActionCell, ShortDragsAndEmptySidesStayShut)
{
    Fixture f;
    f.dragRow(2, -40); // less than half of the buttons
    EXPECT_FALSE(f.cell(2)->openSide());
    EXPECT_DOUBLE_EQ(f.cell(2)->contentOffsetX(), 0);
    f.dragRow(11, 150); // no buttons on the left of this row
    EXPECT_FALSE(f.cell(11)->openSide());
    EXPECT_DOUBLE_EQ(f.cell(11)->contentOffsetX(), 0);
    EXPECT_EQ(joined(f.rows->log), "");
}

TEST(SwipeActionCell, TapElsewhereClosesTheRowWithoutCallingAButton)
{
    Fixture f;
    // A tap on the open row's own content only closes it.
    f.dragRow(1, -150);
    ASSERT_TRUE(f.cell(1)->openSide());
    f.tapRow(1);
    f.driver.pumpUntilIdle();
    EXPECT_FALSE(f.cell(1)->openSide());
    EXPECT_FALSE(f.table->indexPathForSelectedRow());

    // A tap on another row closes it and still selects that row.
    f.dragRow(1, -150);
    ASSERT_TRUE(f.cell(1)->openSide());
    f.tapRow(6);
    f.driver.pumpUntilIdle();
    EXPECT_FALSE(f.cell(1)->openSide());
    EXPECT_DOUBLE_EQ(f.cell(1)->contentOffsetX(), 0);
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (IndexPath { 0, 6 }));
    EXPECT_EQ(joined(f.rows->log), "");

    // A reused row comes back shut and without the old row's buttons.
    f.dragRow(1, -150);
    auto cell = f.cell(1);
    cell->prepareForReuse();
    EXPECT_FALSE(cell->openSide());
    EXPECT_TRUE(cell->rightButtons().empty());
}
