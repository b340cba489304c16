#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/CustomThemes.h"
#include "reports/screens/DateRangeViewCtrl.h"
#include "reports/screens/DateRangeViewDelegate.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/TimeLineReportViewCtrl.h"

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
