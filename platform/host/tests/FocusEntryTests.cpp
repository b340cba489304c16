// Where the focus starts in what is shown (a popup laid over the window, a screen pushed by the
// keys): one rule with an order, applied once it has appeared, and the record that says where the
// focus is, changed only by the moments that move it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Keypad.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace focusentrytest {

using Log = std::shared_ptr<std::vector<std::string>>;

std::string nameOf(const ui::View* view)
{
    if (!view)
        return "(none)";
    return view->accessibilityIdentifier().empty() ? view->accessibilityLabel() : view->accessibilityIdentifier();
}

std::shared_ptr<ui::Button> button(const std::string& title, ui::Rect frame, Log log, ui::KeyRole role = {})
{
    auto made = ui::Button::buttonWithType(ui::ButtonType::System);
    made->setTitle(title);
    made->setFrame(frame);
    made->setAccessibilityIdentifier(title);
    made->setKeyRole(role);
    made->addAction([log, title](ui::Control&) { log->push_back(title); }, ui::ControlEvents::TouchUpInside);
    return made;
}

// A list of four rows, one of them ticked (or none).
class Rows : public ui::TableViewDataSource {
public:
    explicit Rows(std::optional<int> ticked)
        : ticked_(ticked)
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel().setText("Row " + std::to_string(row.row));
        return cell;
    }
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView&) override
    {
        return ticked_ ? std::optional(ui::IndexPath::forRow(*ticked_, 0)) : std::nullopt;
    }

private:
    std::optional<int> ticked_;
};

// A popup with what a case puts in it; Enter is its default action (as the app's popups that have
// no default button answer it), and it may name where its focus starts.
class Popup : public ui::View {
public:
    explicit Popup(Log log)
        : ui::View({ 0, 0, 375, 667 })
        , log_(std::move(log))
    {
        setBackgroundColor(ui::Color::white());
    }
    bool performDefaultAction() override
    {
        log_->push_back("default action");
        return true;
    }
    ui::View* initiallyFocusedView() override { return own.lock().get(); }

    std::weak_ptr<ui::View> own;
    std::shared_ptr<Rows> rows; // kept for the list that shows them

private:
    Log log_;
};

void addList(Popup& popup, std::optional<int> ticked, ui::Rect frame)
{
    popup.rows = std::make_shared<Rows>(ticked);
    auto table = std::make_shared<ui::TableView>(frame);
    table->setAccessibilityIdentifier(ticked ? "Ticked list" : "List");
    table->setDataSource(popup.rows);
    popup.addSubview(table);
}

// A screen with a button "Open" that shows what the case builds.
class Opener : public ui::ViewController {
public:
    explicit Opener(Log log)
        : log_(std::move(log))
    {
    }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(ui::Color::white());
        view()->addSubview(button("Before", { 20, 60, 150, 44 }, log_));
        auto open = button("Open", { 20, 120, 150, 44 }, log_);
        open->addAction([this](ui::Control&) { onOpen(); }, ui::ControlEvents::TouchUpInside);
        view()->addSubview(open);
    }
    std::function<void()> onOpen = [] {};

private:
    Log log_;
};

std::shared_ptr<ui::Window> showController(host::Driver& driver, std::shared_ptr<ui::ViewController> controller)
{
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, controller);
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();
    return window;
}

struct PopupCase {
    const char* name;
    std::function<void(Popup&, Log)> build;
    std::function<void(Popup&)> afterShown; // what the popup does once it is laid over the window
    const char* ring; // where the ring is once the popup has opened
};

// Each step of the rule, with the steps after it there too so that the order shows: a field with
// the keys beats the popup's own choice, which beats a ticked row, which beats the default button,
// which beats a list, which beats the first stop. The keypad's keys are no stops.
TEST(FocusEntry, APopupOpensOnTheFirstStepOfTheRuleItHas)
{
    const std::vector<PopupCase> cases {
        { "a field that has the keys keeps them",
            [](Popup& popup, Log log) {
                popup.addSubview(button("Close", { 20, 20, 100, 40 }, log));
                auto name = std::make_shared<ui::TextField>(ui::Rect(20, 80, 300, 36));
                name->setAccessibilityIdentifier("Name");
                popup.addSubview(name);
                popup.own = popup.subviews().front();
                addList(popup, 2, { 0, 140, 375, 200 });
                popup.addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
            },
            [](Popup& popup) {
                for (auto& view : popup.subviews()) {
                    if (view->accessibilityIdentifier() == "Name")
                        (void)view->becomeFirstResponder();
                }
            },
            "Name" },
        { "its own choice",
            [](Popup& popup, Log log) {
                popup.addSubview(button("Close", { 20, 20, 100, 40 }, log));
                auto help = button("Help", { 20, 80, 100, 40 }, log);
                popup.own = help;
                popup.addSubview(help);
                addList(popup, 2, { 0, 140, 375, 200 });
                popup.addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
            },
            {}, "Help" },
        { "its own choice that is no stop but holds stops: the first of them",
            [](Popup& popup, Log log) {
                popup.addSubview(button("Close", { 20, 20, 100, 40 }, log));
                auto wheels = std::make_shared<ui::View>(ui::Rect(0, 80, 375, 50));
                wheels->addSubview(button("Day", { 20, 0, 100, 40 }, log));
                wheels->addSubview(button("Month", { 200, 0, 100, 40 }, log));
                popup.own = wheels;
                popup.addSubview(wheels);
                addList(popup, 2, { 0, 140, 375, 200 });
                popup.addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
            },
            {}, "Day" },
        { "its ticked row",
            [](Popup& popup, Log log) {
                popup.addSubview(button("Close", { 20, 20, 100, 40 }, log));
                addList(popup, 2, { 0, 140, 375, 200 });
                popup.addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
            },
            {}, "Ticked list" },
        { "its default button",
            [](Popup& popup, Log log) {
                popup.addSubview(button("Close", { 20, 20, 100, 40 }, log));
                addList(popup, std::nullopt, { 0, 140, 375, 200 });
                popup.addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
            },
            {}, "Done" },
        { "its first list",
            [](Popup& popup, Log log) {
                popup.addSubview(button("Close", { 20, 20, 100, 40 }, log));
                addList(popup, std::nullopt, { 0, 140, 375, 200 });
            },
            {}, "List" },
        { "its first stop, for a popup that answers Enter itself",
            [](Popup& popup, Log log) {
                popup.addSubview(button("Cancel", { 20, 400, 100, 40 }, log));
                popup.addSubview(button("Yes", { 200, 400, 100, 40 }, log));
            },
            {}, "Cancel" },
        { "its first stop, never a key of its keypad",
            [](Popup& popup, Log log) {
                popup.addSubview(std::make_shared<ui::Keypad>(ui::KeyboardType::DecimalPad, ui::Rect(0, 20, 375, 216)));
                popup.addSubview(button("Close", { 20, 400, 100, 40 }, log));
            },
            {}, "Close" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto opener = std::make_shared<Opener>(log);
        std::weak_ptr<Popup> shown;
        std::weak_ptr<ui::Window> window;
        opener->onOpen = [&] {
            auto popup = std::make_shared<Popup>(log);
            c.build(*popup, log);
            shown = popup;
            window.lock()->presentOverlay(popup);
            if (c.afterShown)
                c.afterShown(*popup);
        };
        auto shownWindow = showController(driver, opener);
        window = shownWindow;
        auto& focus = shownWindow->keyboardFocus();
        driver.pressKey(ui::Key::Tab);
        driver.pressKey(ui::Key::Tab);
        ASSERT_EQ(nameOf(focus.focusedView()), "Open");
        driver.pressKey(ui::Key::Return);
        driver.pumpUntilIdle();
        ASSERT_FALSE(shown.expired());
        EXPECT_EQ(nameOf(focus.focusedView()), c.ring);
        EXPECT_TRUE(focus.isRingShown());
    }
}

// The rule waits for the popup's opening animation to end (as the keys typed meanwhile wait), and
// the keys typed while it opened then act from where it started: a Tab pressed during the opening
// goes on from the default button, not from the top.
TEST(FocusEntry, APopupIsEnteredWhenItHasOpenedAndTheKeysTypedMeanwhileGoOnFromThere)
{
    ui::Screen::main().reset();
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto opener = std::make_shared<Opener>(log);
    std::weak_ptr<ui::Window> window;
    std::shared_ptr<Popup> popup;
    opener->onOpen = [&] {
        popup = std::make_shared<Popup>(log);
        popup->addSubview(button("Close", { 20, 20, 100, 40 }, log));
        popup->addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
        popup->addSubview(button("Last", { 20, 500, 100, 40 }, log));
        window.lock()->presentOverlay(popup);
        popup->setAlpha(0);
        ui::Animator::animateWithDuration(0.3, [&] { popup->setAlpha(1); });
    };
    auto shown = showController(driver, opener);
    window = shown;
    auto& focus = shown->keyboardFocus();
    driver.pressKey(ui::Key::Tab);
    driver.pressKey(ui::Key::Tab);
    ui::Animator::setInstant(false);
    driver.pressKey(ui::Key::Return);
    ASSERT_TRUE(popup);
    EXPECT_EQ(nameOf(focus.focusedView()), "(none)") << "entered before it had opened";
    driver.pressKey(ui::Key::Tab); // held while it opens
    driver.advance(1);
    ui::Animator::setInstant(true);
    EXPECT_EQ(nameOf(focus.focusedView()), "Last");
}

// A screen that saved no focus: pushed by the keys, the ring starts on its first stop and Back
// rings what opened it; pushed by a click, the focus is left to the pointer and no ring shows.
TEST(FocusEntry, AScreenPushedByTheKeysOpensOnItsFirstStopAndBackRingsItsOpener)
{
    for (bool byKeys : { true, false }) {
        SCOPED_TRACE(byKeys ? "by the keys" : "by a click");
        ui::Screen::main().reset();
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto opener = std::make_shared<Opener>(log);
        auto navigation = std::make_shared<ui::NavigationController>();
        navigation->setViewControllers({ opener }, false);
        opener->onOpen = [&] {
            auto next = std::make_shared<Opener>(log);
            next->setTitle("Next");
            navigation->pushViewController(next, true);
        };
        auto window = showController(driver, navigation);
        auto& focus = window->keyboardFocus();
        if (byKeys) {
            driver.pressKey(ui::Key::Tab);
            driver.pressKey(ui::Key::Tab);
            ASSERT_EQ(nameOf(focus.focusedView()), "Open");
            driver.pressKey(ui::Key::Return);
        } else {
            ASSERT_TRUE(driver.tap("Open").isOk());
        }
        driver.advance(1);
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        auto* top = navigation->viewControllers().back()->view().get();
        if (!byKeys) {
            EXPECT_FALSE(focus.isRingShown());
            EXPECT_TRUE(!focus.focusedView() || !focus.focusedView()->isDescendantOfView(top))
                << nameOf(focus.focusedView()) << " in the new screen";
            continue;
        }
        ASSERT_TRUE(focus.focusedView());
        EXPECT_TRUE(focus.focusedView()->isDescendantOfView(top)) << "the ring is not in the new screen";
        EXPECT_EQ(nameOf(focus.focusedView()), "Before");
        EXPECT_TRUE(focus.isRingShown());

        navigation->popViewControllerAnimated(true);
        driver.advance(1);
        EXPECT_EQ(nameOf(focus.focusedView()), "Open") << "Back did not ring the opener";
        EXPECT_TRUE(focus.isRingShown());
    }
}

// Where nothing had the focus before a popup came, nothing has it once the popup goes: the
// window's first stop does not take it, and the record itself holds nothing: a record left on the
// popup's button is hidden by focusedView() only while that button is out of the window.
TEST(FocusEntry, APopupOverNothingFocusedLeavesNothingFocused)
{
    ui::Screen::main().reset();
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto opener = std::make_shared<Opener>(log);
    auto window = showController(driver, opener);
    auto& focus = window->keyboardFocus();
    ASSERT_EQ(focus.focusedView(), nullptr);
    auto popup = std::make_shared<Popup>(log);
    popup->addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
    window->presentOverlay(popup);
    driver.pumpUntilIdle();
    ASSERT_EQ(nameOf(focus.focusedView()), "Done");
    popup->removeFromSuperview();
    driver.pumpUntilIdle();
    EXPECT_EQ(nameOf(focus.focusedView()), "(none)");
    EXPECT_EQ(nameOf(focus.recordedViewForTesting().get()), "(none)") << "the record still holds the popup's button";
    EXPECT_FALSE(focus.isRingShown());
}

// A text input that takes the keys by itself (a shortcut, a screen that starts typing) moves the
// record, and the ring with it, and says where the ring went once; focusedView() reads that
// record, not the window's first responder.
TEST(FocusEntry, AFieldThatTakesTheKeysByItselfMovesTheRecord)
{
    ui::Screen::main().reset();
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto opener = std::make_shared<Opener>(log);
    auto window = showController(driver, opener);
    auto field = std::make_shared<ui::TextField>(ui::Rect(20, 200, 300, 36));
    field->setAccessibilityIdentifier("Search");
    opener->view()->addSubview(field);
    driver.pumpUntilIdle();
    auto& focus = window->keyboardFocus();
    driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(nameOf(focus.focusedView()), "Before");
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(nameOf(focus.focusedView()), "Search");
    EXPECT_TRUE(focus.isRingShown());
    // Tab goes on from the field.
    driver.pressKey(ui::Key::Tab);
    EXPECT_EQ(nameOf(focus.focusedView()), "Before");
}

// The painter only draws the ring: a ring that moved (its view did) is damaged when the run loop
// lays the window out, never while a frame is painted.
TEST(FocusEntry, DrawingTheRingDamagesNothing)
{
    ui::Screen::main().reset();
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto opener = std::make_shared<Opener>(log);
    auto window = showController(driver, opener);
    auto& focus = window->keyboardFocus();
    driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(nameOf(focus.focusedView()), "Before");
    (void)driver.render();
    auto* before = focus.focusedView();
    before->setFrame({ 200, 300, 150, 44 });
    (void)ui::DamageTracker::collect();
    (void)driver.render();
    EXPECT_TRUE(ui::DamageTracker::collect().isEmpty()) << "painting the ring damaged the window";
}

} // namespace focusentrytest

namespace focusentrytest {

// A row with a Delete button; its list names no objects, so the row's place stands for it.
class PlacedCell : public ui::TableViewCell {
public:
    PlacedCell()
        : ui::TableViewCell(ui::TableViewCellStyle::Default, "placed")
    {
        auto remove = ui::Button::buttonWithType(ui::ButtonType::System);
        remove->setTitle("Delete");
        remove->setFrame({ 280, 4, 80, 36 });
        contentView().addSubview(remove);
    }
};

class Placed : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<PlacedCell>();
        cell->textLabel().setText("Row " + std::to_string(row.row));
        return cell;
    }
};

// Two lists on one screen whose data sources name no objects. The focus on the first list's
// second Delete, that list gone while a popup showed: the second list's second Delete stood for
// the same place, and took the focus when the popup went. A place stands for a row of its own
// list only.
TEST(FocusEntry, ARowsPlaceStandsForARowOfItsOwnListOnly)
{
    ui::Screen::main().reset();
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto opener = std::make_shared<Opener>(log);
    auto window = showController(driver, opener);
    auto rows = std::make_shared<Placed>();
    auto first = std::make_shared<ui::TableView>(ui::Rect(0, 180, 375, 150));
    first->setRowHeight(44);
    first->setDataSource(rows);
    auto second = std::make_shared<ui::TableView>(ui::Rect(0, 360, 375, 150));
    second->setRowHeight(44);
    second->setDataSource(rows);
    opener->view()->addSubview(first);
    opener->view()->addSubview(second);
    driver.pumpUntilIdle();
    auto& focus = window->keyboardFocus();
    auto firstsDelete = first->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(firstsDelete);
    ui::View* target = nullptr;
    for (auto* stop : focus.chain())
        target = !target && stop->isDescendantOfView(firstsDelete.get()) && stop != firstsDelete.get() ? stop : target;
    ASSERT_TRUE(target) << "no Delete in the first list's second row";
    ASSERT_TRUE(focus.focus(*target));
    ASSERT_EQ(focus.focusedView()->focusName(), "Delete, Row 1");

    auto popup = std::make_shared<Popup>(log);
    popup->addSubview(button("Done", { 20, 400, 100, 40 }, log, ui::KeyRole::Default));
    window->presentOverlay(popup);
    driver.pumpUntilIdle();
    first->removeFromSuperview();
    popup->removeFromSuperview();
    driver.pumpUntilIdle();

    auto* focused = focus.focusedView();
    EXPECT_FALSE(focused && focused->isDescendantOfView(second.get()))
        << "the other list's " << focused->focusName() << " took the focus";
}

} // namespace focusentrytest
