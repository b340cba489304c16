#include <string>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/TextContrast.h"
#include "reports/screens/ReportDescriptionView.h"
#include "reports/screens/TopExpenseViewCtrl.h"
#include "reports/screens/TopIncomeViewCtrl.h"
#include "reports/screens/TopMonthlyReportViewCtrl.h"
#include "reports/screens/TopReportDetailedViewCtrl.h"

namespace {

using reporttest::at;
using reporttest::dec;
using reporttest::ReportTest;

// Now is Thursday 15 January 2026 12:00.
class TopReportScreens : public ReportTest {
protected:
    TopReportScreens()
        : driver("iPhone 6", 1)
    {
    }

    void SetUp() override
    {
        ReportTest::SetUp();
        for (const char* name : { "Food", "Travel", "Rent", "Books" })
            expenseCategory(name);
        incomeCategory("Salary");
        incomeCategory("Gift");
        expense("12.50", at(2026, 1, 15, 9), "Food")->setValue("comments", "lunch");
        expense("7.50", at(2026, 1, 15, 8), "Food")->setValue("comments", "coffee");
        expense("45.25", at(2026, 1, 13, 18), "Travel")->setValue("comments", "train");
        expense("800", at(2026, 1, 3, 10), "Rent");
        expense("20", at(2025, 12, 20, 15), "Books");
        expense("30", at(2025, 5, 20, 15), "Books");
        income("1000", at(2026, 1, 2, 9), "Salary");
        income("50", at(2026, 1, 2, 10), "Gift");
        ASSERT_TRUE(context->save().isOk());
    }

    template <typename Screen> std::shared_ptr<Screen> open()
    {
        CustomThemes::setCustomThemes();
        auto screen = std::make_shared<Screen>();
        screen->setRootViewCtrl_(frame);
        navigation = ui::NavigationController::withRootViewController(screen);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
        return screen;
    }

    // The rows of a table as "title detail" (or the message of an empty list).
    static std::string rows(ui::TableView& table)
    {
        std::string text;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            auto cell = table.cellForRowAtIndexPath({ 0, row });
            if (!cell)
                continue;
            std::string line = cell->textLabel().text();
            if (!cell->detailTextLabel().text().empty())
                line += " " + cell->detailTextLabel().text();
            if (auto* message = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1));
                message && !message->text().empty() && line.empty())
                line = message->text();
            if (auto* date = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1)); date && line.empty())
                line = date->text();
            text += (text.empty() ? "" : "; ") + line;
        }
        return text;
    }

    void tapSegment(ui::SegmentedControl& control, int segment)
    {
        auto rect = control.segmentRect(segment);
        driver.tapAt(control.convertPoint({ rect.midX(), rect.midY() }, nullptr));
        driver.pumpUntilIdle();
    }

    void tapRow(ui::TableView& table, int row)
    {
        auto cell = table.cellForRowAtIndexPath({ 0, row });
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver.tapView(cell).isOk());
        driver.pumpUntilIdle();
    }

    template <typename Screen> std::shared_ptr<Screen> topScreen() const
    {
        auto* top = navigation->topViewController();
        return top ? std::dynamic_pointer_cast<Screen>(top->sharedController()) : nullptr;
    }

    host::Driver driver;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(TopReportScreens, TopExpenseStartsOnTheMonthAndStepsEachKindApart)
{
    auto screen = open<TopExpenseViewCtrl>();
    EXPECT_EQ(screen->dateLabel()->text(), "January - 2026");
    EXPECT_EQ(rows(*screen->tableView()), "Rent $800.00; Travel $45.25; Food $20.00");
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_EQ(screen->dateLabel()->text(), "December - 2025");
    EXPECT_EQ(rows(*screen->tableView()), "Books $20.00");
    EXPECT_TRUE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_EQ(rows(*screen->tableView()), "No Reports Available");

    tapSegment(*screen->segmentControl(), 0);
    EXPECT_EQ(screen->dateLabel()->text(), "Jan 15, 2026");
    EXPECT_EQ(rows(*screen->tableView()), "Food $20.00");
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_TRUE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.next_arrow").isOk());
    EXPECT_FALSE(screen->nextBtn()->isEnabled());

    tapSegment(*screen->segmentControl(), 3);
    EXPECT_EQ(screen->dateLabel()->text(), "2026");
    tapSegment(*screen->segmentControl(), 2);
    EXPECT_EQ(screen->dateLabel()->text(), "November - 2025") << "the month kind kept its period";
}

TEST_F(TopReportScreens, TheNextArrowFollowsTheStartOfTheNextPeriod)
{
    // Sunday 11 January began this week; the week before began on 4 January.
    auto screen = open<TopExpenseViewCtrl>();
    tapSegment(*screen->segmentControl(), 1);
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_TRUE(screen->nextBtn()->isEnabled()) << "this week has begun";
    tapSegment(*screen->segmentControl(), 3);
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_TRUE(screen->nextBtn()->isEnabled());
}

TEST_F(TopReportScreens, DayDrillDownOpensTheOnlyTransactionOrTheListOfSeveral)
{
    auto screen = open<TopExpenseViewCtrl>();
    tapSegment(*screen->segmentControl(), 0);
    tapRow(*screen->tableView(), 0); // Food: two expenses today
    auto list = topScreen<TopReportDetailedViewCtrl>();
    ASSERT_TRUE(list) << "several transactions open their list";
    EXPECT_EQ(list->reportList().size(), 2u);
    EXPECT_EQ(list->reportList()[0]->text("comments"), "lunch") << "newest first";
    tapRow(*list->tableView(), 1);
    auto details = topScreen<ReportDescriptionView>();
    ASSERT_TRUE(details);
    EXPECT_EQ(
        rows(*details->tableView()), "Amount $7.50; Category Food; Start Date Jan 15, 2026; Recurring None; Comments");

    navigation->popToRootViewController(false);
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_EQ(rows(*screen->tableView()), "Travel $45.25");
    tapRow(*screen->tableView(), 0);
    auto single = topScreen<ReportDescriptionView>();
    ASSERT_TRUE(single) << "a single transaction opens its details directly";
    EXPECT_EQ(single->descriptionItem()->text("comments"), "train");
}

TEST_F(TopReportScreens, WeekAndMonthOpenTheListAndYearTheMonths)
{
    auto screen = open<TopExpenseViewCtrl>();
    tapRow(*screen->tableView(), 2); // Food in January
    auto list = topScreen<TopReportDetailedViewCtrl>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "January, 2026");
    EXPECT_EQ(list->reportList().size(), 2u);
    navigation->popToRootViewController(false);
    driver.pumpUntilIdle();

    tapSegment(*screen->segmentControl(), 3);
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    EXPECT_EQ(rows(*screen->tableView()), "Books $50.00");
    tapRow(*screen->tableView(), 0);
    auto monthly = topScreen<TopMonthlyReportViewCtrl>();
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->title(), "Books");
    EXPECT_EQ(rows(*monthly->tableView()), "May, 2025 $30.00; December, 2025 $20.00");
    tapRow(*monthly->tableView(), 1);
    auto december = topScreen<TopReportDetailedViewCtrl>();
    ASSERT_TRUE(december);
    EXPECT_EQ(december->title(), "December, 2025");
    ASSERT_EQ(december->reportList().size(), 1u);
    EXPECT_EQ(december->reportList()[0]->decimal("amount"), dec("20"));
}

TEST_F(TopReportScreens, TopIncomeListsIncomeCategories)
{
    auto screen = open<TopIncomeViewCtrl>();
    EXPECT_EQ(rows(*screen->tableView()), "Salary $1,000.00; Gift $50.00");
    tapRow(*screen->tableView(), 1);
    auto list = topScreen<TopReportDetailedViewCtrl>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isIncome());
    ASSERT_EQ(list->reportList().size(), 1u);
    EXPECT_EQ(list->reportList()[0]->entityName(), "Income");
}

TEST_F(TopReportScreens, DetailsOfARepeatingTransaction)
{
    auto row = expense("9.99", at(2026, 1, 10, 10), "Books");
    auto repeating = context->insertNewObject("RecurringTransactions");
    repeating->setValue("recurringType", "Monthly");
    row->setValue("recurring", repeating);
    row->setValue("comments", "magazine");
    ASSERT_TRUE(context->save().isOk());
    CustomThemes::setCustomThemes();
    auto details = std::make_shared<ReportDescriptionView>();
    details->setDescriptionItem_(row);
    navigation = ui::NavigationController::withRootViewController(details);
    window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, navigation);
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();
    EXPECT_EQ(details->title(), "Expense");
    EXPECT_EQ(rows(*details->tableView()),
        "Amount $9.99; Category Books; Start Date Jan 10, 2026; Recurring Monthly; Recurring Until Forever; Comments");
}

// A pressed month of the year's list reads in a light theme: its month and total used to turn
// white on the pale highlight.
TEST_F(TopReportScreens, APressedMonthReadsInALightTheme)
{
    AppThemeConfig::instance().setTheme("Tallibo Light");
    auto screen = open<TopExpenseViewCtrl>();
    tapSegment(*screen->segmentControl(), 3);
    ASSERT_TRUE(driver.tapId("report.prev_arrow").isOk());
    tapRow(*screen->tableView(), 0);
    auto monthly = topScreen<TopMonthlyReportViewCtrl>();
    ASSERT_TRUE(monthly);
    auto cell = monthly->tableView()->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(cell);
    cell->setHighlighted(true);
    ASSERT_TRUE(cell->selectedBackgroundView());
    const auto pressed = composited(cell->selectedBackgroundView()->backgroundColor(), cell->backgroundColor());
    for (auto* label : { &cell->textLabel(), &cell->detailTextLabel() }) {
        ASSERT_FALSE(label->text().empty());
        EXPECT_GE(
            contrastRatio(composited(label->highlightedTextColor().value_or(label->textColor()), pressed), pressed),
            kMinimumTextContrast)
            << label->text();
    }
}

} // namespace
