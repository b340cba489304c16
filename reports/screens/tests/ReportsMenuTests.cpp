#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/PurseAppShortcuts.h"
#include "interface/ScreenDestinations.h"
#include "reports/screens/PieChartMainView.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/PieChartViewCtrl.h"
#include "reports/screens/ReportDescriptionView.h"
#include "reports/screens/ReportViewCtrl.h"
#include "reports/screens/TimeLineReportViewCtrl.h"
#include "reports/screens/TopExpenseCategoriesView.h"
#include "reports/screens/TopExpenseViewCtrl.h"
#include "reports/screens/TopIncomeViewCtrl.h"
#include "reports/screens/TopMonthlyReportViewCtrl.h"
#include "reports/screens/TopReportDetailedViewCtrl.h"

namespace {

using reporttest::at;
using reporttest::ReportTest;

// The reports' analytics events logged so far, in order.
std::vector<std::string> loggedEvents()
{
    std::ifstream file(services::Analytics::logFile());
    std::vector<std::string> events;
    std::string line;
    while (std::getline(file, line)) {
        auto start = line.find("\"event\":\"");
        if (start == std::string::npos)
            continue;
        start += 9;
        auto name = line.substr(start, line.find('"', start) - start);
        if (name.starts_with("Report_"))
            events.push_back(name);
    }
    return events;
}

class ReportsMenu : public ReportTest {
protected:
    explicit ReportsMenu(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        ReportTest::SetUp();
        for (const char* name : { "Food", "Travel", "Rent", "Books", "Fuel", "Coffee", "Gym", "Phone", "Music" })
            expenseCategory(name);
        incomeCategory("Salary");
        const char* amounts[] = { "12.50", "45.25", "800", "20", "60", "4.20", "35", "25", "9.99" };
        const char* names[] = { "Food", "Travel", "Rent", "Books", "Fuel", "Coffee", "Gym", "Phone", "Music" };
        for (int i = 0; i < 9; ++i)
            expense(amounts[i], at(2026, 1, 2 + i, 9), names[i])->setValue("comments", "note " + std::to_string(i));
        expense("7.50", at(2026, 1, 15, 8), "Food");
        expense("5", at(2026, 1, 15, 9), "Coffee");
        income("1000", at(2026, 1, 2, 9), "Salary");
        income("400", at(2025, 11, 2, 9), "Salary");
        ASSERT_TRUE(context->save().isOk());
    }

    void open()
    {
        CustomThemes::setCustomThemes();
        menu = std::make_shared<ReportViewCtrl>();
        menu->setRootViewCtrl_(frame);
        navigation = ui::NavigationController::withRootViewController(menu);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
    }

    void tapMenuRow(int row)
    {
        ASSERT_TRUE(driver.tapId("reports.row." + std::to_string(row)).isOk());
        driver.advance(1);
    }

    void back()
    {
        navigation->popViewControllerAnimated(false);
        driver.pumpUntilIdle();
    }

    template <typename Screen> std::shared_ptr<Screen> top() const
    {
        auto* shown = navigation->topViewController();
        return shown ? std::dynamic_pointer_cast<Screen>(shown->sharedController()) : nullptr;
    }

    void snapshot(const std::string& name)
    {
        driver.advance(2.5); // the chart's move and the ring's fade-in
        ASSERT_TRUE(driver.snapshot(name + ".png").isOk());
    }

    host::Driver driver;
    std::shared_ptr<ReportViewCtrl> menu;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ReportsMenu, EachRowOpensItsReportWithTheSameFrame)
{
    open();
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 6);
    EXPECT_EQ(menu->viewTitle_()->text(), "Cash");
    tapMenuRow(0);
    ASSERT_TRUE(top<PieChartViewCtrl>());
    EXPECT_TRUE(top<PieChartViewCtrl>()->doneBtnDisable());
    back();
    tapMenuRow(1);
    ASSERT_TRUE(top<TopIncomeViewCtrl>());
    back();
    tapMenuRow(2);
    ASSERT_TRUE(top<TopExpenseViewCtrl>());
    back();
    tapMenuRow(3);
    ASSERT_TRUE(top<TimeLineReportViewCtrl>());
    back();
    EXPECT_EQ(loggedEvents(), (std::vector<std::string> { "Report_Category", "Report_Top_Expense" }));
    // The export popups are the backup screens' own: the menu asks the app's frame to open them.
    std::vector<std::string> opened;
    for (auto popup : { ScreenDestinations::Popup::EmailTransactions, ScreenDestinations::Popup::UploadSpreadsheet })
        ScreenDestinations::setPopupOpener(popup,
            [&opened](ui::Window&, const ui::Rect& from, std::shared_ptr<ui::Image> icon, const std::string& title,
                ui::View* host) {
                opened.push_back(title + (icon ? " with its icon" : "") + (from.size.height > 0 ? " from its row" : "")
                    + (host ? " over the navigation" : ""));
            });
    tapMenuRow(4);
    tapMenuRow(5);
    ScreenDestinations::reset();
    EXPECT_EQ(
        opened, (std::vector<std::string> { "Email Transactions with its icon from its row", " over the navigation" }));
}

TEST_F(ReportsMenu, AReportsQuickActionEndsAtTheMenu)
{
    auto& shortcuts = PurseAppShortcuts::instance();
    shortcuts.setAppLaunchedWithShortcut(true);
    shortcuts.setAppShortcutType("reportType");
    open();
    EXPECT_FALSE(shortcuts.appLaunchedWithShortcut());
    EXPECT_FALSE(shortcuts.getAppShortcutType());
    shortcuts.setAppLaunchedWithShortcut(true);
    shortcuts.setAppShortcutType("expenseType");
    menu = std::make_shared<ReportViewCtrl>();
    menu->setRootViewCtrl_(frame);
    menu->loadViewIfNeeded();
    EXPECT_TRUE(shortcuts.appLaunchedWithShortcut()) << "another quick action is left alone";
    EXPECT_EQ(shortcuts.getAppShortcutType(), "expenseType");
}

TEST_F(ReportsMenu, SwitchingTheAccountRetitlesTheMenuAndTheNextReportFollows)
{
    auto bank = makeAccount("Bank");
    expense("3", at(2026, 1, 15, 10), "Coffee", bank);
    open();
    frame->account = bank; // what the switcher's Done leaves behind
    menu->didAccountSelected(bank);
    EXPECT_EQ(menu->viewTitle_()->text(), "Bank");
    tapMenuRow(2);
    auto report = top<TopExpenseViewCtrl>();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->topCategoryArray().size(), 1u);
    EXPECT_EQ(report->topCategoryArray()[0].category_, "Coffee");
}

// Every report, as a user reaches it from the menu, in light and dark themes.
TEST_F(ReportsMenu, SnapshotsOfEveryReport)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        const std::string look = AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light";
        open();
        snapshot("reports_menu_" + look);
        tapMenuRow(0);
        auto category = top<PieChartViewCtrl>();
        ASSERT_TRUE(category);
        category->timeLineSegmentAction(2);
        snapshot("reports_category_month_" + look);
        category->prevButtonTapped();
        snapshot("reports_category_nodata_" + look);
        back();
        tapMenuRow(2);
        snapshot("reports_top_expense_" + look);
        auto expenses = top<TopExpenseViewCtrl>();
        ASSERT_TRUE(expenses);
        ASSERT_TRUE(driver.tapView(expenses->tableView()->cellForRowAtIndexPath({ 0, 0 })).isOk());
        driver.advance(1);
        snapshot("reports_category_transactions_" + look);
        auto list = top<TopReportDetailedViewCtrl>();
        ASSERT_TRUE(list);
        ASSERT_TRUE(driver.tapView(list->tableView()->cellForRowAtIndexPath({ 0, 0 })).isOk());
        driver.advance(1);
        ASSERT_TRUE(top<ReportDescriptionView>());
        snapshot("reports_transaction_details_" + look);
        navigation->popToRootViewController(false);
        driver.pumpUntilIdle();
        tapMenuRow(1);
        auto incomes = top<TopIncomeViewCtrl>();
        ASSERT_TRUE(incomes);
        incomes->timeLineSegmentAction(3);
        snapshot("reports_top_income_year_" + look);
        ASSERT_TRUE(driver.tapView(incomes->tableView()->cellForRowAtIndexPath({ 0, 0 })).isOk());
        driver.advance(1);
        ASSERT_TRUE(top<TopMonthlyReportViewCtrl>());
        snapshot("reports_monthly_" + look);
        navigation->popToRootViewController(false);
        driver.pumpUntilIdle();
        tapMenuRow(3);
        auto timeline = top<TimeLineReportViewCtrl>();
        ASSERT_TRUE(timeline);
        timeline->timeLineSegmentAction(1);
        snapshot("reports_timeline_month_" + look);
        timeline->prevNextSegmentAction(1);
        timeline->prevNextSegmentAction(1);
        ASSERT_TRUE(timeline->pieChartView()) << "November: income only";
        snapshot("reports_timeline_chart_" + look);
        timeline->timeLineSegmentAction(0);
        snapshot("reports_timeline_week_warning_" + look);
        timeline->timeLineSegmentAction(3);
        snapshot("reports_date_range_" + look);
        timeline->cancelDateRangeView();
        driver.pumpUntilIdle();
        navigation->popToRootViewController(false);
        driver.pumpUntilIdle();
        std::vector<HomeViewData> rows;
        for (int i = 0; i < 10; ++i) {
            HomeViewData row;
            row.categoryName_ = "Category " + std::to_string(i + 1);
            row.amount_ = base::Decimal(std::int64_t(200 - 15 * i));
            rows.push_back(row);
        }
        auto popup = TopExpenseCategoriesView::make(window->bounds(), true, at(2026, 1, 15, 12), 1);
        popup->setAmountFormatter(frame->amountFormatter());
        popup->loadView(rows);
        window->addSubview(popup);
        snapshot("reports_top_categories_popup_" + look);
        popup->removeFromSuperview();
    }
}

// The category report's picture shows each slice in its colour where its arc lies (a snapshot used
// to be checked at one background pixel only), in both themes.
TEST_F(ReportsMenu, EachSliceIsDrawnInItsColourAtItsAngle)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        SCOPED_TRACE(theme);
        AppThemeConfig::instance().setTheme(theme);
        open();
        tapMenuRow(0);
        auto category = top<PieChartViewCtrl>();
        ASSERT_TRUE(category);
        category->timeLineSegmentAction(2);
        driver.advance(2.5);
        ASSERT_TRUE(category->pieChartMainViewObj() && category->pieChartMainViewObj()->pieChartView());
        auto& chart = *category->pieChartMainViewObj()->pieChartView()->pieChart();
        ASSERT_FALSE(chart.isAnimatingSlices());
        const auto picture = driver.render();
        int checked = 0;
        for (const auto& slice : chart.sliceLayers()) {
            const double span = slice->endAngle - slice->startAngle;
            if (span < 0.3)
                continue; // too thin to find a pixel clear of its edges and label
            // Off the bisector, where the label sits, and inside the wedge (a donut has a hole).
            const double angle = slice->startAngle + 0.2 * span;
            std::optional<ui::Point> inside;
            for (double fraction : { 0.9, 0.8, 0.7, 0.6, 0.5 }) {
                const ui::Point point { chart.pieCenter().x + chart.pieRadius() * fraction * std::cos(angle),
                    chart.pieCenter().y + chart.pieRadius() * fraction * std::sin(angle) };
                if (slice->path.contains(point)) {
                    inside = point;
                    break;
                }
            }
            ASSERT_TRUE(inside) << "no point of the slice at its angle";
            const auto pixel = picture.colorAt(chart.sliceView().convertPoint(*inside, nullptr));
            EXPECT_NEAR(pixel.r, slice->fillColor.r, 0.03) << "slice " << checked;
            EXPECT_NEAR(pixel.g, slice->fillColor.g, 0.03) << "slice " << checked;
            EXPECT_NEAR(pixel.b, slice->fillColor.b, 0.03) << "slice " << checked;
            ++checked;
        }
        EXPECT_GE(checked, 2) << "the month's chart has at least two large slices";
        window->setHidden(true);
        window.reset();
    }
}

class ReportsMenuOnTablet : public ReportsMenu {
protected:
    ReportsMenuOnTablet()
        : ReportsMenu("iPad")
    {
    }
};

TEST_F(ReportsMenuOnTablet, Snapshots)
{
    open();
    snapshot("reports_menu_tablet");
    tapMenuRow(0);
    auto category = top<PieChartViewCtrl>();
    ASSERT_TRUE(category);
    category->timeLineSegmentAction(2);
    EXPECT_EQ(category->pieChartMainViewObj()->frame().size.width, 768);
    snapshot("reports_category_month_tablet");
    back();
    tapMenuRow(2);
    snapshot("reports_top_expense_tablet");
    back();
    tapMenuRow(3);
    top<TimeLineReportViewCtrl>()->timeLineSegmentAction(1);
    snapshot("reports_timeline_month_tablet");
}

} // namespace
