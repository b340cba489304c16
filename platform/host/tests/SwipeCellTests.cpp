#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/SwipeTriggerTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using ui::IndexPath;
using ui::SwipeTrigger;
using ui::SwipeTriggerDirection;
using ui::SwipeTriggerMode;
using ui::SwipeTriggerState;
using ui::SwipeTriggerTableViewCell;

constexpr ui::Color kDeleteRed = ui::Color::fromRGBA8(255, 0, 0);
constexpr ui::Color kDefaultOrange = ui::Color::fromRGBA8(255, 83, 34);
constexpr ui::Color kArchiveBlue = ui::Color::fromRGBA8(30, 90, 200);

std::string describe(SwipeTriggerState state, SwipeTriggerMode mode)
{
    std::string text = state.direction == SwipeTriggerDirection::Left ? "left" : "right";
    text += state.trigger == SwipeTrigger::First ? " first" : " second";
    text += mode == SwipeTriggerMode::SlidesBack ? " slides back" : " exits";
    return text;
}

// Rows armed the way the history and account lists arm theirs: a left swipe (delete) slides
// back, a right swipe sets a default; a far right swipe exits. Each completion records the row it
// was armed for, re-armed every time the cell is handed out.
class SwipeRows : public ui::TableViewDataSource {
public:
    int count = 30;
    bool armRight = true;
    std::vector<std::string> log;

    int numberOfRowsInSection(ui::TableView&, int) override { return count; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& indexPath) override
    {
        auto cell
            = std::dynamic_pointer_cast<SwipeTriggerTableViewCell>(table.dequeueReusableCellWithIdentifier("Swipe"));
        if (!cell)
            cell = std::make_shared<SwipeTriggerTableViewCell>(ui::TableViewCellStyle::Default, "Swipe");
        cell->textLabel().setText("Row " + std::to_string(indexPath.row));
        int row = indexPath.row;
        auto record = [this, row](SwipeTriggerTableViewCell& swiped, SwipeTriggerState state, SwipeTriggerMode mode) {
            log.push_back(
                "row " + std::to_string(row) + " (" + swiped.textLabel().text() + "): " + describe(state, mode));
        };
        cell->setSwipeGestureWithView(marker(), kDeleteRed, SwipeTriggerMode::SlidesBack,
            { SwipeTriggerDirection::Left, SwipeTrigger::First }, record);
        if (armRight) {
            cell->setSwipeGestureWithView(marker(), kDefaultOrange, SwipeTriggerMode::SlidesBack,
                { SwipeTriggerDirection::Right, SwipeTrigger::First }, record);
            cell->setSwipeGestureWithView(marker(), kArchiveBlue, SwipeTriggerMode::Exits,
                { SwipeTriggerDirection::Right, SwipeTrigger::Second }, record);
        }
        return cell;
    }

    // The shown view: a white square, so that it stands out on any strip colour.
    static std::shared_ptr<ui::View> marker()
    {
        auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 30, 30));
        view->setBackgroundColor(ui::Color::white());
        return view;
    }
};

struct TriggerTable {
    host::Driver driver;
    std::shared_ptr<SwipeRows> rows = std::make_shared<SwipeRows>();
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>();

    TriggerTable()
    {
        table->setDataSource(rows);
        driver.showInWindow(table);
    }
    std::shared_ptr<SwipeTriggerTableViewCell> cell(int row) const
    {
        return std::dynamic_pointer_cast<SwipeTriggerTableViewCell>(table->cellForRowAtIndexPath({ 0, row }));
    }
    // Drags row `row` sideways by `fraction` of the table's width (negative: to the left).
    void dragRow(int row, double fraction)
    {
        ui::Rect rect = table->convertRect(table->rectForRowAtIndexPath({ 0, row }), nullptr);
        double width = table->bounds().width();
        ui::Point from { fraction < 0 ? rect.maxX() - 20 : rect.minX() + 20, rect.midY() };
        driver.drag(from, { from.x + fraction * width, from.y });
        driver.pumpUntilIdle();
    }
};

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST(SwipeCell, ReleasePastATriggerCallsTheCompletionOnceForThatRow)
{
    struct Case {
        const char* name;
        int row;
        double fraction; // of the width, negative to the left
        const char* log; // what the completions record
        double restingOffset; // in widths
    };
    const Case cases[] = {
        { "short left drag", 2, -0.15, "", 0 },
        { "left past the first trigger", 2, -0.4, "row 2 (Row 2): left first slides back\n", 0 },
        // Nothing is armed at the second trigger on the left: the first one's swipe applies.
        { "left past the second trigger", 3, -0.85, "row 3 (Row 3): left first slides back\n", 0 },
        { "short right drag", 4, 0.2, "", 0 },
        { "right past the first trigger", 4, 0.5, "row 4 (Row 4): right first slides back\n", 0 },
        { "right past the second trigger exits", 5, 0.85, "row 5 (Row 5): right second exits\n", 1 },
    };
    for (const auto& c : cases) {
        TriggerTable f;
        f.dragRow(c.row, c.fraction);
        auto cell = f.cell(c.row);
        ASSERT_TRUE(cell) << c.name;
        EXPECT_EQ(joinedLines(f.rows->log), c.log) << c.name;
        EXPECT_DOUBLE_EQ(cell->contentOffsetX(), c.restingOffset * f.table->bounds().width()) << c.name;
        EXPECT_FALSE(cell->isDragging()) << c.name;
        EXPECT_DOUBLE_EQ(f.table->contentOffset().y, 0) << c.name << ": a sideways drag does not scroll the table";
        // Other rows never move.
        EXPECT_DOUBLE_EQ(f.cell(c.row + 1)->contentOffsetX(), 0) << c.name;
    }
}

TEST(SwipeCell, ExitedRowReturnsToRestOnRequestAndReuseDisarmsIt)
{
    TriggerTable f;
    f.dragRow(1, 0.9);
    auto cell = f.cell(1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->isExited());
    // An exited row takes no further drag until it is back.
    f.dragRow(1, -0.5);
    EXPECT_EQ(joinedLines(f.rows->log), "row 1 (Row 1): right second exits\n");

    bool back = false;
    cell->swipeToOriginWithCompletion([&] { back = true; });
    f.driver.pumpUntilIdle();
    EXPECT_TRUE(back);
    EXPECT_FALSE(cell->isExited());
    EXPECT_DOUBLE_EQ(cell->contentOffsetX(), 0);

    // A reused cell comes back without the old row's swipes (their completions name that row).
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isArmed({ SwipeTriggerDirection::Left, SwipeTrigger::First }));
    EXPECT_FALSE(cell->isArmed({ SwipeTriggerDirection::Right, SwipeTrigger::Second }));
}

TEST(SwipeCell, UnarmedDirectionStaysShutAndVerticalDragsScrollTheTable)
{
    TriggerTable f;
    f.rows->armRight = false;
    f.table->reloadData();
    f.driver.pumpUntilIdle();
    f.dragRow(2, 0.6);
    EXPECT_EQ(joinedLines(f.rows->log), "");
    EXPECT_DOUBLE_EQ(f.cell(2)->contentOffsetX(), 0);

    // Scrolling down reuses cells; the rows that come in are armed for their own index.
    ui::Point start = f.table->convertPoint({ 100, 400 }, nullptr);
    f.driver.drag(start, { start.x, start.y - 300 }, 0.5);
    f.driver.pumpUntilIdle();
    EXPECT_GT(f.table->contentOffset().y, 100);
    EXPECT_EQ(joinedLines(f.rows->log), "") << "a vertical drag triggers nothing";
    auto rows = f.table->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    int row = rows[rows.size() / 2].row;
    f.dragRow(row, -0.5);
    EXPECT_EQ(joinedLines(f.rows->log),
        "row " + std::to_string(row) + " (Row " + std::to_string(row) + "): left first slides back\n");
}

TEST(SwipeCell, RevealedStripShowsTheDefaultColourThenTheTriggersColourAndView)
{
    TriggerTable f;
    auto cell = f.cell(0);
    ASSERT_TRUE(cell);
    double width = cell->bounds().width();
    double midY = cell->bounds().height() / 2;
    struct Case {
        const char* name;
        double fraction;
        ui::Color strip;
    };
    const Case cases[] = {
        { "left before the trigger", -0.15, ui::Color::fromRGBA8(227, 227, 227) },
        { "left past the first trigger", -0.4, kDeleteRed },
        { "right before the trigger", 0.2, ui::Color::fromRGBA8(227, 227, 227) },
        { "right past the first trigger", 0.5, kDefaultOrange },
        { "right past the second trigger", 0.8, kArchiveBlue },
    };
    for (const auto& c : cases) {
        double offset = c.fraction * width;
        cell->setContentOffsetX(offset);
        gfx::Bitmap picture = f.driver.renderView(*cell);
        // Near the row's own edge, off the shown view's square (it is centred vertically, 30 high).
        double stripX = offset < 0 ? width - 3 : 3;
        EXPECT_EQ(picture.colorAt({ stripX, 3 }).hexString(), c.strip.hexString()) << c.name;
        // The white square sits next to the content's edge once the strip is wider than it.
        double markerX = offset < 0 ? width + offset + 15 : offset - 15;
        EXPECT_EQ(picture.colorAt({ markerX, midY }).hexString(), "#FFFFFF") << c.name;
        // The content itself keeps the cell's background.
        double contentX = offset < 0 ? width + offset - 10 : offset + 10;
        EXPECT_EQ(picture.colorAt({ contentX, 3 }).hexString(), "#FFFFFF") << c.name;
    }
    cell->setContentOffsetX(-0.4 * width);
    ASSERT_TRUE(f.driver.snapshot(*cell, "swipe_cell_left_past_trigger.png").ok());
}
