#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"
#include "interface/keypads/VXiPadDecimalPadView.h"
#include "interface/keypads/VxDecimalPadView.h"
#include "interface/pickers/AmountViewCtrl.h"
#include "interface/pickers/CommentViewCtrl.h"
#include "interface/pickers/NotificationViewCtrl.h"
#include "interface/pickers/SelectDateViewCtrl.h"
#include "store/VXDateTimeUtils.h"

namespace {

struct ScreenRecorder : CommentViewDelegate, NotificationViewDelegate, AmountViewCtrlDelegate, SelectDateViewDelegate {
    void commentDidEntered(const std::string& comment) override { heard.push_back("<" + comment + ">"); }
    void didSelectNotification(const std::string& notification) override { heard.push_back("[" + notification + "]"); }
    void amountDidEntered(const std::string& amount) override { heard.push_back(amount); }
    void dateDidSelected(base::Date date) override { heard.push_back(VXDateTimeUtils().stringFromDateWithTime(date)); }
    std::vector<std::string> heard;
};

// A navigation stack in a window, with a plain screen at its root onto which a test pushes.
class PushedScreensTest : public ::testing::Test {
protected:
    void start(std::string_view device = {})
    {
        driver = std::make_unique<host::Driver>(device);
        // Start-up keeps the width the screens lay out in.
        AppCentral::instance().setAppScreenWidth(static_cast<float>(ui::Screen::main().bounds().size.width));
        navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
        driver->pumpUntilIdle();
    }

    void push(const std::shared_ptr<ui::ViewController>& screen)
    {
        navigation->pushViewController(screen, false);
        driver->pumpUntilIdle();
    }

    void tapBack()
    {
        auto status = driver->tap("Back");
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    // Pushes another screen over the top one and comes back, so that the top one appears again.
    void leaveAndComeBack()
    {
        push(std::make_shared<ui::ViewController>());
        navigation->popViewControllerAnimated(false);
        driver->pumpUntilIdle();
    }

    std::unique_ptr<host::Driver> driver;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ScreenRecorder> recorder = std::make_shared<ScreenRecorder>();
};

int countTagged(ui::View& root, int tag)
{
    int count = root.tag() == tag ? 1 : 0;
    for (const auto& child : root.subviews())
        count += countTagged(*child, tag);
    return count;
}

// The comment screen used to add a new text view each time it appeared, which covered what the
// user had typed with the note it was first given.
TEST_F(PushedScreensTest, CommentScreenKeepsTypedTextWhenItAppearsAgain)
{
    start();
    auto screen = std::make_shared<CommentViewCtrl>();
    screen->setComment_("Lunch");
    screen->setDelegate_(recorder);
    push(screen);
    ASSERT_TRUE(screen->textView()->isFirstResponder());
    ASSERT_TRUE(driver->typeText("  with Ann\n  and Bo  ").isOk());
    leaveAndComeBack();
    leaveAndComeBack();
    EXPECT_EQ(countTagged(*screen->view(), CommentViewCtrl::kTextViewTag), 1);
    EXPECT_EQ(screen->textView()->text(), "Lunch  with Ann\n  and Bo  ");
    tapBack();
    tapBack(); // the Back button always reports
    EXPECT_EQ(
        recorder->heard, (std::vector<std::string> { "<Lunch  with Ann   and Bo>", "<Lunch  with Ann   and Bo>" }));
}

TEST_F(PushedScreensTest, ReminderScreenOffersAnOutsideTextAndMovesTheLabelForNone)
{
    start();
    auto screen = std::make_shared<NotificationViewCtrl>();
    screen->setSelectedNotification_("  3 days before");
    screen->setDelegate_(recorder);
    push(screen);
    leaveAndComeBack();
    EXPECT_EQ(countTagged(*screen->view(), NotificationViewCtrl::kPickerTag), 1);
    ASSERT_EQ(screen->rows().size(), 12u);
    EXPECT_EQ(screen->rows().front(), "  3 days before");
    EXPECT_EQ(screen->picker()->selectedRowInComponent(0), 0);
    EXPECT_EQ(screen->bigLabel()->text(), "3 days before");
    int y = screen->recNoneYPt();
    EXPECT_EQ(screen->bigLabel()->frame().origin.y, y);

    screen->pickerViewDidSelectRow(*screen->picker(), 1, 0); // "None"
    EXPECT_EQ(screen->noteLabel()->text(), "");
    EXPECT_EQ(screen->bigLabel()->frame().origin.y, y + NotificationViewCtrl::kNoneLabelDrop);
    screen->pickerViewDidSelectRow(*screen->picker(), 6, 0); // "1 hour before"
    EXPECT_NE(screen->noteLabel()->text(), "");
    EXPECT_EQ(screen->bigLabel()->frame().origin.y, y);
    tapBack();
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "[1 hour before]" }));
}

TEST_F(PushedScreensTest, AmountScreenTypesByTapsAndKeys)
{
    struct Case {
        const char* seed;
        std::vector<std::string> taps; // tags of the phone pad's keys
        const char* typed;
        const char* shown;
        const char* handed;
    };
    const Case cases[] = {
        { "0", { "4", "2" }, "", "$42.00", "42" },
        { "12.50", { "-1", "0", "7" }, "", "$12.50", "12.50" }, // a third fraction digit is refused
        { "12.50", { "-1" }, "", "$12.50", "12.5" },
        // The amount the screen opens on used to take the keys after it: 60, then 6 5, was 6,065.
        // The first digit or point starts a new amount; Backspace edits the old one.
        { "60", {}, "65", "$65.00", "65" },
        { "60", { "6", "5" }, "", "$65.00", "65" },
        { "60", {}, ".5", "$0.50", "0.5" },
        { "60", { "-1" }, "5", "$65.00", "65" },
        { "60", {}, "", "$60.00", "60" }, // untouched, handed back as it was
        { "0", {}, "12.", "$12.00", "12." }, // handed over as typed
        { "0", {}, "7.25", "$7.25", "7.25" },
    };
    for (const auto& c : cases) {
        start();
        recorder->heard.clear();
        auto screen = std::make_shared<AmountViewCtrl>(c.seed);
        base::NumberFormatter dollars(base::NumberStyle::Currency, base::Locale("en_US"));
        dollars.setCurrencyCode("USD");
        screen->setNumFormatter_(dollars);
        screen->setDelegate(recorder);
        push(screen);
        for (const auto& tag : c.taps)
            ASSERT_TRUE(driver->tapId("VxDecimalPadView." + tag).isOk()) << c.seed;
        if (*c.typed) {
            ASSERT_TRUE(driver->typeText(c.typed).isOk()) << c.typed;
        }
        EXPECT_EQ(screen->amountBtn_()->text(), c.shown) << c.seed;
        tapBack();
        EXPECT_EQ(recorder->heard, (std::vector<std::string> { c.handed })) << c.seed;
        window->setHidden(true);
    }
}

// Keys are a third of the width and a point apart, so the third of a row ends 3 points past the
// pad's right edge; the point and backspace keys show pictures, not titles.
TEST(PhonePad, KeysSitOnTheirGrid)
{
    const double width = 375;
    auto owner = std::make_shared<VxDecimalPadView>(ui::Rect { { 0, 0 }, { width, 221 } });
    auto& pad = *owner;
    ASSERT_EQ(pad.keys().size(), 12u);
    std::string tags;
    for (const auto& key : pad.keys())
        tags += std::to_string(key->tag()) + " ";
    EXPECT_EQ(tags, "1 2 3 4 5 6 7 8 9 10 0 -1 ");
    for (int i : { 9, 10, 11 }) {
        auto frame = pad.keys()[static_cast<std::size_t>(i)]->frame();
        EXPECT_EQ(frame.origin.y, 166);
        EXPECT_EQ(frame.origin.y + frame.size.height, 220);
    }
    auto third = pad.keys()[2]->frame();
    EXPECT_NEAR(third.origin.x + third.size.width, width + 3, 1e-9);
    EXPECT_EQ(pad.subviews().front()->frame().size.height, VxDecimalPadView::kStripHeight);
    for (int i : { 9, 11 }) {
        auto& key = *pad.keys()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(key.imageForState(ui::ControlState::Normal)) << key.tag();
        EXPECT_EQ(key.currentTitle(), "") << key.tag();
    }
    EXPECT_TRUE(pad.keys()[9]->imageForState(ui::ControlState::Highlighted));
    host::Driver driver;
    auto screen = std::make_shared<ui::View>();
    screen->addSubview(owner);
    driver.showInWindow(screen);
    ASSERT_TRUE(driver.snapshot(pad, "phone_pad.png").isOk());
}

// Enter on the amount page is its Done, on the phone's page (which shows none) as on the tablet's:
// the amount typed is handed over, once (the delegate then takes the page away).
TEST_F(PushedScreensTest, EnterOnTheAmountScreenHandsTheAmountOver)
{
    for (const char* device : { "", "iPad" }) {
        SCOPED_TRACE(*device ? device : "phone");
        start(device);
        recorder->heard.clear();
        auto screen = std::make_shared<AmountViewCtrl>("0");
        screen->setDelegate(recorder);
        push(screen);
        ASSERT_TRUE(driver->typeText("42").isOk());
        driver->pressKey(ui::Key::Return);
        driver->pumpUntilIdle();
        EXPECT_EQ(recorder->heard, (std::vector<std::string> { "42" }));
        window->setHidden(true);
    }
}

// Used to go wrong: Delete did nothing on the amount page, so 1, Delete, 9.99 handed over 19.99;
// it clears the amount, as in the amount popup.
TEST_F(PushedScreensTest, DeleteOnTheAmountScreenClearsTheAmount)
{
    start();
    recorder->heard.clear();
    auto screen = std::make_shared<AmountViewCtrl>("0");
    screen->setDelegate(recorder);
    push(screen);
    ASSERT_TRUE(driver->typeText("1").isOk());
    driver->pressKey(ui::Key::Delete);
    ASSERT_TRUE(driver->typeText("9.99").isOk());
    driver->pressKey(ui::Key::Return);
    driver->pumpUntilIdle();
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "9.99" }));
}

TEST_F(PushedScreensTest, AmountScreenOnATabletGetsANewPadAfterItsDone)
{
    start("iPad");
    auto screen = std::make_shared<AmountViewCtrl>("0");
    screen->setDelegate(recorder);
    push(screen);
    auto* pad = dynamic_cast<VXiPadDecimalPadView*>(screen->pad());
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->frame().origin.y, 272);
    EXPECT_EQ(pad->frame().size.height, 400);
    double width = pad->frame().size.width;
    EXPECT_NEAR(pad->keyArea().size.width, width * 0.7, 1e-9);
    EXPECT_NEAR(pad->keyArea().origin.x, width * 0.15, 1e-9);
    EXPECT_EQ(pad->keyArea().origin.y, 74);
    ASSERT_TRUE(driver->tapId("VXiPadDecimalPadView.5").isOk());
    ASSERT_TRUE(driver->tapId("VXiPadDecimalPadView.Done").isOk());
    driver->pumpUntilIdle();
    EXPECT_FALSE(pad->superview()) << "the pad's own Done closes it";
    leaveAndComeBack();
    ASSERT_TRUE(screen->pad());
    EXPECT_TRUE(screen->pad()->superview());
    ASSERT_TRUE(driver->tapId("VXiPadDecimalPadView.0").isOk());
    tapBack();
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "50" }));
}

TEST_F(PushedScreensTest, DateScreenShowsTheWeekdayAndHandsTheDateBack)
{
    start();
    VXDateTimeUtils utils;
    auto wednesday = utils.dateWithYear(2026, 3, 18, 15, 45, 0);
    auto screen = std::make_shared<SelectDateViewCtrl>();
    screen->setSelectedDate_(wednesday);
    screen->setDelegate_(recorder);
    push(screen);
    leaveAndComeBack();
    EXPECT_EQ(screen->dayLabel()->text(), "Wednesday");
    EXPECT_EQ(screen->dateBtn_()->text(), "Mar 18, 2026");
    tapBack(); // the date given, time of day included
    screen->datePicker()->setDate(utils.dateWithYear(2026, 3, 19, 15, 45, 0));
    screen->datePicker()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    EXPECT_EQ(screen->dayLabel()->text(), "Thursday");
    EXPECT_EQ(screen->dateBtn_()->text(), "Mar 19, 2026");
    tapBack();
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "18-Mar-2026 15:45", "19-Mar-2026 15:45" }));
}

} // namespace
