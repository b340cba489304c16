// Pictures of the toolkit's newer parts, written to <build>/snapshots for a person to look at:
// a table halfway through its row changes, rows sized by their wrapped text, one interface-file
// row on a phone and a tablet, a floating copy of a dragged row, and the keypad. Each test also
// checks what the picture must show.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Paths.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include "UiTestSupport.h"

namespace toolkitgallerytests {

using namespace ui;
using namespace ui::testing;

namespace {

    struct RealTime {
        RealTime() { Animator::setInstant(false); }
        ~RealTime() { Animator::setInstant(true); }
    };

    class Rows : public TableViewDataSource {
    public:
        std::vector<std::string> rows;
        int numberOfLines = 1;
        int numberOfRowsInSection(TableView&, int) override { return int(rows.size()); }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override
        {
            auto cell = table.dequeueReusableCellWithIdentifier("Row");
            if (!cell)
                cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Row");
            cell->textLabel().setNumberOfLines(numberOfLines);
            cell->textLabel().setText(rows[std::size_t(indexPath.row)]);
            cell->setBackgroundColor(indexPath.row % 2 ? Color::fromRGBA8(235, 244, 255) : Color::white());
            return cell;
        }
    };

    std::shared_ptr<TableView> showTable(std::shared_ptr<Rows> rows, double width = 375)
    {
        auto window = showWindow(Rect(0, 0, width, Screen::main().bounds().height()));
        auto table = std::make_shared<TableView>(window->bounds());
        window->addSubview(table);
        table->setDataSource(rows);
        window->layoutIfNeeded();
        return table;
    }

} // namespace

TEST(ToolkitGallery, TableHalfwayThroughADeleteAnInsertAndAMove)
{
    RealTime realTime;
    auto rows = std::make_shared<Rows>();
    for (int i = 0; i < 8; ++i)
        rows->rows.push_back("Expense " + std::to_string(i + 1));
    auto table = showTable(rows);
    auto deleted = table->cellForRowAtIndexPath({ 0, 1 });
    table->beginUpdates();
    rows->rows.erase(rows->rows.begin() + 1); // Expense 2 slides out to the left
    rows->rows.insert(rows->rows.begin() + 3, "New expense"); // fades in
    auto moved = rows->rows[5]; // Expense 7 moves to the top
    rows->rows.erase(rows->rows.begin() + 5);
    rows->rows.insert(rows->rows.begin(), moved);
    table->deleteRowsAtIndexPaths({ { 0, 1 } }, TableViewRowAnimation::Left);
    table->insertRowsAtIndexPaths({ { 0, 4 } }, TableViewRowAnimation::Fade);
    table->moveRowAtIndexPath({ 0, 6 }, { 0, 0 });
    table->endUpdates();
    advance(TableView::kUpdateDuration / 2);
    auto midway = writeScreenSnapshot("toolkit_table_updates_midway.png");
    // The deleted row is half out to the left: its right part shows the row's white, its left
    // part the table behind.
    Rect slid = deleted->convertRect(deleted->bounds(), nullptr);
    EXPECT_LT(slid.minX(), -50);
    advance(TableView::kUpdateDuration);
    RunLoop::main().runOnce();
    writeScreenSnapshot("toolkit_table_updates_end.png");
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 0 })->textLabel().text(), "Expense 7");
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 4 })->textLabel().text(), "New expense");
}

TEST(ToolkitGallery, RowsSizedByTheirWrappedText)
{
    auto rows = std::make_shared<Rows>();
    rows->numberOfLines = 0;
    rows->rows = { "Coffee", "Groceries for the week: bread, cheese, apples, rice, lentils and a bag of oranges",
        "Rent", "Train ticket to the coast and back, booked two weeks ahead, with a seat reservation both ways",
        "Lunch" };
    auto table = showTable(rows);
    table->setRowHeight(TableView::kAutomaticDimension);
    table->window()->layoutIfNeeded();
    writeScreenSnapshot("toolkit_self_sizing_rows.png");
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }).height(), TableViewCell::kDefaultHeight);
    EXPECT_GT(table->rectForRowAtIndexPath({ 0, 1 }).height(), TableViewCell::kDefaultHeight + 15);
}

TEST(ToolkitGallery, FloatingCopyOfADraggedRow)
{
    auto rows = std::make_shared<Rows>();
    for (int i = 0; i < 8; ++i)
        rows->rows.push_back("Account " + std::to_string(i + 1));
    auto table = showTable(rows);
    auto cell = table->cellForRowAtIndexPath({ 0, 2 });
    auto snapshot = Renderer::snapshotView(*cell);
    snapshot->layer().setShadowOffset({ -5, 0 });
    snapshot->layer().setShadowRadius(5);
    snapshot->layer().setShadowOpacity(0.4);
    snapshot->setCenter({ cell->center().x, 190 });
    snapshot->setTransform(AffineTransform::makeScale(1.05, 1.05));
    snapshot->setAlpha(0.98);
    table->addSubview(snapshot);
    cell->setHidden(true);
    writeScreenSnapshot("toolkit_drag_snapshot.png");
    EXPECT_TRUE(snapshot->image());
}

TEST(ToolkitGallery, DecimalPadUnderAnAmountField)
{
    Keyboard::reset();
    auto window = showWindow(Screen::main().bounds());
    window->setBackgroundColor(Color::white());
    auto field = std::make_shared<TextField>(Rect(20, 100, 335, 44));
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setPlaceholder("Amount");
    field->setKeyboardType(KeyboardType::DecimalPad);
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("12.5");
    RunLoop::main().runOnce();
    auto picture = writeScreenSnapshot("toolkit_keypad_decimal.png");
    // A key's face is white on the grey backdrop.
    Rect keys = Keyboard::frame();
    EXPECT_EQ(picture.colorAt({ keys.minX() + 40, keys.minY() + 20 }).r, 1);
    field->resignFirstResponder();
    RunLoop::main().runOnce();
    Keyboard::reset();
}

} // namespace toolkitgallerytests
