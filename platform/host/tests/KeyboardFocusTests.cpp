// The keyboard on each kind of screen (form, alert, sheet, list, picker), driven through the same
// input path as the window: the focus chain in reading order, the ring drawn around the focused
// control, and where Enter and Escape go.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"
#include "platform/host/Driver.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace keyboardfocustest {

using Log = std::shared_ptr<std::vector<std::string>>;

// An unmistakable ring colour, so the test can find the ring's pixels.
constexpr ui::Color kRingColor = ui::Color::fromRGBA8(255, 0, 200);

// What the log holds, in order.
std::string joined(const std::vector<std::string>& parts)
{
    return hosttest::joined(parts, " | ");
}

std::string nameOf(const ui::View* view)
{
    if (!view)
        return "(none)";
    return view->accessibilityIdentifier().empty() ? view->accessibilityLabel() : view->accessibilityIdentifier();
}

// The focus of the key window.
ui::KeyboardFocus& focus()
{
    return ui::Screen::main().keyWindow()->keyboardFocus();
}

std::string chainOf(ui::Window& window)
{
    std::vector<std::string> names;
    for (auto* stop : window.keyboardFocus().chain())
        names.push_back(nameOf(stop));
    return joined(names);
}

std::shared_ptr<ui::Button> button(const std::string& title, ui::Rect frame, Log log)
{
    auto made = ui::Button::buttonWithType(ui::ButtonType::System);
    made->setTitle(title);
    made->setFrame(frame);
    made->setAccessibilityIdentifier(title);
    made->addAction([log, title](ui::Control&) { log->push_back(title); }, ui::ControlEvents::TouchUpInside);
    return made;
}

std::shared_ptr<ui::TextField> field(const std::string& name, ui::Rect frame)
{
    auto made = std::make_shared<ui::TextField>(frame);
    made->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    made->setPlaceholder(name);
    made->setAccessibilityIdentifier(name);
    return made;
}

// A screen that declares what Enter and Escape do: Enter presses its Done, Escape logs "cancel".
class ScreenController : public ui::ViewController {
public:
    ScreenController(Log log, std::function<void(ScreenController&, ui::View&)> build)
        : log_(std::move(log))
        , build_(std::move(build))
    {
    }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(ui::Color::white());
        build_(*this, *view());
    }
    bool performDefaultAction() override
    {
        if (!done)
            return false;
        done->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        return true;
    }
    bool performCancelAction() override
    {
        log_->push_back("cancel");
        return true;
    }

    std::shared_ptr<ui::Button> done;

private:
    Log log_;
    std::function<void(ScreenController&, ui::View&)> build_;
};

// The form: added out of reading order on purpose; a row of two buttons, one line of a switch
// and a segmented control, and Done at the bottom.
void buildForm(ScreenController& screen, ui::View& view, Log log)
{
    screen.done = button("Done", { 20, 500, 335, 44 }, log);
    view.addSubview(screen.done);
    auto kind = ui::SegmentedControl::withTitles({ "Expense", "Income" });
    kind->setFrame({ 200, 300, 150, 32 });
    kind->setAccessibilityIdentifier("Kind");
    view.addSubview(kind);
    auto repeat = std::make_shared<ui::Switch>(ui::Rect(20, 300, 51, 31));
    repeat->setAccessibilityIdentifier("Repeat");
    view.addSubview(repeat);
    view.addSubview(field("Amount", { 20, 160, 335, 36 }));
    view.addSubview(field("Name", { 20, 100, 335, 36 }));
    auto disabled = button("Disabled", { 20, 400, 335, 44 }, log);
    disabled->setEnabled(false);
    view.addSubview(disabled);
}

class FruitList : public ui::TableViewDataSource, public ui::TableViewDelegate, public ui::SearchBarDelegate {
public:
    explicit FruitList(Log log)
        : log_(std::move(log))
    {
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(shown_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "fruit");
        cell->textLabel().setText(shown_[std::size_t(row.row)]);
        return cell;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        log_->push_back("picked " + shown_[std::size_t(row.row)]);
    }
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override
    {
        log_->push_back("search [" + text + "]");
        shown_.clear();
        for (const auto& fruit : all_) {
            if (fruit.find(text) != std::string::npos)
                shown_.push_back(fruit);
        }
        if (table)
            table->reloadData();
    }

    std::shared_ptr<ui::TableView> table;

private:
    Log log_;
    std::vector<std::string> all_ { "apple", "banana", "cherry" };
    std::vector<std::string> shown_ = all_;
};

void buildList(ScreenController& screen, ui::View& view, Log log, std::shared_ptr<FruitList> fruits)
{
    auto bar = std::make_shared<ui::SearchBar>(ui::Rect(0, 20, 375, 56));
    bar->searchTextField().setAccessibilityIdentifier("Search");
    bar->setDelegate(fruits);
    view.addSubview(bar);
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 76, 375, 400));
    table->setAccessibilityIdentifier("Fruits");
    table->setDataSource(fruits);
    table->setDelegate(fruits);
    fruits->table = table;
    view.addSubview(table);
    (void)screen;
    (void)log;
}

class Wheel : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    explicit Wheel(Log log)
        : log_(std::move(log))
    {
    }
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(ui::PickerView&, int) override { return 20; }
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, int row, int) override
    {
        return "every " + std::to_string(row + 1);
    }
    void pickerViewDidSelectRow(ui::PickerView&, int row, int) override
    {
        log_->push_back("wheel " + std::to_string(row));
    }

private:
    Log log_;
};

base::Date noonOf(int year, int month, int day)
{
    base::DateComponents parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    parts.hour = 12;
    return base::Calendar().date(parts);
}

std::string dayOf(base::Date date)
{
    auto parts = base::Calendar().components(date);
    return std::to_string(parts.year) + "-" + std::to_string(parts.month) + "-" + std::to_string(parts.day);
}

void buildPickers(ScreenController& screen, ui::View& view, Log log, std::shared_ptr<Wheel> wheel)
{
    auto date = std::make_shared<ui::DatePicker>(ui::Rect(0, 80, 375, 216));
    date->setDatePickerMode(ui::DatePickerMode::Date);
    date->setDate(noonOf(2026, 1, 31));
    date->setAccessibilityIdentifier("Date");
    date->addAction(
        [log](ui::Control& sender) { log->push_back("date " + dayOf(static_cast<ui::DatePicker&>(sender).date())); },
        ui::ControlEvents::ValueChanged);
    view.addSubview(date);
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 320, 375, 216));
    picker->setAccessibilityIdentifier("Repeat");
    picker->setDataSource(wheel);
    picker->setDelegate(wheel);
    picker->reloadAllComponents();
    view.addSubview(picker);
    screen.done = button("Done", { 20, 560, 335, 44 }, log);
    view.addSubview(screen.done);
}

// One screen on the key window, with what its case expects of the keyboard.
struct Shown {
    std::shared_ptr<ui::Window> window; // the key window the keys go to
    std::vector<std::shared_ptr<void>> keep; // controllers and data sources the screen uses
};

struct Case {
    const char* kind;
    std::function<Shown(host::Driver&, Log)> show;
    const char* chain; // the focus chain, in reading order
    const char* afterEnter; // the log after Enter
    const char* afterEscape; // the log after Escape (on a fresh screen)
    const char* opensOn = "(none)"; // the stop focused as it shows
};

std::shared_ptr<ui::Window> showController(host::Driver& driver, std::shared_ptr<ui::ViewController> controller)
{
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, controller);
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();
    return window;
}

Shown showForm(host::Driver& driver, Log log)
{
    auto form
        = std::make_shared<ScreenController>(log, [log](auto& screen, auto& view) { buildForm(screen, view, log); });
    return { showController(driver, form), { form } };
}

const std::vector<Case> kCases {
    { "form", showForm, "Name | Amount | Repeat | Kind | Done", "Done", "cancel" },
    { "alert",
        [](host::Driver& driver, Log log) {
            auto shown = showForm(driver, log);
            auto alert = ui::AlertController::alertControllerWithTitle(
                "Discard this transaction?", "", ui::AlertControllerStyle::Alert);
            alert->addAction(ui::AlertAction::actionWithTitle(
                "Discard", ui::AlertActionStyle::Destructive, [log](auto&) { log->push_back("discarded"); }));
            alert->addAction(ui::AlertAction::actionWithTitle(
                "Keep Editing", ui::AlertActionStyle::Cancel, [log](auto&) { log->push_back("kept"); }));
            alert->show(false);
            driver.pumpUntilIdle();
            shown.keep.push_back(alert);
            auto* key = ui::Screen::main().keyWindow();
            return Shown { std::static_pointer_cast<ui::Window>(key->sharedView()), shown.keep };
        },
        // It opens with the ring on the button drawn bold, which Enter presses.
        "Keep Editing | Discard", "kept", "kept", "Keep Editing" },
    { "sheet",
        [](host::Driver& driver, Log log) {
            auto shown = showForm(driver, log);
            auto sheet = std::make_shared<ScreenController>(log, [log](auto& screen, auto& view) {
                view.addSubview(field("Note", { 20, 40, 400, 36 }));
                view.addSubview(button("Close", { 20, 100, 100, 44 }, log));
                screen.done = button("Save", { 300, 100, 100, 44 }, log);
                view.addSubview(screen.done);
            });
            sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
            auto* form = static_cast<ui::ViewController*>(shown.window->rootViewController());
            form->presentViewController(sheet, false);
            driver.pumpUntilIdle();
            shown.keep.push_back(sheet);
            return shown;
        },
        // Nothing of the form behind the sheet's card. It has no choice and no default button:
        // it opens on its first stop, its field, which takes the keys.
        "Note | Close | Save", "Save", "cancel", "Note" },
    { "list",
        [](host::Driver& driver, Log log) {
            auto fruits = std::make_shared<FruitList>(log);
            auto list = std::make_shared<ScreenController>(
                log, [log, fruits](auto& screen, auto& view) { buildList(screen, view, log, fruits); });
            auto window = showController(driver, list);
            // A row chosen by the arrows, for Enter to open: the first arrow brings the focus
            // into the list.
            driver.pressKey(ui::Key::Down);
            driver.pressKey(ui::Key::Down);
            return Shown { window, { list, fruits } };
        },
        "Search | Fruits", "picked banana", "cancel", "Fruits" },
    { "picker",
        [](host::Driver& driver, Log log) {
            auto wheel = std::make_shared<Wheel>(log);
            auto pickers = std::make_shared<ScreenController>(
                log, [log, wheel](auto& screen, auto& view) { buildPickers(screen, view, log, wheel); });
            return Shown { showController(driver, pickers), { pickers, wheel } };
        },
        "Date | Repeat | Done", "Done", "cancel" },
};

// Whether the ring's colour shows just outside the left edge of `rect` (window points) in the
// rendered screen.
bool ringShowsLeftOf(host::Driver& driver, ui::Rect rect)
{
    auto picture = driver.render();
    auto seen = picture.colorAt({ rect.minX() - 1, rect.midY() });
    return seen.hexString() == kRingColor.hexString();
}

TEST(KeyboardFocus, EachKindOfScreenHasItsChainRingEnterAndEscape)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        ui::Screen::main().reset();
        host::Driver driver(std::string_view(c.kind) == "sheet" ? "iPad" : "iPhone 6");
        ui::KeyboardFocus::setRingColor(kRingColor);
        auto log = std::make_shared<std::vector<std::string>>();
        auto shown = c.show(driver, log);
        ASSERT_TRUE(shown.window);
        EXPECT_EQ(chainOf(*shown.window), c.chain);
        EXPECT_EQ(nameOf(focus().focusedView()), c.opensOn) << "the focus as it shows";

        // Tab visits the chain in order from there and wraps round; Shift+Tab goes back.
        std::vector<std::string> names;
        for (auto* stop : shown.window->keyboardFocus().chain())
            names.push_back(nameOf(stop));
        auto opened = std::find(names.begin(), names.end(), c.opensOn);
        const std::size_t start = opened == names.end() ? 0 : std::size_t(opened - names.begin()) + 1;
        std::vector<std::string> visited;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i <= names.size(); ++i) {
            driver.pressKey(ui::Key::Tab);
            visited.push_back(nameOf(focus().focusedView()));
            expected.push_back(names[(start + i) % names.size()]);
        }
        EXPECT_EQ(joined(visited), joined(expected));
        driver.pressKey(ui::Key::Tab, true);
        EXPECT_EQ(nameOf(focus().focusedView()), names[(start + names.size() - 1) % names.size()])
            << "Shift+Tab from where the last Tab went";

        // The ring shows around the focused stop; a click moves the focus and hides it.
        ASSERT_TRUE(focus().isRingShown());
        auto* focused = focus().focusedView();
        auto rect = focus().ringRect(*focused);
        EXPECT_TRUE(ringShowsLeftOf(driver, rect)) << "no ring around " << nameOf(focused);

        log->clear();
        driver.pressKey(ui::Key::Return);
        EXPECT_EQ(joined(*log), c.afterEnter) << "Enter";

        ui::Screen::main().reset();
        log->clear();
        auto again = c.show(driver, log);
        log->clear();
        driver.pressKey(ui::Key::Escape);
        EXPECT_EQ(joined(*log), c.afterEscape) << "Escape";
    }
}

TEST(KeyboardFocus, TextInputsTakeTheKeyboardAndOtherControlsTakeItFromThem)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto shown = showForm(driver, log);
    auto stops = shown.window->keyboardFocus().chain();
    auto* name = dynamic_cast<ui::TextField*>(stops[0]);
    ASSERT_TRUE(name);

    driver.pressKey(ui::Key::Tab);
    EXPECT_TRUE(name->isFirstResponder());
    ASSERT_TRUE(driver.typeText("Rent"));
    EXPECT_EQ(name->text(), "Rent");
    // Tab to Amount, then to the switch: typing no longer reaches the name.
    driver.pressKey(ui::Key::Tab);
    driver.pressKey(ui::Key::Tab);
    EXPECT_EQ(nameOf(focus().focusedView()), "Repeat");
    EXPECT_FALSE(name->isFirstResponder());
    auto* repeat = dynamic_cast<ui::Switch*>(stops[2]);
    ASSERT_TRUE(repeat);
    ASSERT_TRUE(driver.typeText(" ")) << "Space toggles the focused switch";
    EXPECT_TRUE(repeat->isOn());
    EXPECT_EQ(name->text(), "Rent");

    // Left and Right change the focused segmented control as a tap on a segment does.
    driver.pressKey(ui::Key::Tab);
    auto* kind = dynamic_cast<ui::SegmentedControl*>(stops[3]);
    ASSERT_TRUE(kind);
    kind->setSelectedSegmentIndex(0);
    int changes = 0;
    kind->addAction([&](ui::Control&) { ++changes; }, ui::ControlEvents::ValueChanged);
    driver.pressKey(ui::Key::Right);
    EXPECT_EQ(kind->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);

    // A click on a field focuses it without the ring; Space on a focused button presses it.
    ASSERT_TRUE(driver.tapId("Amount"));
    EXPECT_EQ(nameOf(focus().focusedView()), "Amount");
    EXPECT_FALSE(focus().isRingShown());
    driver.pressKey(ui::Key::Tab, true);
    driver.pressKey(ui::Key::Tab, true); // from Amount back over Name to Done
    EXPECT_EQ(nameOf(focus().focusedView()), "Done");
    log->clear();
    ASSERT_TRUE(driver.typeText(" "));
    EXPECT_EQ(joined(*log), "Done");
}

// Space and Enter did nothing on a focused segmented control; only Left and Right moved it. Now
// each selects the next enabled segment, going round from the last to the first, as a tap does.
TEST(KeyboardFocus, SpaceAndEnterMoveAFocusedSegmentedControlToItsNextSegment)
{
    struct SegmentCase {
        const char* name;
        int selected; // before the key
        int disabled; // a segment that is not enabled, or -1
        bool space; // Space, else Enter
        int expected;
    };
    const SegmentCase cases[] {
        { "Space from Expense", 0, -1, true, 1 },
        { "Enter from Income goes round to Expense", 2, -1, false, 0 },
        { "Enter passes over a disabled Transfer", 0, 1, false, 2 },
        { "Space from the last goes round past a disabled first", 2, 0, true, 1 },
        { "Space with none selected", ui::SegmentedControl::kNoSegment, -1, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto shown = showForm(driver, log);
        auto* kind = dynamic_cast<ui::SegmentedControl*>(shown.window->keyboardFocus().chain()[3]);
        ASSERT_TRUE(kind);
        kind->setTitle("Expense", 0);
        kind->setTitle("Transfer", 1);
        kind->insertSegmentWithTitle("Income", 2);
        if (c.disabled >= 0)
            kind->setEnabled(false, c.disabled);
        kind->setSelectedSegmentIndex(c.selected);
        std::vector<std::string> sent;
        kind->addAction(
            [&](ui::Control&) { sent.push_back(kind->titleForSegmentAtIndex(kind->selectedSegmentIndex())); },
            ui::ControlEvents::ValueChanged);
        ASSERT_TRUE(focus().focus(*kind));

        if (c.space)
            EXPECT_TRUE(driver.typeText(" ")) << "nothing took Space";
        else
            driver.pressKey(ui::Key::Return);
        EXPECT_EQ(kind->selectedSegmentIndex(), c.expected);
        EXPECT_EQ(joined(sent), kind->titleForSegmentAtIndex(c.expected)) << "one ValueChanged, as a tap sends";
        EXPECT_EQ(joined(*log), "") << "the key went past the control to the screen";
    }
}

TEST(KeyboardFocus, ListsTakeArrowsTypingGoesToTheSearchAndOneResultIsPickedByEnter)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto fruits = std::make_shared<FruitList>(log);
    auto list = std::make_shared<ScreenController>(
        log, [log, fruits](auto& screen, auto& view) { buildList(screen, view, log, fruits); });
    auto window = showController(driver, list);

    // Up and Down move a visible selection without opening anything; End and Home scroll.
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Up);
    ASSERT_TRUE(fruits->table->indexPathForSelectedRow());
    EXPECT_EQ(fruits->table->indexPathForSelectedRow()->row, 1);
    EXPECT_TRUE(log->empty()) << joined(*log);

    // Typing with no field being edited goes to the search; Enter with the one row left picks it.
    ASSERT_TRUE(driver.typeText("c"));
    ASSERT_TRUE(driver.typeText("h"));
    EXPECT_EQ(fruits->table->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(dynamic_cast<ui::TextField*>(window->firstResponder())) << "the search field has the keyboard";
    driver.pressKey(ui::Key::Return);
    EXPECT_EQ(joined(*log), "search [c] | search [ch] | picked cherry");

    // Escape in the search clears it and leaves the field; the screen's cancel is not taken.
    log->clear();
    driver.pressKey(ui::Key::Escape);
    EXPECT_EQ(window->firstResponder(), nullptr);
    ASSERT_TRUE(driver.tapId("Search"));
    ASSERT_TRUE(driver.typeText("a"));
    ASSERT_TRUE(driver.typeText("n"));
    driver.pressKey(ui::Key::Escape);
    EXPECT_EQ(joined(*log), "search [] | search [a] | search [an] | search []");
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST(KeyboardFocus, PickersStepByLinesAndPages)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto wheel = std::make_shared<Wheel>(log);
    auto pickers = std::make_shared<ScreenController>(
        log, [log, wheel](auto& screen, auto& view) { buildPickers(screen, view, log, wheel); });
    showController(driver, pickers);

    // With nothing focused the first arrow brings the focus, with its ring, to the screen's first
    // picker, and the arrows step it: the date, a day a line and a month a page (31 January and a
    // month on is the last of February).
    driver.pressKey(ui::Key::Down);
    EXPECT_EQ(nameOf(focus().focusedView()), "Date");
    EXPECT_TRUE(focus().isRingShown());
    driver.pressKey(ui::Key::PageDown);
    driver.pressKey(ui::Key::Up);
    driver.pressKey(ui::Key::PageUp);
    EXPECT_EQ(joined(*log), "date 2026-2-1 | date 2026-3-1 | date 2026-2-28 | date 2026-1-28");

    // The focused wheel turns as the mouse wheel turns it: a row a line, five a page (each row on
    // the way told), and never past its ends.
    log->clear();
    driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(nameOf(focus().focusedView()), "Repeat");
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::PageDown);
    driver.pressKey(ui::Key::Up);
    driver.pressKey(ui::Key::PageUp);
    driver.pressKey(ui::Key::PageUp);
    driver.pressKey(ui::Key::Up);
    EXPECT_EQ(joined(*log),
        "wheel 1 | wheel 2 | wheel 3 | wheel 4 | wheel 5 | wheel 6 | wheel 5 | wheel 4 | wheel 3 | wheel 2 | wheel 1 | "
        "wheel 0");

    // An arrow the focused wheel does not take leaves the focus on it: it does not jump to the
    // screen's other picker.
    log->clear();
    driver.pressKey(ui::Key::Left);
    EXPECT_EQ(nameOf(focus().focusedView()), "Repeat");
    EXPECT_EQ(joined(*log), "");
}

TEST(KeyboardFocus, NothingButTheFirstResponderAndLockShortcutsActUnderAnAppLock)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto shown = showForm(driver, log);
    shown.window->keyCommands().add(
        { { ui::Key::Character, U'n', false, true, false }, [log] { log->push_back("new"); } });
    shown.window->keyCommands().add({ { ui::Key::Character, U'q', false, true, false },
        [log] { log->push_back("quit"); }, ui::KeyCommandReach::Locked });

    auto lock = std::make_shared<ui::Window>();
    lock->setWindowLevel(ui::kWindowLevelShield);
    lock->setBackgroundColor(ui::Color::black());
    lock->makeKeyAndVisible();
    driver.pumpUntilIdle();
    driver.pressKey(ui::Key::Escape);
    driver.pressKey(ui::Key::Return);
    driver.pressShortcut(U'n');
    EXPECT_FALSE(driver.typeText("5"));
    EXPECT_FALSE(lock->isHidden()) << "Escape took the lock away";
    EXPECT_EQ(ui::Screen::main().keyWindow(), lock.get());
    driver.pressShortcut(U'q');
    EXPECT_EQ(joined(*log), "quit");

    lock->setHidden(true);
    driver.pumpUntilIdle();
    driver.pressShortcut(U'n');
    EXPECT_EQ(joined(*log), "quit | new");
}

// Enter in a text field that does nothing with it was swallowed: the comment typed into the
// transfer's "Comments" alert could not be saved by Enter, as its Save was not the default. A
// field with no delegate and no end-on-exit action leaves Enter to its popup or screen, and an
// alert that asks for text has the action that takes it as its default; a field that acts on
// Enter itself keeps it.
TEST(KeyboardFocus, EnterInAFieldThatDoesNotTakeItPressesTheDefaultOfItsAlertOrScreen)
{
    struct TakesReturn : ui::TextFieldDelegate {
        explicit TakesReturn(Log log)
            : log(std::move(log))
        {
        }
        bool textFieldShouldReturn(ui::TextField&) override
        {
            log->push_back("delegate");
            return false;
        }
        Log log;
    };
    enum class Field { Plain, WithDelegate, WithExitAction };
    struct ReturnCase {
        const char* name;
        bool inAlert; // an alert over the form, with a field, Save and Cancel
        Field field;
        ui::Key key;
        const char* log; // after "Rent" typed into the field and the key
    };
    const ReturnCase cases[] = {
        { "alert: Enter saves what was typed", true, Field::Plain, ui::Key::Return, "saved Rent" },
        { "alert: Escape cancels", true, Field::Plain, ui::Key::Escape, "cancelled" },
        { "form: Enter presses Done", false, Field::Plain, ui::Key::Return, "Done" },
        { "form: the delegate keeps Enter", false, Field::WithDelegate, ui::Key::Return, "delegate" },
        { "form: the exit action keeps Enter", false, Field::WithExitAction, ui::Key::Return, "on exit" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().reset();
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto shown = showForm(driver, log);
        auto takesReturn = std::make_shared<TakesReturn>(log);
        std::shared_ptr<ui::AlertController> alert;
        ui::TextField* typedInto = nullptr;
        if (c.inAlert) {
            alert = ui::AlertController::alertControllerWithTitle("Comments", "", ui::AlertControllerStyle::Alert);
            alert->addTextFieldWithConfigurationHandler();
            ui::AlertController* shownAlert = alert.get();
            auto save = ui::AlertAction::actionWithTitle("Save", ui::AlertActionStyle::Default,
                [log, shownAlert](auto&) { log->push_back("saved " + shownAlert->textFields().front()->text()); });
            alert->addAction(save);
            alert->addAction(ui::AlertAction::actionWithTitle(
                "Cancel", ui::AlertActionStyle::Cancel, [log](auto&) { log->push_back("cancelled"); }));
            ASSERT_TRUE(alert->preferredAction());
            EXPECT_EQ(alert->preferredAction()->title(), "Save") << "drawn bold";
            alert->show(false);
            driver.pumpUntilIdle();
            typedInto = alert->textFields().front().get();
        } else {
            driver.pressKey(ui::Key::Tab);
            typedInto = dynamic_cast<ui::TextField*>(focus().focusedView());
            ASSERT_TRUE(typedInto);
            if (c.field == Field::WithDelegate)
                typedInto->setDelegate(takesReturn);
            if (c.field == Field::WithExitAction)
                typedInto->addAction(
                    [log](ui::Control&) { log->push_back("on exit"); }, ui::ControlEvents::EditingDidEndOnExit);
        }
        ASSERT_TRUE(typedInto->isFirstResponder());
        ASSERT_TRUE(driver.typeText("Rent"));
        driver.pressKey(c.key);
        driver.pumpUntilIdle();
        EXPECT_EQ(joined(*log), c.log);
        if (alert) {
            EXPECT_FALSE(alert->alertWindow()) << "the alert stayed";
        }
    }
}

// On the tablet, Enter in History's search did not open the only row left: the list it looked in
// was the window's first, the side menu. The search bar's own list is the one searched now.
TEST(KeyboardFocus, EnterInASearchPicksTheOnlyRowOfItsOwnListNotOfTheMenuBeside)
{
    host::Driver driver("iPad");
    auto log = std::make_shared<std::vector<std::string>>();
    auto menu = std::make_shared<FruitList>(log);
    auto fruits = std::make_shared<FruitList>(log);
    auto screen = std::make_shared<ScreenController>(log, [menu, fruits](auto&, auto& view) {
        auto side = std::make_shared<ui::TableView>(ui::Rect(0, 0, 200, 600));
        side->setAccessibilityIdentifier("Menu");
        side->setDataSource(menu);
        side->setDelegate(menu);
        menu->table = side;
        view.addSubview(side);
        auto bar = std::make_shared<ui::SearchBar>(ui::Rect(220, 20, 500, 56));
        bar->searchTextField().setAccessibilityIdentifier("Search");
        bar->setDelegate(fruits);
        view.addSubview(bar);
        auto table = std::make_shared<ui::TableView>(ui::Rect(220, 76, 500, 400));
        table->setDataSource(fruits);
        table->setDelegate(fruits);
        fruits->table = table;
        view.addSubview(table);
    });
    showController(driver, screen);
    ASSERT_TRUE(driver.tapId("Search").isOk());
    ASSERT_TRUE(driver.typeText("ch").isOk());
    log->clear();
    driver.pressKey(ui::Key::Return);
    EXPECT_EQ(joined(*log), "picked cherry");
}

// The ring stayed on a button while keys went elsewhere: the arrows moved a list's selection with
// the ring on the button (so Space pressed the button), and a field that took the keyboard by a
// shortcut was typed in with the ring on the button. The ring now goes where the keys act.
TEST(KeyboardFocus, TheRingFollowsTheKeysToTheListAndToTheFieldBeingEdited)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto fruits = std::make_shared<FruitList>(log);
    std::shared_ptr<ui::SearchBar> search;
    auto screen = std::make_shared<ScreenController>(log, [log, fruits, &search](auto& controller, auto& view) {
        buildList(controller, view, log, fruits);
        view.addSubview(button("Add", { 20, 500, 335, 44 }, log));
        search = std::static_pointer_cast<ui::SearchBar>(view.subviews().front());
    });
    auto window = showController(driver, screen);
    auto& focus = window->keyboardFocus();
    driver.pressKey(ui::Key::Tab, true); // the last stop: Add
    ASSERT_EQ(nameOf(focus.focusedView()), "Add");
    driver.pressKey(ui::Key::Down);
    EXPECT_EQ(nameOf(focus.focusedView()), "Fruits") << "the arrows moved the list, not the ring";
    ASSERT_TRUE(driver.typeText(" ").isOk());
    EXPECT_EQ(joined(*log), "picked apple") << "Space acted where the ring was";

    driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(nameOf(focus.focusedView()), "Add");
    ASSERT_TRUE(search->searchTextField().becomeFirstResponder()); // as a shortcut to the search does
    EXPECT_EQ(nameOf(focus.focusedView()), "Search");
}

// A Tab used to redraw the whole window: the ring was drawn outside the view tree and asked for
// the window. Now it damages where the ring was and where it is, and nothing else.
TEST(KeyboardFocus, ATabDamagesTheOldAndTheNewRingOnly)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto shown = showForm(driver, log);
    auto& focus = shown.window->keyboardFocus();
    auto stops = focus.chain();
    ASSERT_GE(stops.size(), 5u);
    // Tab to the switch, then to the segmented control: two controls that do not change their
    // drawing with the focus, so only the rings are new.
    for (int i = 0; i < 3; ++i)
        driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(nameOf(focus.focusedView()), "Repeat");
    (void)driver.render();
    (void)ui::DamageTracker::collect();
    auto oldRing = focus.ringRect(*focus.focusedView()).insetBy(-4, -4);
    driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(nameOf(focus.focusedView()), "Kind");
    auto newRing = focus.ringRect(*focus.focusedView()).insetBy(-4, -4);
    auto damage = ui::DamageTracker::collect();
    ASSERT_FALSE(damage.isEmpty()) << "the ring's move damaged nothing";
    // Both rings lie on one line: the damage stays within it (merged, it may span the gap).
    auto both = oldRing.unionWith(newRing);
    auto bounds = damage.bounds();
    EXPECT_TRUE(both.contains(bounds)) << "damage " << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x"
                                       << bounds.height() << " beyond the rings";
    EXPECT_TRUE(damage.intersects(oldRing)) << "the old ring stays drawn";
    EXPECT_TRUE(damage.intersects(newRing)) << "the new ring is not drawn";
}

// A list's ring was drawn around its whole frame: over the tab bar that lies across the list's
// foot, and past the edges of a sheet that clips the list. The ring now stays where the list is
// seen, its stroke included.
TEST(KeyboardFocus, AListsRingStaysClearOfTheBarOverItAndInsideTheSheetThatClipsIt)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto fruits = std::make_shared<FruitList>(log);
    auto sheetFruits = std::make_shared<FruitList>(log);
    auto screen = std::make_shared<ScreenController>(log, [fruits, sheetFruits](auto&, auto& view) {
        auto table = std::make_shared<ui::TableView>(ui::Rect(0, 20, 180, 647));
        table->setAccessibilityIdentifier("Fruits");
        table->setDataSource(fruits);
        table->setDelegate(fruits);
        fruits->table = table;
        view.addSubview(table);
        auto sheet = std::make_shared<ui::View>(ui::Rect(190, 100, 175, 300));
        sheet->setClipsToBounds(true);
        auto inSheet = std::make_shared<ui::TableView>(ui::Rect(0, -20, 175, 600));
        inSheet->setAccessibilityIdentifier("Sheet fruits");
        inSheet->setDataSource(sheetFruits);
        inSheet->setDelegate(sheetFruits);
        sheetFruits->table = inSheet;
        sheet->addSubview(inSheet);
        view.addSubview(sheet);
        auto bar = std::make_shared<ui::View>(ui::Rect(0, 618, 375, 49)); // a tab bar over the list's foot
        bar->setBackgroundColor(ui::Color::white());
        view.addSubview(bar);
    });
    auto window = showController(driver, screen);
    auto& focus = window->keyboardFocus();
    constexpr double kStroke = 1; // the ring's stroke reaches past its rectangle, anti-aliased
    for (const char* name : { "Fruits", "Sheet fruits" }) {
        SCOPED_TRACE(name);
        ui::View* list = nullptr;
        for (auto* stop : focus.chain())
            list = nameOf(stop) == name ? stop : list;
        ASSERT_TRUE(list);
        ASSERT_TRUE(focus.focus(*list));
        ASSERT_TRUE(focus.isRingShown());
        auto ring = focus.ringRect(*list);
        ASSERT_GT(ring.height(), 0);
        EXPECT_LE(ring.maxY() + kStroke, 618) << "the ring runs under the bar: ends at " << ring.maxY();
        if (std::string(name) == "Sheet fruits") {
            EXPECT_GE(ring.minY() - kStroke, 100) << "past the sheet's top: " << ring.minY();
            EXPECT_LE(ring.maxY() + kStroke, 400) << "past the sheet's foot: " << ring.maxY();
            EXPECT_GE(ring.minX() - kStroke, 190) << "past the sheet's side: " << ring.minX();
        }
    }
}

// A button at the window's right edge (a search's Cancel) had its ring drawn past the edge, cut
// off by it. Every ring, its stroke included, lies inside the window, and is drawn there.
TEST(KeyboardFocus, ARingAtTheWindowsEdgeStaysInsideTheWindow)
{
    host::Driver driver("iPhone 6");
    ui::KeyboardFocus::setRingColor(kRingColor);
    auto log = std::make_shared<std::vector<std::string>>();
    auto screen = std::make_shared<ScreenController>(log, [](auto&, auto& view) {
        const double width = ui::Screen::main().bounds().width();
        // Flush with the right edge; reaching past it; in the top left corner.
        for (auto [name, frame] : { std::pair { "Right", ui::Rect(width - 70, 300, 70, 36) },
                 { "Past", ui::Rect(width - 40, 400, 70, 36) }, { "Corner", ui::Rect(0, 0, 70, 36) } }) {
            auto button = ui::Button::buttonWithType(ui::ButtonType::System);
            button->setTitle(name);
            button->setFrame(frame);
            view.addSubview(button);
        }
    });
    auto window = showController(driver, screen);
    auto& focus = window->keyboardFocus();
    constexpr double kStroke = 3; // the ring (its line and its outer edge) reaches past its rectangle
    const auto windowRect = window->bounds();
    for (const char* name : { "Right", "Past", "Corner" }) {
        SCOPED_TRACE(name);
        auto button = driver.find(name);
        ASSERT_TRUE(button);
        ASSERT_TRUE(focus.focus(*button));
        ASSERT_TRUE(focus.isRingShown());
        auto ring = focus.ringRect(*button);
        ASSERT_GT(ring.width(), 0);
        EXPECT_TRUE(windowRect.contains(ring.insetBy(-kStroke, -kStroke)))
            << "the ring at " << ring.minX() << "," << ring.minY() << " to " << ring.maxX() << "," << ring.maxY()
            << " in a window " << windowRect.width() << " wide";
        auto picture = driver.render();
        const double right = std::min(ring.maxX(), windowRect.maxX() - 1);
        EXPECT_EQ(picture.colorAt({ right, ring.midY() }).hexString(), kRingColor.hexString())
            << "no ring drawn on the right";
    }
}

// A tall list on the left pulled every stop whose top lay above its middle onto its "line", so
// the order ran left to right across the whole screen: the list, then the stops beside it in the
// order of their x. A tall stop is a line of its own now, and a focus group (a split view's
// column) keeps its stops together, placed by the group's frame.
TEST(KeyboardFocus, ATallListIsALineOfItsOwnAndAFocusGroupKeepsItsStopsTogether)
{
    host::Driver driver("iPad");
    auto log = std::make_shared<std::vector<std::string>>();
    auto menu = std::make_shared<FruitList>(log);
    std::shared_ptr<ui::View> column;
    auto screen = std::make_shared<ScreenController>(log, [menu, log, &column](auto&, auto& view) {
        column = std::make_shared<ui::View>(ui::Rect(0, 0, 200, 1024));
        auto side = std::make_shared<ui::TableView>(ui::Rect(0, 64, 200, 960));
        side->setAccessibilityIdentifier("Menu");
        side->setDataSource(menu);
        side->setDelegate(menu);
        menu->table = side;
        column->addSubview(side);
        view.addSubview(column);
        view.addSubview(button("Top", { 600, 10, 100, 44 }, log));
        view.addSubview(button("Previous", { 220, 66, 44, 44 }, log));
        view.addSubview(button("Period", { 270, 64, 300, 48 }, log));
        view.addSubview(button("Below", { 220, 300, 300, 44 }, log));
    });
    auto window = showController(driver, screen);
    EXPECT_EQ(chainOf(*window), "Top | Menu | Previous | Period | Below") << "a tall list beside the stops";
    column->setFocusGroup(true);
    EXPECT_EQ(chainOf(*window), "Menu | Top | Previous | Period | Below") << "the menu's column a group";
}

} // namespace keyboardfocustest

namespace keyboardfocustest {

// A picker laid over the window as the app's popups are: a list with one row ticked, Done (Enter)
// that hands the ticked row over and closes, Close (Escape) that closes. A tap on a row ticks it.
class PickOverlay : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    PickOverlay(Log log, int ticked)
        : ui::View({ 0, 0, 375, 667 })
        , log_(std::move(log))
        , ticked_(ticked)
    {
        setBackgroundColor(ui::Color::white());
    }
    void build()
    {
        table = std::make_shared<ui::TableView>(ui::Rect(0, 60, 375, 300));
        table->setAccessibilityIdentifier("Choices");
        auto self = std::static_pointer_cast<PickOverlay>(sharedView());
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        addSubview(table);
        addButton("Done", { 20, 400, 160, 44 }, ui::KeyRole::Default,
            [this] { close("done with " + names_[std::size_t(ticked_)]); });
        addButton("Close", { 195, 400, 160, 44 }, ui::KeyRole::Cancel, [this] { close("closed"); });
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return int(names_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& row) override
    {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "choice");
        cell->textLabel().setText(names_[std::size_t(row.row)]);
        return cell;
    }
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView&) override
    {
        return ui::IndexPath::forRow(ticked_, 0);
    }
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& row) override
    {
        // As the app's pickers do: the tick moves and the rows are drawn again, with no selection.
        ticked_ = row.row;
        log_->push_back("ticked " + names_[std::size_t(row.row)]);
        tableView.reloadData();
    }

    std::shared_ptr<ui::TableView> table;

private:
    void addButton(const std::string& title, ui::Rect frame, ui::KeyRole role, std::function<void()> action)
    {
        auto made = ui::Button::buttonWithType(ui::ButtonType::System);
        made->setTitle(title);
        made->setFrame(frame);
        made->setAccessibilityIdentifier(title);
        made->setKeyRole(role);
        made->addAction([action](ui::Control&) { action(); }, ui::ControlEvents::TouchUpInside);
        addSubview(made);
    }
    void close(const std::string& what)
    {
        auto keep = sharedView();
        log_->push_back(what);
        removeFromSuperview();
    }

    Log log_;
    int ticked_;
    std::vector<std::string> names_ { "Home", "Cash", "Card", "Bank" };
};

// A list whose row opens the picker, as a form's row does; the form clears its selection once the
// row is open.
class OpeningList : public FruitList {
public:
    OpeningList(Log log, std::function<void()> open)
        : FruitList(std::move(log))
        , open_(std::move(open))
    {
    }
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& row) override
    {
        tableView.deselectRowAtIndexPath(row, true);
        open_();
    }

private:
    std::function<void()> open_;
};

struct Opened {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ScreenController> screen;
    std::shared_ptr<OpeningList> fruits;
    std::weak_ptr<PickOverlay> overlay;
};

// A screen with a list whose second row, opened by the keys, shows the picker with Card ticked.
Opened openPickerFromList(host::Driver& driver, Log log)
{
    auto opened = std::make_shared<Opened>();
    std::weak_ptr<Opened> weak = opened;
    auto open = [log, weak, &driver] {
        auto shown = weak.lock();
        auto overlay = std::make_shared<PickOverlay>(log, 2);
        overlay->build();
        shown->overlay = overlay;
        shown->window->presentOverlay(overlay);
        driver.pumpUntilIdle();
    };
    opened->fruits = std::make_shared<OpeningList>(log, open);
    auto fruits = opened->fruits;
    opened->screen = std::make_shared<ScreenController>(
        log, [log, fruits](auto& screen, auto& view) { buildList(screen, view, log, fruits); });
    opened->window = showController(driver, opened->screen);
    driver.pressKey(ui::Key::Tab);
    driver.pressKey(ui::Key::Tab);
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Down);
    EXPECT_EQ(nameOf(focus().focusedView()), "Fruits");
    driver.pressKey(ui::Key::Return);
    return *opened;
}

std::string keyRowOf(const ui::TableView& table)
{
    auto row = table.indexPathForKeyRow();
    return row ? std::to_string(row->row) : "none";
}

// A picker used to open with nothing selected and no ring (the first Down chose row 0, whatever
// was ticked); Enter in its list only ticked the row and a second Enter closed it; and once it had
// gone, the focus had left the list behind, whose next Down started again from row 0.
TEST(KeyboardFocus, AnOverlayOpensOnItsChosenRowAndGivesTheFocusBackWhereItWas)
{
    struct Step {
        const char* name;
        std::vector<ui::Key> keys; // pressed once the picker shows on Card
        const char* log; // what the picker said
    };
    const std::vector<Step> steps {
        { "Enter", { ui::Key::Return }, "ticked Card | done with Card" },
        { "Down and Enter", { ui::Key::Down, ui::Key::Return }, "ticked Bank | done with Bank" },
        { "Up and Enter", { ui::Key::Up, ui::Key::Return }, "ticked Cash | done with Cash" },
        { "Down and Escape", { ui::Key::Down, ui::Key::Escape }, "closed" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        host::Driver driver;
        auto log = std::make_shared<std::vector<std::string>>();
        auto opened = openPickerFromList(driver, log);
        auto overlay = opened.overlay.lock();
        ASSERT_TRUE(overlay);

        // It opens on the ticked row, selected and ringed.
        auto& focus = opened.window->keyboardFocus();
        EXPECT_EQ(nameOf(focus.focusedView()), "Choices");
        EXPECT_TRUE(focus.isRingShown());
        EXPECT_EQ(keyRowOf(*overlay->table), "2");
        ASSERT_TRUE(overlay->table->indexPathForSelectedRow());
        EXPECT_EQ(overlay->table->indexPathForSelectedRow()->row, 2);
        auto card = overlay->table->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0));
        ASSERT_TRUE(card);
        auto ring = focus.ringRect(*overlay->table);
        EXPECT_TRUE(card->convertRect(card->bounds(), nullptr).contains({ ring.midX(), ring.midY() }))
            << "the ring is not around Card";
        overlay.reset();

        // One press chooses and closes, or closes alone.
        log->clear();
        for (auto key : step.keys)
            driver.pressKey(key);
        driver.pumpUntilIdle();
        EXPECT_EQ(joined(*log), step.log);
        EXPECT_TRUE(opened.overlay.expired()) << "the picker is still there";

        // The focus is back on the list behind, ringed, on the row it was on.
        EXPECT_EQ(nameOf(focus.focusedView()), "Fruits");
        EXPECT_TRUE(focus.isRingShown());
        EXPECT_EQ(keyRowOf(*opened.fruits->table), "1");
        driver.pressKey(ui::Key::Down);
        EXPECT_EQ(keyRowOf(*opened.fruits->table), "2") << "Down did not go on from the row that opened the picker";
    }
}

// What had the focus gets it back however the overlay goes, a text field with the keyboard too.
TEST(KeyboardFocus, AFieldThatHadTheKeysTakesThemBackWhenAnOverlayGoes)
{
    host::Driver driver;
    auto log = std::make_shared<std::vector<std::string>>();
    auto form
        = std::make_shared<ScreenController>(log, [log](auto& screen, auto& view) { buildForm(screen, view, log); });
    auto window = showController(driver, form);
    driver.pressKey(ui::Key::Tab);
    driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(nameOf(window->keyboardFocus().focusedView()), "Amount");

    auto overlay = std::make_shared<PickOverlay>(log, 0);
    overlay->build();
    window->presentOverlay(overlay);
    driver.pumpUntilIdle();
    EXPECT_EQ(nameOf(window->keyboardFocus().focusedView()), "Choices");
    (void)driver.typeText("5"); // nothing in the picker types

    // Gone by a click on its Close.
    ASSERT_TRUE(driver.tapId("Close"));
    driver.pumpUntilIdle();
    overlay.reset();
    EXPECT_EQ(nameOf(window->keyboardFocus().focusedView()), "Amount");
    ASSERT_TRUE(window->firstResponderView()) << "the field that had the keys did not get them back";
    EXPECT_EQ(nameOf(window->firstResponderView()), "Amount");
    ASSERT_TRUE(driver.typeText("7").isOk());
    auto* amount = dynamic_cast<ui::TextField*>(window->firstResponderView());
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->text(), "7") << "typing reached the field while the picker showed, or not after";
}

} // namespace keyboardfocustest
