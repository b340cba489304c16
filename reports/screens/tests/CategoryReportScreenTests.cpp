#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/CustomThemes.h"
#include "interface/VlxSegmentControl.h"
#include "reports/PieChartUserDefaults.h"
#include "reports/screens/PieChartMainView.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/PieChartViewCtrl.h"
#include "reports/screens/SliceLayer.h"
#include "reports/screens/VlxPieChart.h"

namespace {

using reporttest::at;
using reporttest::ReportTest;

// Now is Thursday 15 January 2026 12:00. Expenses today, earlier this week and month, last
// month and last year; an income this month.
class CategoryReportScreen : public ReportTest {
protected:
    explicit CategoryReportScreen(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        ReportTest::SetUp();
        for (const char* name : { "Food", "Travel", "Rent", "Books" })
            expenseCategory(name);
        incomeCategory("Salary");
        expense("12.50", at(2026, 1, 15, 9), "Food");
        expense("45.25", at(2026, 1, 13, 18), "Travel");
        expense("800", at(2026, 1, 3, 10), "Rent");
        expense("20", at(2025, 12, 20, 15), "Books");
        income("1000", at(2026, 1, 2, 9), "Salary");
    }

    void open()
    {
        CustomThemes::setCustomThemes();
        screen = std::make_shared<PieChartViewCtrl>();
        screen->disableDoneBtn(true);
        screen->setRootViewCtrl_(frame);
        navigation = ui::NavigationController::withRootViewController(screen);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
    }

    std::string dateText() const { return screen->dateLabel()->text(); }

    // "Rent $800.00; Travel $45.25" from the legend's rows.
    std::string legend() const
    {
        auto table = screen->pieChartMainViewObj()->tableView();
        if (!table)
            return screen->pieChartMainViewObj()->noDataLbl_() ? screen->pieChartMainViewObj()->noDataLbl_()->text()
                                                               : "(nothing)";
        std::string text;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                auto cell = table->cellForRowAtIndexPath({ section, row });
                if (!cell)
                    continue;
                auto* name = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1));
                auto* amount = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(2));
                text += (text.empty() ? "" : "; ") + name->text() + " " + amount->text();
            }
        }
        return text;
    }

    void tapPeriod(int segment)
    {
        auto control = screen->timeSegmentCtrl();
        auto rect = control->segmentRect(segment);
        driver.tapAt(control->convertPoint({ rect.midX(), rect.midY() }, nullptr));
        driver.pumpUntilIdle();
    }

    host::Driver driver;
    std::shared_ptr<PieChartViewCtrl> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(CategoryReportScreen, OpensOnTodaysExpensesAndStepsThroughPeriods)
{
    open();
    EXPECT_EQ(dateText(), "Today");
    EXPECT_EQ(legend(), "Food $12.50");
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    EXPECT_EQ(screen->topExpIncLbl()->text(), "Top Expense ($)");

    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_EQ(dateText(), "Jan 14, 2026");
    EXPECT_EQ(legend(), "No data is available for this duration");
    EXPECT_TRUE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.next_arrow").isOk());
    EXPECT_EQ(dateText(), "Today");
    EXPECT_FALSE(screen->nextBtn()->isEnabled());

    tapPeriod(2);
    EXPECT_EQ(dateText(), "January - 2026");
    EXPECT_EQ(legend(), "Rent $800.00; Travel $45.25; Food $12.50");
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_EQ(dateText(), "December - 2025");
    EXPECT_EQ(legend(), "Books $20.00");
    EXPECT_TRUE(screen->nextBtn()->isEnabled());
    tapPeriod(2); // the shown kind again: back to the present
    EXPECT_EQ(dateText(), "January - 2026");
    EXPECT_FALSE(screen->nextBtn()->isEnabled());

    tapPeriod(1);
    EXPECT_EQ(legend(), "Travel $45.25; Food $12.50");
    tapPeriod(3);
    EXPECT_EQ(dateText(), "2026");

    screen->incomeExpenseSegmentAction(1);
    driver.pumpUntilIdle();
    EXPECT_EQ(screen->topExpIncLbl()->text(), "Top Income ($)");
    EXPECT_EQ(legend(), "Salary $1,000.00");
}

TEST_F(CategoryReportScreen, LeavingSavesTheChoicesWhichTheNextOpeningShows)
{
    open();
    tapPeriod(3);
    screen->incomeExpenseSegmentAction(1);
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    screen->viewWillDisappear(false);
    // Written at once, on this thread.
    PieChartUserDefaults saved;
    EXPECT_EQ(saved.getPieChartSelectedTab(), 4);
    EXPECT_EQ(saved.getPieChartIncomeExpense(), "income");
    ASSERT_TRUE(saved.getPieChartSelectedYearDate());
    EXPECT_EQ(historytest::text(*saved.getPieChartSelectedYearDate()), "2025-01-15 12:00");

    open();
    EXPECT_EQ(screen->currentSelectedTimeLine(), 3);
    EXPECT_EQ(screen->timeSegmentCtrl()->selectedSegmentIndex(), 3);
    EXPECT_EQ(dateText(), "2025");
    EXPECT_EQ(screen->topExpIncLbl()->text(), "Top Income ($)");
    EXPECT_TRUE(screen->nextBtn()->isEnabled());
}

TEST_F(CategoryReportScreen, OthersGetAGreySliceAndTheChartSharesMatchTheLegend)
{
    const char* names[] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J" };
    const char* amounts[] = { "50", "20", "10", "5", "5", "3", "3", "2", "1", "1" };
    for (int i = 0; i < 10; ++i) {
        expenseCategory(names[i]);
        expense(amounts[i], at(2026, 1, 14, 10), names[i]);
    }
    open();
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    auto main = screen->pieChartMainViewObj();
    ASSERT_TRUE(main->pieChartView());
    const auto& slices = main->pieChartView()->slices();
    ASSERT_EQ(slices.size(), 8u) << "seven slices and the Others slice";
    EXPECT_NEAR(slices.back(), 0.04, 1e-9);
    driver.advance(2);
    const auto& layers = main->pieChartView()->pieChart()->sliceLayers();
    ASSERT_EQ(layers.size(), 8u);
    EXPECT_EQ(layers[0]->label.text, "50.0%") << "a share of the whole total";
    EXPECT_EQ(layers[1]->label.text, "20.0%");
    EXPECT_NEAR(layers[7]->percentage, 0.04, 1e-6);
    EXPECT_EQ(layers[7]->fillColor, main->pieChartView()->sliceColors().back());
    EXPECT_NE(layers[7]->fillColor, PieChartMainView::getSliceColors()[7]) << "Others is not slice 8's colour";
    EXPECT_EQ(main->tableView()->frame().size.height, 10 * 40 + 80);
    EXPECT_EQ(main->tableView()->numberOfRowsInSection(1), 3);
}

} // namespace

namespace {

class CategoryReportOnDevice : public CategoryReportScreen, public ::testing::WithParamInterface<const char*> {
protected:
    CategoryReportOnDevice()
        : CategoryReportScreen(GetParam())
    {
    }
};

// The chart was 220 high while a label straight below the ring reaches about 238: the bottom
// share was cut off at the chart's edge and lay under the legend. Every share label, wherever its
// slice falls, lies inside the chart view and above the legend.
TEST_P(CategoryReportOnDevice, TheShareLabelsStayInsideTheChartClearOfTheLegend)
{
    struct Case {
        const char* name;
        int day; // of January 2026, with no other expense (the fixture's fall on the 13th and 15th)
        std::vector<const char*> amounts; // one category each
        const char* labels; // the shares the chart labels, in slice order
    };
    const Case cases[] = {
        // The first slice's middle lies straight below the centre, the second's straight above.
        { "two halves", 14, { "50", "50" }, "50.0%;50.0%" },
        // The second slice, a tenth, has its middle straight below the centre; two of the tens
        // make the grey "Others".
        { "a small slice at the bottom", 12, { "20", "10", "10", "10", "10", "10", "10", "10", "10" },
            "20.0%;10.0%;10.0%;10.0%;10.0%;10.0%;10.0%;20.0%" },
        // One slice all round: its label sits to the left of the ring.
        { "one category", 11, { "10" }, "100.0%" },
        // Seven slices and "Others": labels on every side, the narrowest too narrow for one.
        { "ten categories", 10, { "50", "20", "10", "5", "5", "3", "3", "2", "1", "1" },
            "50.0%;20.0%;10.0%;5.0%;5.0%" },
    };
    for (const auto& test : cases) {
        for (std::size_t i = 0; i < test.amounts.size(); ++i) {
            const auto name = std::string(test.name) + " " + std::to_string(i);
            expenseCategory(name);
            expense(test.amounts[i], at(2026, 1, test.day, 10), name.c_str());
        }
    }
    open();
    int shownDay = 15;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        for (; shownDay > test.day; --shownDay)
            ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
        ASSERT_EQ(dateText(), "Jan " + std::to_string(test.day) + ", 2026");
        driver.advance(2); // the slices move into place
        auto main = screen->pieChartMainViewObj();
        ASSERT_TRUE(main->pieChartView());
        ASSERT_TRUE(main->tableView());
        const auto& chartView = *main->pieChartView();
        const auto& pie = *chartView.pieChart();
        const auto chart = chartView.convertRect(chartView.bounds(), nullptr);
        const auto legend = main->tableView()->convertRect(main->tableView()->bounds(), nullptr);
        std::string labels;
        std::string faults;
        for (const auto& layer : pie.sliceLayers()) {
            const auto& label = layer->label;
            if (label.hidden || label.text.empty())
                continue;
            labels += (labels.empty() ? "" : ";") + label.text;
            // Drawn centred on its position, in the slice view moved by the slice's offset.
            const ui::Rect box { { layer->position.x + label.position.x - label.size.width / 2,
                                     layer->position.y + label.position.y - label.size.height / 2 },
                label.size };
            const auto shown = pie.sliceView().convertRect(box, nullptr);
            const bool inside = shown.minX() >= chart.minX() && shown.maxX() <= chart.maxX()
                && shown.minY() >= chart.minY() && shown.maxY() <= chart.maxY();
            if (!inside)
                faults += " " + label.text + " from (" + std::to_string(int(shown.minX() - chart.minX())) + ", "
                    + std::to_string(int(shown.minY() - chart.minY())) + ") to ("
                    + std::to_string(int(shown.maxX() - chart.minX())) + ", "
                    + std::to_string(int(shown.maxY() - chart.minY())) + ") outside the "
                    + std::to_string(int(chart.size.width)) + "x" + std::to_string(int(chart.size.height)) + " chart;";
            if (shown.maxY() > legend.minY())
                faults += " " + label.text + " runs under the legend;";
            // Around the pie, wholly clear of it: "100.0%" beside the ring ran into it.
            const auto centre = pie.pieCenter();
            const double dx = std::clamp(centre.x, box.minX(), box.maxX()) - centre.x;
            const double dy = std::clamp(centre.y, box.minY(), box.maxY()) - centre.y;
            if (std::hypot(dx, dy) <= pie.pieRadius())
                faults += " " + label.text + " runs into the ring;";
        }
        EXPECT_EQ(labels, test.labels);
        EXPECT_EQ(faults, "") << GetParam();
        if (std::string(test.name) == "one category") {
            ASSERT_TRUE(driver.snapshot(std::string("category-report-one-share-") + GetParam() + ".png").isOk());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CategoryReportOnDevice, ::testing::Values("iPhone 6", "iPad"));

} // namespace
