#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/CustomThemes.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/TopExpenseCategoriesView.h"
#include "reports/screens/TopExpenseCategoryTableViewCell.h"

namespace {

using reporttest::at;
using reporttest::ReportTest;

class TopCategoriesPopup : public ReportTest {
protected:
    TopCategoriesPopup()
        : driver("iPhone 6", 1)
    {
    }

    std::shared_ptr<TopExpenseCategoriesView> open(bool isCategory, std::size_t rows)
    {
        CustomThemes::setCustomThemes();
        host = std::make_shared<ui::View>();
        window = driver.showInWindow(host);
        auto popup = TopExpenseCategoriesView::make(host->bounds(), isCategory, at(2026, 1, 15, 12), 1);
        popup->setAmountFormatter(frame->amountFormatter());
        std::vector<HomeViewData> list;
        for (std::size_t i = 0; i < rows; ++i) {
            HomeViewData row;
            row.categoryName_ = "Row " + std::to_string(i + 1);
            row.amount_ = base::Decimal(std::int64_t(100 - i));
            if (!isCategory)
                row.date_ = at(2026, 1, 10);
            list.push_back(row);
        }
        popup->loadView(list);
        host->addSubview(popup);
        driver.pumpUntilIdle();
        return popup;
    }

    host::Driver driver;
    std::shared_ptr<ui::View> host;
    std::shared_ptr<ui::Window> window;
};

TEST_F(TopCategoriesPopup, EightSlicesAndTheRestUnderOthers)
{
    auto popup = open(true, 11);
    EXPECT_EQ(popup->navTitleLabel_()->text(), "Top Categories");
    EXPECT_EQ(popup->headerDateLabel_()->text(), "January - 2026");
    // Eight slices of their own and one of the three rows past them (92 + 91 + 90), in the
    // colour of their markers.
    ASSERT_EQ(popup->pieChartView_()->slices().size(), 9u);
    EXPECT_EQ(popup->pieChartView_()->slices().front(), 100);
    EXPECT_EQ(popup->pieChartView_()->slices().back(), 273);
    EXPECT_EQ(popup->pieChartView_()->sliceColors().back(), ui::Color::withWhite(0.9));
    auto& table = *popup->tableView_();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 8);
    EXPECT_EQ(table.numberOfRowsInSection(1), 3);
    auto first = std::dynamic_pointer_cast<TopExpenseCategoryTableViewCell>(table.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel_().text(), "Row 1");
    EXPECT_EQ(first->detailTextLabel_().text(), "$100.00");
    EXPECT_EQ(first->subTitle_().text(), "") << "categories carry no date";
    EXPECT_EQ(first->sliceView_().backgroundColor(), TopExpenseCategoriesView::getSliceColors()[0]);
    table.scrollToRowAtIndexPath({ 1, 2 }, ui::TableViewScrollPosition::Bottom, false);
    driver.pumpUntilIdle();
    auto other = std::dynamic_pointer_cast<TopExpenseCategoryTableViewCell>(table.cellForRowAtIndexPath({ 1, 2 }));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->textLabel_().text(), "Row 11");
    EXPECT_EQ(other->sliceView_().backgroundColor(), ui::Color::withWhite(0.9));
    EXPECT_TRUE(driver.find("OTHER EXPENSE CATEGORIES"));
}

// The chart used to divide by the eight largest categories only: a category that is 86.0 % of
// the period's spending was labelled 87.3 %. Each label is now its share of all the spending.
TEST_F(TopCategoriesPopup, SharesAreOfAllTheSpendingOfThePeriod)
{
    CustomThemes::setCustomThemes();
    host = std::make_shared<ui::View>();
    window = driver.showInWindow(host);
    auto popup = TopExpenseCategoriesView::make(host->bounds(), true, at(2026, 1, 15, 12), 1);
    popup->setAmountFormatter(frame->amountFormatter());
    // Rent, seven small categories and two smaller ones past the eighth: 1720 of 2000 is 86.0 %.
    std::vector<HomeViewData> list;
    const char* amounts[] = { "1720", "40", "40", "40", "40", "30", "30", "30", "15", "15" };
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        HomeViewData row;
        row.categoryName_ = i == 0 ? "Rent" : "Category " + std::to_string(i);
        row.amount_ = base::Decimal::fromString(amounts[i]).value();
        list.push_back(row);
    }
    popup->loadView(list);
    host->addSubview(popup);
    driver.pumpUntilIdle();
    const auto& layers = popup->pieChartView_()->pieChart()->sliceLayers();
    ASSERT_EQ(layers.size(), 9u);
    EXPECT_EQ(layers[0]->label.text, "86.0%");
    EXPECT_NEAR(layers[1]->percentage, 0.02, 1e-6);
    EXPECT_NEAR(layers[8]->percentage, 0.015, 1e-6) << "the two past the eighth, together";
    double total = 0;
    for (const auto& layer : layers)
        total += layer->percentage;
    EXPECT_NEAR(total, 1.0, 1e-6);
    ASSERT_TRUE(driver.snapshot("top-categories-shares.png"));
}

TEST_F(TopCategoriesPopup, SingleExpensesShowTheirDatesAndClosingRemovesThePopup)
{
    auto popup = open(false, 3);
    EXPECT_EQ(popup->navTitleLabel_()->text(), "Top Expenses");
    EXPECT_EQ(popup->tableView_()->numberOfSections(), 1);
    auto cell = std::dynamic_pointer_cast<TopExpenseCategoryTableViewCell>(
        popup->tableView_()->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->subTitle_().text(), "10-Jan-2026");
    ASSERT_TRUE(driver.tapId("topCategories.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_FALSE(popup->superview()) << "gone once the closing animation ended";
}

TEST_F(TopCategoriesPopup, AnEmptyListShowsAnEmptyPie)
{
    auto popup = open(true, 0);
    EXPECT_TRUE(popup->pieChartView_()->slices().empty());
    EXPECT_EQ(popup->tableView_()->numberOfRowsInSection(0), 0);
}

} // namespace
