#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "reports/screens/PieChartData.h"

class AppFrame;
class PieChartView;
namespace ui {
class Label;
}

// The body of the category report for one PieChartData: a donut of the slices (with a grey
// slice for "Others" when some categories fall there, every slice labelled with its share of
// the whole total) above a legend table with a coloured dot, the name and the amount of each
// slice, then the "Others" section; or, with nothing to show, the notice "No data is available
// for this duration". Everything scrolls in one scroll view. Amounts are formatted once, by the
// default account's currency formatter. Main thread; made with make().
class PieChartMainView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<PieChartMainView> make(
        const ui::Rect& frame, PieChartData data, std::weak_ptr<AppFrame> rootViewCtrl);
    PieChartMainView(const ui::Rect& frame, PieChartData data, std::weak_ptr<AppFrame> rootViewCtrl);

    // The eight slice colours, also the legend's dots.
    static std::vector<ui::Color> getSliceColors();
    void setPiechart();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;

    const PieChartData& pieChartDataObj_() const { return data_; }
    const std::shared_ptr<ui::ScrollView>& scrollView_() const { return scrollView_value_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_value_; }
    const std::shared_ptr<PieChartView>& pieChartView() const { return pieChartView_; }
    const std::shared_ptr<ui::Label>& noDataLbl_() const { return noDataLbl_value_; }

    // Tall enough for the ring's share labels: the ring's centre lies 120 below the chart's top
    // and the labels' centres 110 further out, so a label straight below ends 236 down.
    static constexpr double kChartHeight = 250;
    static constexpr double kRowHeight = 40;

private:
    PieChartData data_;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::vector<ui::Color> legendColorArr_;
    std::shared_ptr<ui::ScrollView> scrollView_value_;
    std::shared_ptr<ui::TableView> tableView_value_;
    std::shared_ptr<PieChartView> pieChartView_;
    std::shared_ptr<ui::Label> noDataLbl_value_;
};
