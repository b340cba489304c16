// Animated row changes of a table (insert, delete, move, batches) and rows sized from their cells.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Animator.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include "UiTestSupport.h"

namespace tableviewupdatetests {

using namespace ui;
using namespace ui::testing;

namespace {

    struct RealTime {
        RealTime() { Animator::setInstant(false); }
        ~RealTime() { Animator::setInstant(true); }
    };

    // Named rows in one section; cells show the name.
    class Names : public TableViewDataSource {
    public:
        std::vector<std::string> rows;
        int numberOfLines = 1;

        explicit Names(int count)
        {
            for (int i = 0; i < count; ++i)
                rows.push_back("Row " + std::to_string(i));
        }
        int numberOfRowsInSection(TableView&, int) override { return int(rows.size()); }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override
        {
            auto cell = table.dequeueReusableCellWithIdentifier("Cell");
            if (!cell)
                cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Cell");
            cell->textLabel().setNumberOfLines(numberOfLines);
            cell->textLabel().setText(rows[std::size_t(indexPath.row)]);
            return cell;
        }
    };

    struct Table {
        std::shared_ptr<Window> window = showWindow(Rect(0, 0, 320, 480));
        std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 480));
        std::shared_ptr<Names> names;

        explicit Table(int count)
            : names(std::make_shared<Names>(count))
        {
            window->addSubview(table);
            table->setDataSource(names);
            window->layoutIfNeeded();
        }

        // The rows on screen, top down, as "name@y"; a cell whose frame is not its row's says so.
        std::string shown() const
        {
            auto rows = table->indexPathsForVisibleRows();
            std::string text;
            for (const auto& indexPath : rows) {
                auto cell = table->cellForRowAtIndexPath(indexPath);
                text += (text.empty() ? "" : ", ") + cell->textLabel().text() + "@"
                    + std::to_string(int(cell->frame().y()));
                if (cell->frame() != table->rectForRowAtIndexPath(indexPath))
                    text += "(misplaced)";
                if (cell->alpha() != 1 || cell->isHidden())
                    text += "(unseen)";
            }
            return text;
        }
        // Cells in the table's view tree, whether showing a row or leaving.
        int cellsInTree() const
        {
            return int(std::count_if(table->subviews().begin(), table->subviews().end(),
                [](const auto& view) { return dynamic_cast<TableViewCell*>(view.get()) != nullptr; }));
        }
        std::shared_ptr<TableViewCell> cellNamed(const std::string& name) const
        {
            for (const auto& cell : table->visibleCells()) {
                if (cell->textLabel().text() == name)
                    return cell;
            }
            return nullptr;
        }
        void erase(int row) { names->rows.erase(names->rows.begin() + row); }
        void insert(int row, std::string name) { names->rows.insert(names->rows.begin() + row, std::move(name)); }
        void move(int from, int to)
        {
            auto name = names->rows[std::size_t(from)];
            erase(from);
            insert(to, name);
        }
    };

    // Each change ends with every row in its place, a cell per row on screen showing that row, and no
    // cell left over in the table; the cells of rows that stay are the same objects as before.
    TEST(TableViewUpdates, ChangesEndWithEveryRowInItsPlace)
    {
        const struct {
            const char* name;
            std::function<void(Table&)> change;
            const char* expected;
        } cases[] = {
            { "delete",
                [](Table& t) {
                    t.erase(1);
                    t.table->deleteRowsAtIndexPaths({ { 0, 1 } }, TableViewRowAnimation::Left);
                },
                "Row 0@0, Row 2@44, Row 3@88, Row 4@132" },
            { "insert",
                [](Table& t) {
                    t.insert(0, "New");
                    t.table->insertRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::Fade);
                },
                "New@0, Row 0@44, Row 1@88, Row 2@132, Row 3@176, Row 4@220" },
            { "move down",
                [](Table& t) {
                    t.move(0, 3);
                    t.table->moveRowAtIndexPath({ 0, 0 }, { 0, 3 });
                },
                "Row 1@0, Row 2@44, Row 3@88, Row 0@132, Row 4@176" },
            { "move up",
                [](Table& t) {
                    t.move(4, 1);
                    t.table->moveRowAtIndexPath({ 0, 4 }, { 0, 1 });
                },
                "Row 0@0, Row 4@44, Row 1@88, Row 2@132, Row 3@176" },
            { "batch of all three",
                [](Table& t) {
                    t.table->beginUpdates();
                    t.erase(2); // Row 2
                    t.move(3, 0); // Row 4 to the top: 4 0 1 3
                    t.insert(2, "New"); // 4 0 New 1 3
                    t.table->deleteRowsAtIndexPaths({ { 0, 2 } }, TableViewRowAnimation::Automatic);
                    t.table->moveRowAtIndexPath({ 0, 4 }, { 0, 0 });
                    t.table->insertRowsAtIndexPaths({ { 0, 2 } }, TableViewRowAnimation::Top);
                    t.table->endUpdates();
                },
                "Row 4@0, Row 0@44, New@88, Row 1@132, Row 3@176" },
            { "a batch that does not fit the counts reloads",
                [](Table& t) {
                    t.erase(0);
                    t.erase(0);
                    t.table->deleteRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::Left);
                },
                "Row 2@0, Row 3@44, Row 4@88" },
        };
        for (const auto& c : cases) {
            Table t(5);
            auto before = t.table->visibleCells();
            c.change(t);
            RunLoop::main().runOnce(); // the completions come on the next turn
            EXPECT_EQ(t.shown(), c.expected) << c.name;
            EXPECT_EQ(t.cellsInTree(), int(t.table->visibleCells().size())) << c.name << ": a cell was left behind";
            EXPECT_EQ(t.table->numberOfRowsInSection(0), int(t.names->rows.size())) << c.name;
            if (std::string(c.name).starts_with("a batch"))
                continue;
            for (const auto& cell : before) {
                auto now = t.cellNamed(cell->textLabel().text());
                if (now) {
                    EXPECT_EQ(now, cell) << c.name << ": " << cell->textLabel().text() << " got another cell";
                }
            }
        }
    }

    TEST(TableViewUpdates, DeletedRowSlidesOutWhileTheRowsBelowMoveUp)
    {
        RealTime realTime;
        Table t(5);
        auto deleted = t.cellNamed("Row 1");
        auto below = t.cellNamed("Row 2");
        t.erase(1);
        t.table->deleteRowsAtIndexPaths({ { 0, 1 } }, TableViewRowAnimation::Left);

        advance(TableView::kUpdateDuration / 2);
        double slid = deleted->presentation().center.x;
        EXPECT_LT(slid, 160 - 20) << "the deleted row slides to the left";
        EXPECT_GT(slid, 160 - 320 + 20) << "but is not gone yet";
        double belowY = below->presentation().center.y;
        EXPECT_GT(belowY, 44 + 22 + 2);
        EXPECT_LT(belowY, 88 + 22 - 2);
        EXPECT_EQ(deleted->superview(), t.table.get()) << "still shown while it slides";
        EXPECT_FALSE(deleted->isUserInteractionEnabled()) << "a leaving row takes no taps";

        advance(TableView::kUpdateDuration);
        RunLoop::main().runOnce();
        EXPECT_EQ(deleted->superview(), nullptr);
        EXPECT_EQ(below->presentation().center.y, 44 + 22);
        EXPECT_EQ(t.shown(), "Row 0@0, Row 2@44, Row 3@88, Row 4@132");
        // The cell went back to the pool for the next row.
        t.insert(0, "New");
        t.table->insertRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::None);
        EXPECT_EQ(t.cellNamed("New"), deleted);
    }

    TEST(TableViewUpdates, InsertedRowFadesInAndAMovedRowTravelsAboveTheOthers)
    {
        RealTime realTime;
        Table t(5);
        t.insert(2, "New");
        t.table->insertRowsAtIndexPaths({ { 0, 2 } }, TableViewRowAnimation::Fade);
        auto inserted = t.cellNamed("New");
        ASSERT_TRUE(inserted);
        EXPECT_EQ(inserted->frame(), t.table->rectForRowAtIndexPath({ 0, 2 }));
        advance(TableView::kUpdateDuration / 2);
        EXPECT_GT(inserted->presentation().alpha, 0.05);
        EXPECT_LT(inserted->presentation().alpha, 0.95);
        advance(TableView::kUpdateDuration);
        EXPECT_EQ(inserted->presentation().alpha, 1);

        auto moving = t.cellNamed("Row 0");
        t.move(0, 4);
        t.table->moveRowAtIndexPath({ 0, 0 }, { 0, 4 });
        const auto& subviews = t.table->subviews();
        auto at = std::find(subviews.begin(), subviews.end(), moving);
        auto lastCell = std::find_if(subviews.rbegin(), subviews.rend(),
            [](const auto& view) { return dynamic_cast<TableViewCell*>(view.get()) != nullptr; });
        ASSERT_NE(at, subviews.end());
        EXPECT_EQ(*lastCell, moving) << "the moved row is drawn above the rows it passes";
        advance(TableView::kUpdateDuration / 2);
        double y = moving->presentation().center.y;
        EXPECT_GT(y, 22 + 10);
        EXPECT_LT(y, 4 * 44 + 22 - 10);
        advance(TableView::kUpdateDuration);
        RunLoop::main().runOnce();
        EXPECT_EQ(t.shown(), "Row 1@0, New@44, Row 2@88, Row 3@132, Row 0@176, Row 4@220");
    }

    // Rows pushed off the bottom slide there and then leave; rows pulled on screen from below slide up
    // from where they were.
    TEST(TableViewUpdates, RowsCrossingTheEdgeSlideOnAndOff)
    {
        RealTime realTime;
        Table t(30); // rows 0 to 10 fill 480 points
        auto leavingRow = t.cellNamed("Row 10");
        ASSERT_TRUE(leavingRow);
        t.insert(0, "A");
        t.insert(0, "B");
        t.table->insertRowsAtIndexPaths({ { 0, 0 }, { 0, 1 } }, TableViewRowAnimation::Top);
        advance(TableView::kUpdateDuration / 2);
        EXPECT_EQ(leavingRow->superview(), t.table.get()) << "a row pushed off screen slides off first";
        advance(TableView::kUpdateDuration);
        RunLoop::main().runOnce();
        EXPECT_EQ(leavingRow->superview(), nullptr);
        EXPECT_EQ(t.cellsInTree(), int(t.table->visibleCells().size()));

        t.table->beginUpdates();
        for (int i = 0; i < 3; ++i)
            t.erase(0);
        t.table->deleteRowsAtIndexPaths({ { 0, 0 }, { 0, 1 }, { 0, 2 } }, TableViewRowAnimation::Fade);
        t.table->endUpdates();
        auto arriving = t.cellNamed("Row 10");
        ASSERT_TRUE(arriving);
        EXPECT_EQ(arriving->presentation().center.y, 12 * 44 + 22) << "it starts from its old place";
        advance(TableView::kUpdateDuration * 2);
        RunLoop::main().runOnce();
        EXPECT_EQ(arriving->presentation().center.y, 9 * 44 + 22);
        EXPECT_EQ(t.shown().substr(0, 26), "Row 1@0, Row 2@44, Row 3@8");
        EXPECT_EQ(t.cellsInTree(), int(t.table->visibleCells().size()));
    }

    TEST(TableViewUpdates, SelectionFollowsItsRow)
    {
        Table t(6);
        t.table->selectRowAtIndexPath({ 0, 3 }, false, TableViewScrollPosition::None);
        t.table->beginUpdates();
        t.erase(0);
        t.insert(4, "New");
        t.table->deleteRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::Automatic);
        t.table->insertRowsAtIndexPaths({ { 0, 4 } }, TableViewRowAnimation::Automatic);
        t.table->endUpdates();
        ASSERT_TRUE(t.table->indexPathForSelectedRow());
        EXPECT_EQ(*t.table->indexPathForSelectedRow(), (IndexPath { 0, 2 }));
        EXPECT_TRUE(t.cellNamed("Row 3")->isSelected());
        t.erase(2);
        t.table->deleteRowsAtIndexPaths({ { 0, 2 } }, TableViewRowAnimation::Automatic);
        EXPECT_FALSE(t.table->indexPathForSelectedRow()) << "a deleted row takes its selection along";
    }

    // A side-menu row used to stay grey after a tap because reloadData kept the selection. A reload
    // clears the selection of what it reloads, and only that.
    TEST(TableViewUpdates, ReloadsClearTheSelectionOfWhatTheyReload)
    {
        Table t(6);
        auto selected = [&] {
            auto row = t.table->indexPathForSelectedRow();
            return row ? row->description() : std::string("none");
        };
        t.table->selectRowAtIndexPath({ 0, 3 }, false, TableViewScrollPosition::None);
        t.table->reloadRowsAtIndexPaths({ { 0, 1 } }, TableViewRowAnimation::None);
        EXPECT_EQ(selected(), "0.3");
        EXPECT_TRUE(t.table->cellForRowAtIndexPath({ 0, 3 })->isSelected());
        t.table->reloadRowsAtIndexPaths({ { 0, 3 } }, TableViewRowAnimation::None);
        EXPECT_EQ(selected(), "none");
        t.table->selectRowAtIndexPath({ 0, 2 }, false, TableViewScrollPosition::None);
        t.table->reloadData();
        EXPECT_EQ(selected(), "none");
        for (const auto& cell : t.table->visibleCells())
            EXPECT_FALSE(cell->isSelected()) << cell->textLabel().text();
    }

    // ---- Rows sized from their cells ----

    const std::string kShortText = "Lunch";
    const std::string kLongText
        = "Dinner with the whole team after the quarterly review, paid with the shared card and "
          "split later between the four of us who stayed until the end";

    TEST(TableViewSelfSizing, WrappedTextGetsTheRowItNeeds)
    {
        Table t(0);
        t.names->numberOfLines = 0;
        t.names->rows = { kShortText, kLongText, kLongText + " " + kLongText, kShortText };
        t.table->setRowHeight(TableView::kAutomaticDimension);
        t.window->layoutIfNeeded();

        std::vector<double> heights;
        for (int row = 0; row < 4; ++row) {
            heights.push_back(t.table->rectForRowAtIndexPath({ 0, row }).height());
            auto cell = t.table->cellForRowAtIndexPath({ 0, row });
            ASSERT_TRUE(cell) << row;
            EXPECT_EQ(cell->frame().height(), heights.back()) << row;
            // The label holds all of its text.
            auto& label = cell->textLabel();
            double needed = label.sizeThatFits({ label.bounds().width(), 0 }).height;
            EXPECT_GE(label.bounds().height() + 0.5, needed) << row;
            EXPECT_LE(needed + 2 * 10, heights.back() + 0.5) << row;
        }
        EXPECT_EQ(heights[0], TableViewCell::kDefaultHeight);
        EXPECT_EQ(heights[3], TableViewCell::kDefaultHeight);
        EXPECT_GT(heights[1], 2 * TableViewCell::kDefaultHeight) << "several lines";
        EXPECT_GT(heights[2], heights[1] * 1.6);

        // A wider table needs fewer lines.
        t.table->setFrame(Rect(0, 0, 640, 480));
        t.window->layoutIfNeeded();
        EXPECT_LT(t.table->rectForRowAtIndexPath({ 0, 1 }).height(), heights[1]);
        EXPECT_EQ(t.table->cellForRowAtIndexPath({ 0, 1 })->frame(), t.table->rectForRowAtIndexPath({ 0, 1 }));
    }

    // Each layout looked at every row not measured yet to find those on screen: a long list paid
    // for all of its rows in every frame of a scroll.
    TEST(TableViewSelfSizing, FindingTheRowsToMeasureLooksOnlyAtTheRowsOnScreen)
    {
        Table t(0);
        for (int i = 0; i < 5000; ++i)
            t.names->rows.push_back(i % 2 ? kLongText : kShortText);
        t.names->numberOfLines = 0;
        t.table->setEstimatedRowHeight(60);
        t.table->setRowHeight(TableView::kAutomaticDimension);
        for (double offset : { 0.0, 4000.0, 150000.0, 90000.0 }) {
            auto before = DrawCounts::current().rowsLookedAt;
            t.table->setContentOffset({ 0, offset });
            t.window->layoutIfNeeded();
            auto looked = DrawCounts::current().rowsLookedAt - before;
            EXPECT_GT(looked, 0u) << "at " << offset;
            // A few passes over the 480 points on screen, in rows of at least the default height.
            EXPECT_LE(looked, 8u * (480 / TableViewCell::kDefaultHeight + 2)) << "at " << offset;
        }
    }

    TEST(TableViewSelfSizing, EstimatedRowsAreMeasuredAsTheyComeOnScreen)
    {
        Table t(0);
        t.names->numberOfLines = 0;
        for (int i = 0; i < 40; ++i)
            t.names->rows.push_back(i % 2 ? kLongText : kShortText);
        t.table->setEstimatedRowHeight(60);
        t.table->setRowHeight(TableView::kAutomaticDimension);
        t.window->layoutIfNeeded();

        EXPECT_EQ(t.table->rectForRowAtIndexPath({ 0, 0 }).height(), TableViewCell::kDefaultHeight) << "on screen";
        EXPECT_GT(t.table->rectForRowAtIndexPath({ 0, 1 }).height(), 60);
        EXPECT_EQ(t.table->rectForRowAtIndexPath({ 0, 39 }).height(), 60) << "not yet seen";
        t.table->setContentOffset({ 0, t.table->contentSize().height - 480 });
        t.window->layoutIfNeeded();
        EXPECT_GT(t.table->rectForRowAtIndexPath({ 0, 39 }).height(), 60);
        for (const auto& indexPath : t.table->indexPathsForVisibleRows())
            EXPECT_EQ(t.table->cellForRowAtIndexPath(indexPath)->frame(), t.table->rectForRowAtIndexPath(indexPath))
                << indexPath.description();

        // Scrolling up into rows not measured yet: the row at the top of the screen stays put while
        // the rows above it take their real heights.
        for (int step = 0; step < 40; ++step) {
            auto rows = t.table->indexPathsForVisibleRows();
            ASSERT_FALSE(rows.empty());
            IndexPath anchor = rows.back();
            double onScreen = t.table->rectForRowAtIndexPath(anchor).minY() - t.table->contentOffset().y;
            t.table->setContentOffset({ 0, std::max(0.0, t.table->contentOffset().y - 100) });
            t.window->layoutIfNeeded();
            double offsetAfter = t.table->contentOffset().y;
            if (offsetAfter > 0) {
                double nowOnScreen = t.table->rectForRowAtIndexPath(anchor).minY() - offsetAfter;
                EXPECT_NEAR(nowOnScreen, onScreen + 100, 0.5) << "step " << step;
            }
            if (offsetAfter <= 0)
                break;
        }
        EXPECT_EQ(t.table->contentOffset().y, 0);
        EXPECT_EQ(t.table->rectForRowAtIndexPath({ 0, 0 }).minY(), 0);

        // Inserting keeps the measured heights of the rows that stay.
        double tall = t.table->rectForRowAtIndexPath({ 0, 39 }).height();
        t.names->rows.insert(t.names->rows.begin(), kShortText);
        t.table->insertRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::None);
        EXPECT_EQ(t.table->rectForRowAtIndexPath({ 0, 40 }).height(), tall);
    }

} // namespace

namespace {

    // A History-like row from an interface file: a card inset 8 points on each side that stretches
    // with the row, a date at its top left, an amount at its top right, and a comment under them that
    // wraps and takes what height it needs.
    const char* kRowFile = R"({ "owner": "CommentRow", "objects": [
  { "class": "TableViewCell", "frame": [0, 0, 320, 80], "properties": { "reuseIdentifier": "CommentRow" },
    "subviews": [
      { "class": "View", "frame": [8, 4, 304, 72], "outlet": "card_",
        "properties": { "autoresizingMask": ["flexibleWidth", "flexibleHeight"], "backgroundColor": "#F2F2F7" },
        "subviews": [
          { "class": "Label", "frame": [12, 8, 120, 20], "outlet": "date_", "properties": { "text": "12 March" } },
          { "class": "Label", "frame": [192, 8, 100, 20], "outlet": "amount_",
            "properties": { "text": "12.50", "textAlignment": "right", "autoresizingMask": "flexibleLeftMargin" } },
          { "class": "Label", "frame": [12, 32, 280, 32], "outlet": "comment_",
            "properties": { "numberOfLines": 0, "autoresizingMask": ["flexibleWidth", "flexibleHeight"] } }
        ] }
    ] } ] })";

    class CommentRow : public InterfaceOwner {
    public:
        CommentRow()
        {
            registerOutlet("card_", card_);
            registerOutlet("date_", date_);
            registerOutlet("amount_", amount_);
            registerOutlet("comment_", comment_);
        }
        std::shared_ptr<View> card_;
        std::shared_ptr<Label> date_;
        std::shared_ptr<Label> amount_;
        std::shared_ptr<Label> comment_;
    };

    class CommentRows : public TableViewDataSource {
    public:
        std::filesystem::path file;
        std::vector<std::string> comments;
        std::map<const TableViewCell*, std::shared_ptr<CommentRow>> owners;

        int numberOfRowsInSection(TableView&, int) override { return int(comments.size()); }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override
        {
            auto cell = table.dequeueReusableCellWithIdentifier("CommentRow");
            if (!cell) {
                auto owner = std::make_shared<CommentRow>();
                InterfaceFile::Contents contents;
                auto status = InterfaceFile::loadFile(file, *owner, contents);
                EXPECT_TRUE(status.isOk()) << status.message();
                cell = std::dynamic_pointer_cast<TableViewCell>(contents.lastTopLevelObject());
                owners[cell.get()] = owner;
            }
            owners[cell.get()]->comment_->setText(comments[std::size_t(indexPath.row)]);
            return cell;
        }
    };

    std::string frames(const CommentRow& row)
    {
        auto text = [](const View& view) {
            Rect f = view.frame();
            return std::to_string(int(f.x())) + "," + std::to_string(int(f.y())) + " " + std::to_string(int(f.width()))
                + "x" + std::to_string(int(f.height()));
        };
        return "card " + text(*row.card_) + "; date " + text(*row.date_) + "; amount " + text(*row.amount_);
    }

} // namespace

// The same interface-file row on a phone and on a tablet: the card and the comment stretch, the
// amount keeps to the right edge, the date to the left, and the comment wraps into fewer lines on
// the wider row, which is then lower.
TEST(TableViewSelfSizing, InterfaceFileCellStretchesBetweenPhoneAndTabletWidths)
{
    auto file = base::testing::testHome() / "CommentRow.json";
    std::ofstream(file) << kRowFile;
    const struct {
        double width;
        const char* frames;
    } cases[] = {
        { 320, "card 8,4 304x" },
        { 768, "card 8,4 752x" },
    };
    std::vector<double> heights;
    for (const auto& c : cases) {
        auto window = showWindow(Rect(0, 0, c.width, 600));
        auto table = std::make_shared<TableView>(Rect(0, 0, c.width, 600));
        auto rows = std::make_shared<CommentRows>();
        rows->file = file;
        rows->comments = { "Coffee", kLongText };
        window->addSubview(table);
        table->setRowHeight(TableView::kAutomaticDimension);
        table->setDataSource(rows);
        window->layoutIfNeeded();

        auto cell = table->cellForRowAtIndexPath({ 0, 1 });
        ASSERT_TRUE(cell);
        const auto& row = *rows->owners.at(cell.get());
        Rect rowRect = table->rectForRowAtIndexPath({ 0, 1 });
        EXPECT_EQ(cell->frame(), rowRect) << c.width;
        std::string expected = std::string(c.frames) + std::to_string(int(rowRect.height() - 8))
            + "; date 12,8 120x20; amount " + std::to_string(int(c.width - 8 - 12 - 100 - 8 - 8 + 8)) + ",8 100x20";
        EXPECT_EQ(frames(row), expected) << c.width;
        // The comment is as wide as the card allows and high enough for its text, keeping its
        // margins to the card.
        Rect comment = row.comment_->frame();
        EXPECT_EQ(comment.width(), c.width - 8 - 8 - 12 - 12) << c.width;
        EXPECT_NEAR(comment.height(), row.comment_->sizeThatFits({ comment.width(), 0 }).height, 0.5) << c.width;
        EXPECT_EQ(row.card_->frame().height() - comment.maxY(), 8) << c.width;
        heights.push_back(rowRect.height());
        // For the picture: white cards on grey rows.
        for (const auto& shown : table->visibleCells()) {
            shown->setBackgroundColor(Color::fromRGBA8(229, 229, 234));
            rows->owners.at(shown.get())->card_->setBackgroundColor(Color::white());
        }
        writeScreenSnapshot(
            "toolkit_interface_cell_" + std::to_string(int(c.width)) + ".png", Size { c.width, rowRect.maxY() + 20 });
        // A one-word comment keeps the file's height less what its comment box does not need.
        EXPECT_LT(table->rectForRowAtIndexPath({ 0, 0 }).height(), rowRect.height()) << c.width;
        window->setHidden(true);
    }
    EXPECT_GT(heights[0], heights[1]) << "the wider row needs fewer lines";
}

// A card whose one-line title stretches with it keeps the height it was drawn with; only wrapped
// text asks for more or less room.
TEST(TableViewSelfSizing, OnlyWrappingTextChangesACellsHeight)
{
    const struct {
        int numberOfLines;
        bool keepsHeight;
    } cases[] = { { 1, true }, { 0, false }, { 3, false } };
    for (const auto& c : cases) {
        TableViewCell cell;
        cell.setFrame(Rect(0, 0, 320, 90));
        cell.layoutIfNeeded();
        auto title = std::make_shared<Label>(Rect(10, 10, 300, 70));
        title->setText("Savings");
        title->setNumberOfLines(c.numberOfLines);
        title->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
        cell.contentView().addSubview(title);
        double height = cell.sizeThatFits({ 320, 0 }).height;
        if (c.keepsHeight)
            EXPECT_EQ(height, 90) << c.numberOfLines;
        else
            EXPECT_NEAR(height, 20 + title->sizeThatFits({ 300, 0 }).height, 0.01) << c.numberOfLines;
    }
}

} // namespace tableviewupdatetests
