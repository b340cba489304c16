#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextView.h"

#include "PopupTestSupport.h"
#include "entry/screens/popups/CommentsView.h"
#include "entry/screens/popups/NotificationView.h"
#include "entry/screens/popups/VXDateSelectionView.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/TypedTextLimit.h"
#include "store/PurseAppModel.h"
#include "store/VXDateTimeUtils.h"

namespace {

using entrytest::joined;
using entrytest::PopupHost;

const ui::Rect kCellRect { { 20, 200 }, { 335, 50 } };

struct Recorder : VXDateSelectionViewDelegate, NotificationViewDelegate, CommentsViewDelegate {
    void didDateSelected(base::Date date, bool isForever) override
    {
        heard.push_back(VXDateTimeUtils().stringFromDateWithTime(date) + (isForever ? " forever" : ""));
    }
    void didSelectNotification(const std::string& notification) override { heard.push_back("[" + notification + "]"); }
    void didCommentsEntered(const std::string& comments) override { heard.push_back("<" + comments + ">"); }
    void didCommentsCancelled() override { heard.push_back("cancelled"); }
    std::vector<std::string> heard;
};

class EntryPopupsTest : public ::testing::Test {
protected:
    void tap(const char* id)
    {
        auto status = host.driver.tapId(id);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    // 14 March 2026, 09:30 in the test's zone.
    base::Date march14() const { return VXDateTimeUtils().dateWithYear(2026, 3, 14, 9, 30, 0); }

    std::shared_ptr<VXDateSelectionView> openDate(bool showForever)
    {
        auto popup = VXDateSelectionView::create(host.bounds(), kCellRect, showForever);
        popup->setDelegate_(recorder);
        popup->setDate(march14());
        host.show(popup);
        return popup;
    }

    PopupHost host;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(EntryPopupsTest, DatePopupReportsTheDateAndTheForeverChoice)
{
    // Done at once: the date given, not forever.
    auto popup = openDate(false);
    EXPECT_FALSE(popup->showsForever());
    EXPECT_TRUE(popup->isSaveEnabled());
    EXPECT_EQ(popup->dateText(), "14-Mar-2026");
    EXPECT_EQ(popup->timeText(), "9:30 AM");
    tap("PopupDone");
    EXPECT_FALSE(PopupHost::isShown(popup));

    // Forever, then Done.
    popup = openDate(true);
    EXPECT_TRUE(popup->showsForever());
    tap("VXDateSelectionView.forever");
    tap("PopupDone");

    // Forever, then a tap on a tile or a picker change clears it.
    popup = openDate(true);
    tap("VXDateSelectionView.forever");
    tap("VXDateSelectionView.time");
    EXPECT_TRUE(popup->isTimeActive());
    EXPECT_EQ(popup->datePicker_().datePickerMode(), ui::DatePickerMode::Time);
    EXPECT_FALSE(popup->isForEver());
    tap("VXDateSelectionView.forever");
    // A new time keeps the day.
    popup->datePicker_().setDate(VXDateTimeUtils().dateWithYear(2026, 3, 14, 18, 5, 0));
    popup->datePicker_().sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    EXPECT_EQ(popup->dateText(), "14-Mar-2026");
    EXPECT_EQ(popup->timeText(), "6:05 PM");
    ASSERT_TRUE(host.driver.findId("PopupDone"));
    host.driver.pressKey(ui::Key::Return); // Enter is Done

    // Cancel after changes: nothing.
    popup = openDate(true);
    tap("VXDateSelectionView.forever");
    tap("PopupTitleClose");
    EXPECT_FALSE(PopupHost::isShown(popup));
    popup = openDate(false);
    host.driver.pressKey(ui::Key::Escape);
    EXPECT_FALSE(PopupHost::isShown(popup));

    EXPECT_EQ(joined(recorder->heard), "14-Mar-2026 09:30;14-Mar-2026 09:30 forever;14-Mar-2026 18:05");
}

// The date popup's Date and Time tiles were no Tab stops: only a click switched the picker to the
// time, so a time could not be set by keys. Now each tile is a stop with its name, Space or Enter
// on it switches the picker, and the time stepped by the keys is the one Done reports.
TEST_F(EntryPopupsTest, TheDateAndTimeTilesAreTabStopsSoATimeIsSetByKeys)
{
    auto popup = openDate(false);
    auto& focus = host.window->keyboardFocus();
    // Tab until `id` has the focus, at most once round the popup.
    auto tabTo = [&](const std::string& id) {
        for (std::size_t step = 0; step <= focus.chain().size(); ++step) {
            if (auto* focused = focus.focusedView(); focused && focused->accessibilityIdentifier() == id)
                return true;
            host.driver.pressKey(ui::Key::Tab);
        }
        return false;
    };
    std::vector<std::string> names;
    for (auto* stop : focus.chain())
        names.push_back(stop->accessibilityLabel());
    EXPECT_EQ(joined(names), "Close;Date;Time;March, 14, 2026;Done")
        << "the popup's stops and their names (the close button by its word, not its sign)";

    ASSERT_TRUE(tabTo("VXDateSelectionView.time")) << "the Time tile is no Tab stop";
    host.driver.pressKey(ui::Key::Return);
    EXPECT_TRUE(popup->isTimeActive()) << "Enter on the Time tile";
    EXPECT_EQ(popup->datePicker_().datePickerMode(), ui::DatePickerMode::Time);
    ASSERT_TRUE(PopupHost::isShown(popup)) << "Enter on the tile closed the popup";

    ASSERT_TRUE(tabTo("VXDateSelectionView.picker"));
    host.driver.pressKey(ui::Key::PageDown); // an hour on
    for (int minute = 0; minute < 5; ++minute)
        host.driver.pressKey(ui::Key::Down);
    EXPECT_EQ(popup->timeText(), "10:35 AM");
    EXPECT_EQ(popup->dateText(), "14-Mar-2026");

    // Back to the Date tile by Shift+Tab, switched by Space: the time stays.
    host.driver.pressKey(ui::Key::Tab, true);
    host.driver.pressKey(ui::Key::Tab, true);
    ASSERT_EQ(focus.focusedView() ? focus.focusedView()->accessibilityIdentifier() : "", "VXDateSelectionView.date");
    ASSERT_TRUE(host.driver.typeText(" ").isOk());
    EXPECT_FALSE(popup->isTimeActive()) << "Space on the Date tile";
    EXPECT_EQ(popup->datePicker_().datePickerMode(), ui::DatePickerMode::Date);

    ASSERT_TRUE(tabTo("PopupDone"));
    host.driver.pressKey(ui::Key::Return);
    EXPECT_FALSE(PopupHost::isShown(popup));
    EXPECT_EQ(joined(recorder->heard), "14-Mar-2026 10:35");
}

// The Select Date popup stepped its day by Up and Down with no ring anywhere: the arrows moved its
// picker while nothing had the focus, so what they acted on did not show. The first arrow brings
// the focus, with its ring, to the picker, and the arrows step it there; Enter is still Done.
TEST_F(EntryPopupsTest, ArrowsInTheDatePopupStepThePickerThatShowsTheRing)
{
    auto popup = openDate(false);
    auto& focus = host.window->keyboardFocus();
    // It opens with the ring on Done, the button Enter presses.
    ASSERT_EQ(focus.focusedView() ? focus.focusedView()->accessibilityLabel() : "nothing", "Done");
    const struct {
        ui::Key key;
        const char* date; // after the key
    } steps[] = {
        { ui::Key::Down, "15-Mar-2026" },
        { ui::Key::Up, "14-Mar-2026" },
        { ui::Key::PageDown, "14-Apr-2026" },
    };
    for (const auto& step : steps) {
        host.driver.pressKey(step.key);
        EXPECT_EQ(popup->dateText(), step.date);
        auto* focused = focus.focusedView();
        EXPECT_EQ(focused ? focused->accessibilityIdentifier() : "nothing", "VXDateSelectionView.picker")
            << "after " << step.date;
        EXPECT_TRUE(focus.isRingShown()) << "no ring after " << step.date;
    }
    host.driver.pressKey(ui::Key::Return);
    EXPECT_FALSE(PopupHost::isShown(popup));
    EXPECT_EQ(joined(recorder->heard), "14-Apr-2026 09:30");
}

// The mouse wheel turned no wheel of the date popup: its picker has several wheels, and which one
// lay under the pointer was not known, so the wheel's notches went nowhere. The wheel under the
// pointer turns one row a notch, and the popup shows the new date.
TEST_F(EntryPopupsTest, TheMouseWheelTurnsTheDateWheelUnderThePointer)
{
    auto popup = openDate(false);
    auto& picker = popup->datePicker_().pickerView();
    ASSERT_GT(picker.numberOfComponents(), 1);
    for (int component = 0; component < picker.numberOfComponents(); ++component) {
        std::vector<int> before;
        for (int each = 0; each < picker.numberOfComponents(); ++each)
            before.push_back(picker.selectedRowInComponent(each));
        const auto shown = popup->dateText();
        auto point = picker.convertPoint(picker.componentRect(component).center(), nullptr);
        host.driver.scrollAt(point, 0, 40);
        host.driver.pumpUntilIdle();
        for (int each = 0; each < picker.numberOfComponents(); ++each)
            EXPECT_EQ(picker.selectedRowInComponent(each), before[each] + (each == component ? 1 : 0))
                << "wheel " << each << " after a notch over wheel " << component;
        EXPECT_NE(popup->dateText(), shown) << "wheel " << component;
        // And back up, a notch the other way.
        host.driver.scrollAt(point, 0, -40);
        host.driver.pumpUntilIdle();
        EXPECT_EQ(picker.selectedRowInComponent(component), before[component]) << component;
    }
}

TEST_F(EntryPopupsTest, DatePickerFollowsTheTheme)
{
    // A theme applied as the app applies it (see ThemeSelectionView).
    auto applyTheme = [](const char* name) {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
    };
    applyTheme("Tallibo Dark");
    auto dark = openDate(false);
    EXPECT_EQ(dark->datePicker_().overrideUserInterfaceStyle(), ui::UserInterfaceStyle::Dark);
    dark->removeFromSuperview();
    applyTheme("Tallibo Light");
    auto light = openDate(false);
    EXPECT_EQ(light->datePicker_().overrideUserInterfaceStyle(), ui::UserInterfaceStyle::Light);
}

struct ReminderCase {
    const char* given;
    int row; // the row the picker rests on
    const char* shown; // the big label
    bool note; // whether the calendar note shows
    int pick; // a row the user picks, or -1
    const char* reported;
};

TEST_F(EntryPopupsTest, ReminderPopupReportsTheChosenText)
{
    const ReminderCase cases[] = {
        { "None", 2, "10 minutes before", true, -1, "[10 minutes before]" }, // "None" opens on 10 minutes
        { "None", 2, "10 minutes before", true, 0, "[None]" }, // "None" only when picked
        { "1 day before", 8, "1 day before", true, -1, "[1 day before]" },
        { "  3 days before", 0, "3 days before", true, -1, "[  3 days before]" }, // kept whole until a pick
        { "  3 days before", 0, "3 days before", true, 5, "[1 hour before]" },
    };
    for (const auto& c : cases) {
        recorder->heard.clear();
        auto popup = NotificationView::create(host.bounds(), kCellRect, c.given);
        popup->setDelegate_(recorder);
        host.show(popup);
        EXPECT_EQ(popup->pickerView().selectedRowInComponent(0), c.row) << c.given;
        EXPECT_EQ(popup->timeText(), c.shown) << c.given;
        EXPECT_EQ(!popup->warningText().empty(), c.note) << c.given;
        EXPECT_TRUE(popup->isSaveEnabled());
        if (c.pick >= 0) {
            popup->pickerView().selectRow(c.pick, 0);
            popup->pickerViewDidSelectRow(popup->pickerView(), c.pick, 0);
            EXPECT_EQ(popup->warningText().empty(), c.pick == 0) << c.given << ": the note goes with None";
        }
        tap("PopupDone");
        EXPECT_EQ(joined(recorder->heard), c.reported) << c.given << " / " << c.pick;
        EXPECT_FALSE(PopupHost::isShown(popup));
    }
    // Close reports nothing; the bottom bar stays as it was while the panel closes.
    recorder->heard.clear();
    auto popup = NotificationView::create(host.bounds(), kCellRect, "1 hour before");
    popup->setDelegate_(recorder);
    host.show(popup);
    tap("PopupTitleClose");
    EXPECT_EQ(joined(recorder->heard), "");
    EXPECT_FALSE(PopupHost::isShown(popup));
}

TEST_F(EntryPopupsTest, CommentsPopupReportsChangedNotesAsTyped)
{
    struct Case {
        const char* given; // nullptr: the opener gave no note
        const char* typed;
        const char* close; // the control that ends the popup
        const char* heard;
    };
    const Case cases[] = {
        { "Lunch", "", "PopupDone", "" }, // unchanged: nobody is told
        { "Lunch", " with Ann", "PopupDone", "<Lunch with Ann>" },
        { nullptr, "", "PopupDone", "<>" }, // no note given: even an empty one is reported
        { "", "  two\nlines ", "PopupDone", "<  two\nlines >" }, // exactly as typed
        { "Lunch", "", "PopupTitleClose", "cancelled" }, // nothing typed: the close asks nothing
    };
    for (const auto& c : cases) {
        recorder->heard.clear();
        auto popup = CommentsView::create(host.bounds(), kCellRect);
        popup->setDelegate_(recorder);
        if (c.given)
            popup->setComments(c.given);
        host.show(popup);
        EXPECT_TRUE(popup->textView_().isFirstResponder()) << "the keyboard comes up with the popup";
        EXPECT_TRUE(popup->isSaveEnabled());
        if (*c.typed) {
            ASSERT_TRUE(host.driver.typeText(c.typed).isOk());
        }
        tap(c.close);
        EXPECT_EQ(joined(recorder->heard), c.heard) << (c.given ? c.given : "(none)") << " + " << c.typed;
        EXPECT_FALSE(PopupHost::isShown(popup));
    }
}

// Used to go wrong: a typed note was thrown away by the popup's close without a word, while the
// form's Escape asks first. The close and Escape ask too, the same question for either: Keep
// Editing leaves the popup and the note as they were, Discard closes and gives nothing.
TEST_F(EntryPopupsTest, ClosingCommentsWithATypedNoteAsksFirst)
{
    struct Case {
        const char* name;
        bool keyboardPutAway; // the keyboard bar's Done first: the popup stays, the keyboard goes
        std::function<void()> close;
    };
    const Case cases[] = {
        { "the title bar's close", false, [&] { tap("PopupTitleClose"); } },
        { "the close after the keyboard went", true, [&] { tap("PopupTitleClose"); } },
        { "Escape", false, [&] { host.driver.pressKey(ui::Key::Escape); } },
    };
    const std::string question = base::L("Discard what you typed?");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->heard.clear();
        auto popup = CommentsView::create(host.bounds(), kCellRect);
        popup->setDelegate_(recorder);
        popup->setComments("Lunch");
        host.show(popup);
        ASSERT_TRUE(host.driver.typeText(" with Ann").isOk());
        if (c.keyboardPutAway)
            popup->doneToolbarTapped();

        c.close();
        host.driver.advance(1);
        ASSERT_TRUE(host.driver.find(question)) << "nothing was asked";
        ASSERT_TRUE(host.driver.tap(base::L("Keep Editing")).isOk());
        host.driver.advance(1);
        EXPECT_FALSE(host.driver.find(question));
        EXPECT_TRUE(PopupHost::isShown(popup));
        EXPECT_EQ(popup->textView_().text(), "Lunch with Ann");
        EXPECT_EQ(joined(recorder->heard), "");

        c.close();
        host.driver.advance(1);
        ASSERT_TRUE(host.driver.tap(base::L("Discard")).isOk());
        host.driver.advance(1);
        EXPECT_FALSE(PopupHost::isShown(popup));
        EXPECT_EQ(joined(recorder->heard), "cancelled");
    }
}

// Used to go wrong: a note of 204,800 bytes pasted here was saved, and every backup made after it
// was one the restore refuses. The note stops at the store's bound of a text, the user is told,
// and what is handed on is the note as it stopped. A second paste into the note at its bound took
// nothing and said nothing: it is told as well.
TEST_F(EntryPopupsTest, CommentsStopAtTheStoresBoundAndSaySo)
{
    TypedTextLimit::install();
    struct Uninstall {
        ~Uninstall() { ui::TextEditor::setLimit({}); }
    } uninstall;
    auto popup = CommentsView::create(host.bounds(), kCellRect);
    popup->setDelegate_(recorder);
    host.show(popup);
    ASSERT_TRUE(popup->textView_().isFirstResponder());
    std::string note;
    while (note.size() < 204800)
        note += "note ";
    ui::Pasteboard::general().setString(note);
    host.driver.pressShortcut('v');
    host.driver.pumpUntilIdle();
    EXPECT_EQ(popup->textView_().text().size(), PurseAppModel::kMaxTextBytes);
    EXPECT_TRUE(host.driver.find("Text Too Long"));
    EXPECT_TRUE(host.driver.find(TypedTextLimit::message()));
    EXPECT_NE(TypedTextLimit::message().find("65536"), std::string::npos);
    ASSERT_TRUE(host.driver.tap("Ok").isOk());
    ASSERT_FALSE(host.driver.find("Text Too Long"));
    host.driver.pressShortcut('v');
    host.driver.pumpUntilIdle();
    EXPECT_EQ(popup->textView_().text().size(), PurseAppModel::kMaxTextBytes);
    EXPECT_TRUE(host.driver.find("Text Too Long")) << "the second paste took nothing without a word";
    ASSERT_TRUE(host.driver.tap("Ok").isOk());
    tap("PopupDone");
    ASSERT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(recorder->heard.front().size(), PurseAppModel::kMaxTextBytes + 2) << "<note>";
}

TEST_F(EntryPopupsTest, CommentsPanelStaysClearOfTheKeyboard)
{
    auto popup = CommentsView::create(host.bounds(), kCellRect);
    popup->setDelegate_(recorder);
    host.show(popup);
    // The keyboard here is only the toolbar (44 points), so the panel keeps the minimum clearance.
    EXPECT_EQ(popup->bottomConstraintToPopupView(), CommentsView::kMinimumKeyboardClearance);
    ASSERT_TRUE(host.driver.tap("Done").isOk()); // the toolbar's Done
    host.driver.pumpUntilIdle();
    EXPECT_FALSE(popup->textView_().isFirstResponder());
    EXPECT_TRUE(PopupHost::isShown(popup)) << "the toolbar's Done keeps the popup open";
    EXPECT_EQ(popup->bottomConstraintToPopupView(), CommentsView::kKeyboardDownClearance);
    host.driver.pressKey(ui::Key::Escape);
    EXPECT_EQ(joined(recorder->heard), "cancelled");
}

TEST_F(EntryPopupsTest, SnapshotsInLightAndDarkThemesAndOnATablet)
{
    struct Shot {
        const char* theme;
        const char* device;
        const char* suffix;
    };
    const Shot shots[] = {
        { "Tallibo Light", "", "light" },
        { "Tallibo Dark", "", "dark" },
        { "Tallibo Light", "iPad", "tablet" },
    };
    host.window->setHidden(true);
    for (const auto& shot : shots) {
        AppThemeConfig::instance().setTheme(shot.theme);
        for (const char* kind : { "date", "reminder", "comments" }) {
            PopupHost screen(shot.device);
            std::shared_ptr<PopupFrameView> popup;
            std::string name = kind;
            if (name == "date") {
                auto date = VXDateSelectionView::create(screen.bounds(), kCellRect, true);
                date->setDate(march14());
                popup = date;
            } else if (name == "reminder") {
                popup = NotificationView::create(screen.bounds(), kCellRect, "1 day before");
            } else {
                auto comments = CommentsView::create(screen.bounds(), kCellRect);
                comments->setComments("Dinner with the team");
                popup = comments;
            }
            screen.show(popup);
            std::string file = name + "_popup_" + shot.suffix + ".png";
            ASSERT_TRUE(screen.driver.snapshot(file).isOk()) << file;
            if (name == "date") {
                // Down brings the ring to the picker it steps.
                screen.driver.pressKey(ui::Key::Down);
                ASSERT_TRUE(screen.window->keyboardFocus().isRingShown()) << shot.suffix;
                file = "date_popup_ring_" + std::string(shot.suffix) + ".png";
                ASSERT_TRUE(screen.driver.snapshot(file).isOk()) << file;
            }
            ui::Keyboard::reset();
        }
    }
}

} // namespace
