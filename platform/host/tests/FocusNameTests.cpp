// The names the keyboard focus gives the stops it rings (the trace's "Focus: " lines): a row or a
// control that sets no name of its own is called by the words its labels show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/BuiltScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace focusnametest {

// A label at `frame` showing `text`.
std::shared_ptr<ui::Label> label(const std::string& text, ui::Rect frame)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    return made;
}

// A row that shows its words in labels it adds (as a currency list's name and symbol), none in
// the cell's own text labels, and a Delete button.
class LabelledCell : public ui::TableViewCell {
public:
    LabelledCell()
        : ui::TableViewCell(ui::TableViewCellStyle::Default, "labelled")
    {
        deleteButton = ui::Button::buttonWithType(ui::ButtonType::System);
        deleteButton->setTitle("Delete");
        deleteButton->setFrame({ 300, 10, 70, 40 });
        contentView().addSubview(deleteButton);
    }
    // Puts labels at the given places, replacing those shown before.
    void show(const std::vector<std::pair<std::string, ui::Rect>>& texts, const std::string& hiddenText)
    {
        for (auto& shown : labels_)
            shown->removeFromSuperview();
        labels_.clear();
        for (const auto& [text, frame] : texts)
            labels_.push_back(label(text, frame));
        if (!hiddenText.empty()) {
            labels_.push_back(label(hiddenText, { 150, 10, 60, 20 }));
            labels_.back()->setHidden(true);
        }
        for (auto& shown : labels_)
            contentView().addSubview(shown);
    }
    std::shared_ptr<ui::Button> deleteButton;

private:
    std::vector<std::shared_ptr<ui::Label>> labels_;
};

// The words one row shows: each label's text and frame, and a label's text that is hidden.
struct RowWords {
    std::vector<std::pair<std::string, ui::Rect>> texts;
    std::string hidden;
};

class Rows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return int(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& row) override
    {
        auto cell = std::static_pointer_cast<LabelledCell>(table.dequeueReusableCellWithIdentifier("labelled"));
        if (!cell)
            cell = std::make_shared<LabelledCell>();
        const auto& words = rows[std::size_t(row.row)];
        cell->show(words.texts, words.hidden);
        return cell;
    }
    std::vector<RowWords> rows;
};

using Screen = hosttest::BuiltScreen;

// A control that takes the keys and says nothing of itself: its label inside says what it is.
class Tile : public ui::Control {
public:
    using ui::Control::Control;
    bool acceptsFocus() const override { return true; }
};

// Used to go wrong: a row that showed its words in labels of its own was told as "List › " with
// no name, or as "List › row 1", and its Delete as "Delete" alone. A row, and a control in it, is
// called by the words its labels show, in reading order, each once; a hidden label says nothing.
TEST(FocusName, ARowWithoutTextOfItsOwnIsCalledByTheWordsItsLabelsShow)
{
    struct Case {
        const char* name;
        RowWords words;
        const char* ring; // the list ringed on the row
        const char* deleteName; // the row's Delete
    };
    const ui::Rect left { 15, 12, 200, 20 };
    const ui::Rect right { 220, 14, 60, 16 }; // a smaller font, set a little lower on the line
    const ui::Rect below { 15, 34, 200, 14 };
    const std::vector<Case> cases = {
        { "a name and a symbol", { { { "US Dollar", left }, { "$", right } }, "" }, "Currencies › US Dollar, $",
            "Delete, US Dollar, $" },
        // Added right to left and below first: read by where they show.
        { "added out of order", { { { "Dec 3", below }, { "$", right }, { "Coffee", left } }, "" },
            "Currencies › Coffee, $, Dec 3", "Delete, Coffee, $, Dec 3" },
        { "the same word twice", { { { "Alerts", left }, { "Alerts", below } }, "" }, "Currencies › Alerts",
            "Delete, Alerts" },
        { "a hidden label", { { { "Euro", left } }, "€" }, "Currencies › Euro", "Delete, Euro" },
        // A row with no words at all is told as its list: a place is no name.
        { "no words", { {}, "" }, "Currencies", "Delete" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver;
        auto rows = std::make_shared<Rows>();
        rows->rows = { c.words, { { { "Yen", left } }, "" } };
        std::shared_ptr<ui::TableView> table;
        auto screen = std::make_shared<Screen>([&](ui::View& view) {
            table = std::make_shared<ui::TableView>(ui::Rect(0, 80, 375, 500));
            table->setAccessibilityLabel("Currencies");
            table->setRowHeight(60);
            table->setDataSource(rows);
            view.addSubview(table);
        });
        auto window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, screen);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
        auto& focus = window->keyboardFocus();
        driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(focus.focusedView(), table.get());
        ASSERT_TRUE(table->indexPathForKeyRow());
        ASSERT_EQ(table->indexPathForKeyRow()->row, 0);
        EXPECT_EQ(ui::KeyboardFocus::ringName(*table), c.ring);
        driver.pressKey(ui::Key::Tab);
        ASSERT_TRUE(focus.focusedView());
        EXPECT_EQ(ui::KeyboardFocus::ringName(*focus.focusedView()), c.deleteName);
    }
}

// A control that sets no label is called by the words shown inside it, not by the id a test finds
// it by ("PasscodeField"); a stop inside it says its own name and is not read as the control's.
TEST(FocusName, AControlWithoutALabelIsCalledByTheWordsItShows)
{
    Tile tile(ui::Rect(0, 0, 200, 60));
    tile.setAccessibilityIdentifier("PasscodeField");
    tile.addSubview(label("Enter New Passcode", { 10, 5, 180, 20 }));
    auto inner = ui::Button::buttonWithType(ui::ButtonType::System);
    inner->setTitle("Clear");
    inner->setFrame({ 10, 30, 80, 20 });
    tile.addSubview(inner);
    EXPECT_EQ(tile.focusName(), "Enter New Passcode");
    // Its own label, where it has one, is its name.
    tile.setAccessibilityLabel("Passcode");
    EXPECT_EQ(tile.focusName(), "Passcode");
}

} // namespace focusnametest
