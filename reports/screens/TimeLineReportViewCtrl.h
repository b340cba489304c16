#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "interface/ScreenRefresher.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/DateRangeViewDelegate.h"
#include "reports/screens/ReportViewFactory.h"
#include "store/PurseAppModel.h"

class AppFrame;
class PieChartView;
namespace ui {
class Label;
class ScrollView;
class SegmentedControl;
}

// "Timeline Reports": for the default account and one week, month, financial year or custom
// range, the balance before the period, the period's income and expense and the balance at its
// end; below them a two-slice donut of expense against income, or a warning when the expenses
// exceed the income. Week, month and year step back and forward (forward only while the next
// period has begun); "Custom" asks for a range on the date-range screen, whose last day counts
// in full. A cancelled (or swiped-away) range choice goes back to the kind shown before. Every
// appearance recomputes the figures, and so does a change of the store while the screen is in
// view; nothing is kept when the screen is popped. Main thread;
// made with std::make_shared and handed the app frame before it loads.
class TimeLineReportViewCtrl : public ui::ViewController,
                               public DateRangeViewDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    TimeLineReportViewCtrl();

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateView();
    void timeLineSegmentAction(int segment);
    void prevNextSegmentAction(int segment);
    void backButtonTapped();
    void showReportForWeek(base::Date date);
    void showReportForMonth(base::Date date);
    void showReportForYear(base::Date date);
    void showReportForDateRangeWithStartDate(base::Date startDate, base::Date endDate);
    void calculateReportsForAccount(base::Date startDate, base::Date endDate);
    void updateTableValuesWithTotalIncome(
        const base::Decimal& income, const base::Decimal& expense, const base::Decimal& previousBalance);
    void drawPieChart();
    static std::vector<ui::Color> getSliceColors();
    void enableDisableUpDownSegmentForDate(ReportPeriodKind period, base::Date date);

    void selectedStartDate(base::Date startDate, base::Date endDate) override;
    void cancelDateRangeView() override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

    // The value shown in row 0 to 3 ("Balance", "Expense", "Income", "Previous Balance").
    std::string valueText(int row) const;

    static constexpr int kScrollTag = 101;
    static constexpr int kPeriodTag = 105;
    static constexpr int kHeaderTag = 300;
    static constexpr int kFirstValueTag = 301;

    double currentBalancePer() const { return currentBalancePer_; }
    int currentSelectedTimeLine() const { return currentSelectedTimeLine_; }
    const std::shared_ptr<ui::SegmentedControl>& periodControl() const { return periodControl_; }
    const std::shared_ptr<PieChartView>& pieChartView() const { return pieChartView_; }
    const std::shared_ptr<ui::View>& pieChart() const { return pieChart_; }
    const std::shared_ptr<ui::SegmentedControl>& prevNextSegment() const { return prevNextSegment_; }
    const std::string& selectedDurationString() const { return selectedDurationString_; }
    const std::shared_ptr<ui::Label>& warningLabel() const { return warningLabel_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_;
    int currentSelectedTimeLine_ = 0; // 0 Week, 1 Month, 2 Year, -1 Custom
    int tempTimeline_ = 0;
    base::Date selectedWeekDate_;
    base::Date selectedMonthDate_;
    base::Date selectedYearDate_;
    std::optional<base::Date> startDate_;
    std::optional<base::Date> endDate_;
    std::string selectedDurationString_;
    base::Decimal totalIncome_;
    base::Decimal totalExpense_;
    double currentBalancePer_ = -1;
    std::shared_ptr<ui::View> pieChart_;
    std::shared_ptr<PieChartView> pieChartView_;
    std::shared_ptr<ui::Label> warningLabel_;
    std::shared_ptr<ui::SegmentedControl> prevNextSegment_;
    std::shared_ptr<ui::SegmentedControl> periodControl_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::string> tableTextArr_;

    std::shared_ptr<AccountRecord> account() const;
    void showPeriod(int kind, base::Date& date);

    std::unique_ptr<ReportViewFactory> reportViewFac_;
    std::string values_[4];
    ScreenRefresher storeRefresher_;
};
