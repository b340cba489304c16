// A chooser's rows as one list for the keys (ui::ChoiceList), in a popup shown over a screen.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChoiceList.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Window.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace choicelisttest {

constexpr double kRowHeight = 50;

struct Chooser {
    std::shared_ptr<ui::View> popup;
    std::shared_ptr<ui::ChoiceList> list;
    std::shared_ptr<ui::Button> done;
};

// A popup with a Done button over five rows of periods, "This Month" ticked; a tap on a row logs it.
Chooser makeChooser(std::shared_ptr<std::vector<std::string>> log)
{
    const std::vector<std::string> periods { "All", "This Week", "This Month", "This Year", "Custom Range" };
    Chooser made;
    made.popup = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    made.done = ui::Button::buttonWithType(ui::ButtonType::System);
    made.done->setTitle("Done");
    made.done->setFrame({ 280, 120, 80, 40 });
    made.done->setKeyRole(ui::KeyRole::Default);
    made.done->addAction([log](ui::Control&) { log->push_back("done"); }, ui::ControlEvents::TouchUpInside);
    made.popup->addSubview(made.done);
    made.list = std::make_shared<ui::ChoiceList>(ui::Rect(20, 170, 335, kRowHeight * double(periods.size())));
    made.list->setAccessibilityLabel("Select Period");
    std::vector<std::shared_ptr<ui::Control>> rows;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        auto row = ui::Button::buttonWithType(ui::ButtonType::Custom);
        row->setTitle(periods[i]);
        row->setFrame({ 0, kRowHeight * double(i), 335, kRowHeight });
        row->addAction(
            [log, period = periods[i]](ui::Control&) { log->push_back(period); }, ui::ControlEvents::TouchUpInside);
        made.list->addSubview(row);
        rows.push_back(row);
    }
    made.list->setRows(rows);
    made.list->setChosenRow(2);
    made.popup->addSubview(made.list);
    return made;
}

// What the log holds, in order.
std::string joined(const std::vector<std::string>& parts)
{
    return hosttest::joined(parts, " | ");
}

// The period choosers opened with nothing focused, Up, Down and End did nothing, Tab landed on
// the first row rather than the ticked one, and each row was a stop of its own. The rows are one
// list now: it opens on the ticked row with the ring around that row, the arrows, Home and End move
// the ring a row, and Enter takes the row the ring is on.
TEST(ChoiceList, AChooserOpensOnItsTickedRowAndTheKeysMoveAndTakeARow)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto chooser = makeChooser(log);
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    auto behind = ui::Button::buttonWithType(ui::ButtonType::System);
    behind->setTitle("Export");
    behind->setFrame({ 20, 40, 100, 40 });
    screen->addSubview(behind);
    auto window = driver.showInWindow(screen);
    window->presentOverlay(chooser.popup);
    driver.pumpUntilIdle();
    auto& focus = window->keyboardFocus();

    ASSERT_EQ(focus.focusedView(), chooser.list.get()) << "the chooser opened without the focus on its list";
    EXPECT_TRUE(focus.isRingShown());
    auto ringedRow = [&] {
        auto ring = focus.ringRect(*chooser.list);
        const auto& rows = chooser.list->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->convertRect(rows[i]->bounds(), nullptr).contains({ ring.midX(), ring.midY() })
                && ring.height() < kRowHeight)
                return rows[i]->accessibilityLabel();
        }
        return std::string("(no row)");
    };
    EXPECT_EQ(ringedRow(), "This Month");

    struct Step {
        ui::Key key;
        const char* ringed;
    };
    const Step steps[] = {
        { ui::Key::Down, "This Year" },
        { ui::Key::End, "Custom Range" },
        { ui::Key::Down, "Custom Range" }, // stays at the foot
        { ui::Key::Home, "All" },
        { ui::Key::Up, "All" }, // stays at the top
        { ui::Key::Down, "This Week" },
    };
    for (const auto& step : steps) {
        driver.pressKey(step.key);
        EXPECT_EQ(ringedRow(), step.ringed);
    }
    EXPECT_TRUE(log->empty()) << "the arrows took a row: " << joined(*log);

    // The list is one stop: Tab goes to Done and back to the list, on the row it stood on.
    driver.pressKey(ui::Key::Tab);
    EXPECT_EQ(focus.focusedView(), chooser.done.get());
    driver.pressKey(ui::Key::Tab);
    EXPECT_EQ(focus.focusedView(), chooser.list.get());
    EXPECT_EQ(ringedRow(), "This Week");

    driver.pressKey(ui::Key::Return);
    EXPECT_EQ(joined(*log), "This Week") << "Enter took another row, or the popup's Done";

    // A click is the row's own action, as before.
    log->clear();
    ASSERT_TRUE(driver.tap("This Year").isOk());
    EXPECT_EQ(joined(*log), "This Year");
}

} // namespace choicelisttest
