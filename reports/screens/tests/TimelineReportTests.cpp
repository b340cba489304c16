#include <string>

#include <gtest/gtest.h>

#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/CustomThemes.h"
#include "reports/screens/DateRangeViewCtrl.h"
#include "reports/screens/DateRangeViewDelegate.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/TimeLineReportViewCtrl.h"
#include "reports/screens/detail/ReportScreenParts.h"

namespace {

using reporttest::at;
using reporttest::ReportTest;

// Now is Thursday 15 January 2026 12:00; this week began on Sunday 11 January.
class TimelineReport : public ReportTest {
protected:
    TimelineReport()
        : driver("iPhone 6", 1)
    {
    }

    void open()
    {
        CustomThemes::setCustomThemes();
        screen = std::make_shared<TimeLineReportViewCtrl>();
        screen->setRootViewCtrl_(frame);
        navigation = ui::NavigationController::withRootViewController(screen);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
    }

    // "Balance | Expense | Income | Previous Balance" as shown.
    std::string figures() const
    {
        return screen->valueText(0) + " | " + screen->valueText(1) + " | " + screen->valueText(2) + " | "
            + screen->valueText(3);
    }

    void tapSegment(ui::SegmentedControl& control, int segment)
    {
        auto rect = control.segmentRect(segment);
        driver.tapAt(control.convertPoint({ rect.midX(), rect.midY() }, nullptr));
        driver.pumpUntilIdle();
    }

    DateRangeViewCtrl* rangeScreen() const
    {
        auto* presented = screen->presentedViewController();
        auto* sheet = dynamic_cast<ui::NavigationController*>(presented);
        return sheet ? dynamic_cast<DateRangeViewCtrl*>(sheet->topViewController()) : nullptr;
    }

    host::Driver driver;
    std::shared_ptr<TimeLineReportViewCtrl> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(TimelineReport, FiguresChartAndWarningPerPeriod)
{
    income("100", at(2025, 12, 1, 9), "Salary");
    income("70", at(2026, 1, 12, 9), "Salary");
    expense("30", at(2026, 1, 13, 9), "Food");
    expense("80", at(2026, 1, 5, 9), "Food");
    income("50", at(2026, 1, 6, 9), "Gift");
    open();
    EXPECT_EQ(screen->selectedDurationString(), "11-Jan to 17-Jan, 2026");
    EXPECT_EQ(figures(), "$110.00 | $30.00 | $70.00 | $70.00");
    ASSERT_TRUE(screen->pieChartView());
    // The totals themselves, expense first; the chart makes the shares.
    EXPECT_EQ(screen->pieChartView()->slices(), (std::vector<double> { 30, 70 }));
    driver.advance(2);
    const auto& layers = screen->pieChartView()->pieChart()->sliceLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_NEAR(layers[0]->percentage, 0.3, 1e-6);
    EXPECT_NEAR(screen->currentBalancePer(), 70, 1e-9);

    screen->prevNextSegmentAction(1); // the week before: expense over income
    EXPECT_EQ(figures(), "$70.00 | $80.00 | $50.00 | $100.00");
    EXPECT_FALSE(screen->pieChartView());
    ASSERT_TRUE(screen->warningLabel());
    EXPECT_EQ(screen->warningLabel()->text(), "Warning: Your Expenses exceeds the Income for the account 'Cash'");
    EXPECT_EQ(screen->currentBalancePer(), -1);

    screen->prevNextSegmentAction(1); // nothing in that week
    EXPECT_EQ(figures(), "$100.00 | $0.00 | $0.00 | $100.00");
    EXPECT_FALSE(screen->pieChart()) << "no chart, no warning";

    tapSegment(*screen->periodControl(), 1);
    EXPECT_EQ(screen->selectedDurationString(), "January - 2026");
    EXPECT_EQ(figures(), "$110.00 | $110.00 | $120.00 | $100.00");
    tapSegment(*screen->periodControl(), 0);
    EXPECT_EQ(screen->selectedDurationString(), "28-Dec to 03-Jan, 2026") << "the week kept its period";
}

TEST_F(TimelineReport, AFullIncomeSliceAndNoDivisionByZero)
{
    income("50", at(2026, 1, 12, 9), "Salary");
    open();
    ASSERT_TRUE(screen->pieChartView());
    EXPECT_EQ(screen->pieChartView()->slices(), (std::vector<double> { 0, 50 }));
    EXPECT_NEAR(screen->currentBalancePer(), 100, 1e-9);
    driver.advance(2);
    const auto& layers = screen->pieChartView()->pieChart()->sliceLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->percentage, 0);
    EXPECT_EQ(layers[1]->percentage, 1);
}

TEST_F(TimelineReport, TheForwardStepFollowsTheNextPeriod)
{
    open();
    EXPECT_FALSE(screen->prevNextSegment()->isEnabledForSegmentAtIndex(0));
    EXPECT_TRUE(screen->prevNextSegment()->isEnabledForSegmentAtIndex(1));
    screen->prevNextSegmentAction(1);
    EXPECT_TRUE(screen->prevNextSegment()->isEnabledForSegmentAtIndex(0));
    screen->prevNextSegmentAction(0);
    EXPECT_FALSE(screen->prevNextSegment()->isEnabledForSegmentAtIndex(0));
    screen->prevNextSegmentAction(0); // refused: the next week has not begun
    EXPECT_EQ(screen->selectedDurationString(), "11-Jan to 17-Jan, 2026");
}

TEST_F(TimelineReport, ACustomRangeCountsItsLastDayInFull)
{
    expense("5", at(2026, 1, 5, 0), "Food");
    expense("7", at(2026, 1, 5, 23, 30), "Food");
    expense("9", at(2026, 1, 6, 0), "Food"); // the next day
    income("20", at(2026, 1, 5, 12), "Salary");
    open();
    tapSegment(*screen->periodControl(), 3);
    auto* range = rangeScreen();
    ASSERT_TRUE(range) << "the date-range screen is presented";
    EXPECT_EQ(screen->periodControl()->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    // The picker's date carries the time of the moment it was made (noon here).
    range->setStartDate_(at(2026, 1, 5, 12));
    range->setEndDate_(at(2026, 1, 5, 12));
    range->saveModalView();
    driver.pumpUntilIdle();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(screen->selectedDurationString(), "05-Jan-2026 to 05-Jan-2026");
    EXPECT_EQ(figures(), "$8.00 | $12.00 | $20.00 | $0.00");
    EXPECT_TRUE(screen->prevNextSegment()->isHidden());
    tapSegment(*screen->periodControl(), 0);
    EXPECT_FALSE(screen->prevNextSegment()->isHidden());
    EXPECT_EQ(screen->selectedDurationString(), "11-Jan to 17-Jan, 2026");
}

TEST_F(TimelineReport, CancelAndASwipedAwaySheetGoBackToTheKindShownBefore)
{
    open();
    tapSegment(*screen->periodControl(), 1);
    for (bool swipe : { false, true }) {
        SCOPED_TRACE(swipe ? "swiped away" : "Cancel");
        tapSegment(*screen->periodControl(), 3);
        auto* range = rangeScreen();
        ASSERT_TRUE(range);
        EXPECT_EQ(screen->currentSelectedTimeLine(), -1);
        if (swipe)
            screen->presentedViewController()->dismissViewController(false);
        else
            range->cancelModalView();
        driver.pumpUntilIdle();
        EXPECT_FALSE(screen->presentedViewController());
        EXPECT_EQ(screen->currentSelectedTimeLine(), 1);
        EXPECT_EQ(screen->periodControl()->selectedSegmentIndex(), 1);
        EXPECT_EQ(screen->selectedDurationString(), "January - 2026");
    }
}

// The sheet itself must answer once per opening: a sheet swiped away (gone without Done or
// Cancel) is a Cancel, and Done or Cancel is not followed by a second answer when the sheet goes.
// The timeline falls back on its own when it hears nothing, so this is checked on the sheet.
TEST_F(TimelineReport, TheRangeSheetAnswersOncePerOpeningAndASwipeIsACancel)
{
    struct Recorder : DateRangeViewDelegate {
        void selectedStartDate(base::Date, base::Date) override { heard += "range;"; }
        void cancelDateRangeView() override { heard += "cancel;"; }
        std::string heard;
    };
    open();
    struct Case {
        const char* how;
        const char* heard;
    };
    for (const auto& c : { Case { "swipe", "cancel;" }, Case { "cancel", "cancel;" }, Case { "done", "range;" } }) {
        auto recorder = std::make_shared<Recorder>();
        auto sheet = std::make_shared<DateRangeViewCtrl>();
        sheet->setDelegate(recorder);
        auto navigationOfSheet = ui::NavigationController::withRootViewController(sheet);
        screen->presentViewController(navigationOfSheet, false);
        driver.pumpUntilIdle();
        if (c.how == std::string("cancel"))
            sheet->cancelModalView();
        else if (c.how == std::string("done"))
            sheet->saveModalView();
        ASSERT_TRUE(screen->presentedViewController()) << c.how;
        screen->presentedViewController()->dismissViewController(false);
        driver.pumpUntilIdle();
        EXPECT_FALSE(screen->presentedViewController()) << c.how;
        EXPECT_EQ(recorder->heard, c.heard) << c.how;
    }
}

// A custom range could not be set by keys: Up, Down and Enter did nothing on the focused Start
// Date, the wheel was no Tab stop, the date took typed text that Done ignored, and after the
// range no segment was drawn as chosen. Now the range is set by keys alone and its totals are
// the store's.
TEST_F(TimelineReport, ACustomRangeIsSetByKeysAndShowsTheStoresTotals)
{
    expense("5", at(2026, 1, 4, 23), "Food"); // the day before the range
    expense("7", at(2026, 1, 5, 0), "Food");
    expense("11", at(2026, 1, 10, 9), "Rent");
    expense("13", at(2026, 1, 12, 23, 30), "Food"); // the last day counts in full
    expense("17", at(2026, 1, 13, 0), "Food"); // the day after
    income("20", at(2026, 1, 8, 9), "Salary");
    income("40", at(2026, 1, 14, 9), "Salary");
    open();
    auto& focus = window->keyboardFocus();
    for (int i = 0; i < 20 && focus.focusedView() != screen->periodControl().get(); ++i)
        driver.pressKey(ui::Key::Tab);
    ASSERT_EQ(focus.focusedView(), screen->periodControl().get()) << "Tab never reached the period control";
    for (int i = 0; i < 3; ++i) // Week, Month, Year, Custom
        driver.pressKey(ui::Key::Right);
    driver.advance(1);
    ASSERT_FALSE(rangeScreen()) << "the arrows opened the Date Range on their own";
    driver.pressKey(ui::Key::Return); // Custom is pressed
    driver.advance(1);
    auto* range = rangeScreen();
    ASSERT_TRUE(range) << "Custom opened no Date Range";
    auto& sheetFocus = ui::Screen::main().keyWindow()->keyboardFocus();
    auto sheetFocused = [&sheetFocus] {
        return sheetFocus.focusedView() ? sheetFocus.focusedView()->accessibilityLabel() : std::string("(none)");
    };
    EXPECT_EQ(sheetFocused(), "Start Date, Jan 15, 2026");

    (void)driver.typeText("2026-12-01"); // nothing takes it
    EXPECT_EQ(sheetFocused(), "Start Date, Jan 15, 2026") << "the date took typed text";
    // Page Up and Page Down step a month, Up and Down a day.
    driver.pressKey(ui::Key::PageUp);
    EXPECT_EQ(sheetFocused(), "Start Date, Dec 15, 2025");
    driver.pressKey(ui::Key::PageDown);
    for (int i = 0; i < 10; ++i)
        driver.pressKey(ui::Key::Up);
    EXPECT_EQ(sheetFocused(), "Start Date, Jan 5, 2026");
    driver.pressKey(ui::Key::Tab);
    for (auto step : { ui::Key::Up, ui::Key::Up, ui::Key::Down, ui::Key::Up, ui::Key::Up })
        driver.pressKey(step);
    EXPECT_EQ(sheetFocused(), "End Date, Jan 12, 2026");
    // The wheel shown is a stop too, after the rows; it steps the end date.
    driver.pressKey(ui::Key::Tab);
    auto* wheel = dynamic_cast<ui::DatePicker*>(sheetFocus.focusedView());
    ASSERT_TRUE(wheel) << "Tab from End Date went to " << sheetFocused();
    driver.pressKey(ui::Key::Down);
    driver.pressKey(ui::Key::Up);

    driver.pressKey(ui::Key::Return);
    driver.advance(1);
    EXPECT_FALSE(screen->presentedViewController()) << "Enter was not Done";
    EXPECT_EQ(screen->selectedDurationString(), "05-Jan-2026 to 12-Jan-2026");
    EXPECT_EQ(screen->periodControl()->selectedSegmentIndex(), 3) << "Custom is not drawn as chosen";

    // The totals, from the store, of 5 January 00:00 up to 13 January 00:00.
    auto total = [this](const char* entity) {
        data::FetchRequest request { entity };
        request.setPredicate(
            data::Predicate::format("date >= %@ AND date < %@", { at(2026, 1, 5, 0), at(2026, 1, 13, 0) }));
        base::Status error;
        base::Decimal sum;
        for (const auto& row : context->executeFetchEx(request, error))
            sum = sum + row->decimal("amount");
        EXPECT_TRUE(error.isOk()) << error.message();
        return reports::detail::amountText(frame, sum);
    };
    EXPECT_EQ(screen->valueText(1), total("Expense"));
    EXPECT_EQ(screen->valueText(2), total("Income"));
    EXPECT_EQ(total("Expense"), "$31.00") << "the fixture";
}

TEST_F(TimelineReport, ARangeEndingBeforeItStartsIsRefused)
{
    open();
    tapSegment(*screen->periodControl(), 3);
    auto* range = rangeScreen();
    ASSERT_TRUE(range);
    range->setStartDate_(at(2026, 1, 9));
    range->setEndDate_(at(2026, 1, 8));
    range->saveModalView();
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("Select an End date greater than the Start date"));
    EXPECT_TRUE(screen->presentedViewController()) << "the screen stays";
    EXPECT_EQ(screen->currentSelectedTimeLine(), -1);
}

} // namespace
