// What a click costs the keyboard focus: the focus moves to the stop that holds what was clicked,
// found from there upwards, and no focus chain is collected for it (a walk of the whole key scope
// with a hit test for each stop). Where it lands is checked against the chain itself.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

// A named namespace: the host tests build as one unity file.
namespace focuschaincosttest {

std::shared_ptr<ui::Button> button(const std::string& title, ui::Rect frame)
{
    auto made = ui::Button::buttonWithType(ui::ButtonType::System);
    made->setTitle(title);
    made->setFrame(frame);
    made->setAccessibilityIdentifier(title);
    return made;
}

// A control whose inner parts are its own: the chain does not enter it.
class Closed : public ui::View {
public:
    using View::View;
    bool focusChainEntersSubviews() const override { return false; }
};

class Rows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Row");
        cell->textLabel().setText("Row " + std::to_string(path.row));
        return cell;
    }
};

// Every way a view can be in or out of the chain, side by side on one screen: plain stops, a
// disabled one, a hidden box and one that takes no touches (each holding a button), a box the
// chain does not enter, a focus group, a button covered at its centre by another view, a field, a
// switch and a list of rows that scrolls under a bar.
std::shared_ptr<ui::View> screenOfStops(std::shared_ptr<Rows> rows)
{
    auto screen = std::make_shared<ui::View>();
    screen->setBackgroundColor(ui::Color::white());
    screen->addSubview(button("One", { 10, 30, 100, 40 }));
    screen->addSubview(button("Two", { 130, 30, 100, 40 }));
    auto disabled = button("Disabled", { 250, 30, 100, 40 });
    disabled->setEnabled(false);
    screen->addSubview(disabled);

    auto hidden = std::make_shared<ui::View>(ui::Rect { 10, 80, 160, 50 });
    hidden->addSubview(button("In hidden", { 5, 5, 100, 40 }));
    hidden->setHidden(true);
    screen->addSubview(hidden);
    auto untouchable = std::make_shared<ui::View>(ui::Rect { 190, 80, 160, 50 });
    untouchable->addSubview(button("In untouchable", { 5, 5, 100, 40 }));
    untouchable->setUserInteractionEnabled(false);
    screen->addSubview(untouchable);

    auto closed = std::make_shared<Closed>(ui::Rect { 10, 140, 160, 50 });
    closed->addSubview(button("In closed", { 5, 5, 100, 40 }));
    screen->addSubview(closed);
    auto group = std::make_shared<ui::View>(ui::Rect { 190, 140, 160, 100 });
    group->setFocusGroup(true);
    group->addSubview(button("Group A", { 5, 5, 150, 40 }));
    group->addSubview(button("Group B", { 5, 55, 150, 40 }));
    screen->addSubview(group);

    // Covered at its centre, its ends still in sight: a click on an end reaches it, but a click
    // at its centre would not, and the chain leaves it out.
    screen->addSubview(button("Covered", { 10, 200, 100, 40 }));
    auto cover = std::make_shared<ui::View>(ui::Rect { 40, 195, 40, 50 });
    cover->setBackgroundColor(ui::Color::gray());
    screen->addSubview(cover);

    auto field = std::make_shared<ui::TextField>(ui::Rect { 10, 260, 200, 36 });
    field->setAccessibilityIdentifier("Field");
    screen->addSubview(field);
    auto toggle = std::make_shared<ui::Switch>(ui::Rect { 260, 260, 51, 31 });
    toggle->setAccessibilityIdentifier("Switch");
    screen->addSubview(toggle);

    auto list = std::make_shared<ui::TableView>(ui::Rect { 0, 310, 375, 357 }, ui::TableViewStyle::Plain);
    list->setAccessibilityIdentifier("List");
    list->setDataSource(rows);
    screen->addSubview(list);
    list->reloadData();
    auto bar = std::make_shared<ui::View>(ui::Rect { 0, 617, 375, 50 });
    bar->setBackgroundColor(ui::Color::black());
    bar->addSubview(button("Bar", { 10, 5, 100, 40 }));
    screen->addSubview(bar);
    return screen;
}

std::string nameOf(const ui::View* view)
{
    if (!view)
        return "(none)";
    if (!view->accessibilityIdentifier().empty())
        return view->accessibilityIdentifier();
    return view->accessibilityLabel().empty() ? "(unnamed)" : view->accessibilityLabel();
}

// Where a click at `point` moves the focus as the chain says: the stop of the chain nearest above
// what the point hits.
ui::View* stopByTheChain(ui::Window& window, ui::Point point)
{
    auto stops = window.keyboardFocus().chain();
    for (ui::View* at = window.hitTest(point); at; at = at->superview()) {
        if (std::find(stops.begin(), stops.end(), at) != stops.end())
            return at;
    }
    return nullptr;
}

// Clicks collected the whole focus chain of the screen, each of them (two hit tests per control
// of the screen for a press on a keypad's key). A click on every point of a grid over the screen,
// and over a popup shown on it, moves the focus where the chain says, and collects no chain.
TEST(FocusChainCost, AClickMovesTheFocusWhereTheChainSaysWithoutCollectingIt)
{
    ui::Screen::main().reset();
    host::Driver driver("iPhone 6");
    auto rows = std::make_shared<Rows>();
    auto window = driver.showInWindow(screenOfStops(rows));
    auto& focus = window->keyboardFocus();
    auto& counts = ui::DrawCounts::current();

    auto clickEverywhere = [&](const std::string& what) -> int {
        int stopsFound = 0;
        std::vector<std::string> wrong;
        for (double y = 2; y < 667; y += 7) {
            for (double x = 2; x < 375; x += 9) {
                ui::Point point { x, y };
                ui::View* expected = stopByTheChain(*window, point);
                const auto collected = counts.focusChainsCollected;
                focus.pointerPressed(point);
                EXPECT_EQ(counts.focusChainsCollected, collected) << what << ": a click collected the chain";
                if (focus.focusedView() != expected) {
                    wrong.push_back("(" + std::to_string(int(x)) + ", " + std::to_string(int(y))
                        + "): " + nameOf(focus.focusedView()) + " instead of " + nameOf(expected));
                }
                stopsFound += expected != nullptr;
            }
        }
        EXPECT_TRUE(wrong.empty()) << what << ": " << wrong.size() << " clicks went elsewhere, the first "
                                   << (wrong.empty() ? "" : wrong.front());
        return stopsFound;
    };
    EXPECT_GT(clickEverywhere("the screen"), 1000) << "most of the grid lies on stops";

    // A popup is the key scope: a click outside it reaches no stop behind it.
    auto popup = std::make_shared<ui::View>(ui::Rect { 40, 150, 295, 200 });
    popup->setBackgroundColor(ui::Color::white());
    popup->addSubview(button("Popup OK", { 20, 20, 120, 40 }));
    popup->addSubview(button("Popup Cancel", { 155, 20, 120, 40 }));
    window->presentOverlay(popup);
    driver.pumpUntilIdle();
    ASSERT_TRUE(focus.isInPopup());
    EXPECT_GT(clickEverywhere("the popup"), 50);
}

} // namespace focuschaincosttest
