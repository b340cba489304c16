#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "store/HomeViewData.h"

namespace base {
class NumberFormatter;
}
namespace ui {
class Button;
class Label;
}
class PieChartView;

// The dashboard's full-screen popup behind its two top tables: the expense categories of the
// dashboard's period with their totals ("Top Categories") or its largest single expenses ("Top
// Expenses"). The first eight rows are the slices of a donut and carry their slice colour; any
// further rows follow under "OTHER EXPENSE CATEGORIES" or "OTHER EXPENSES" with grey markers.
// Opens with a spring from 0.4 of its size and closes the same way, then removes itself.
//
// Use, as the dashboard does:
//     auto popup = TopExpenseCategoriesView::make(topView.bounds(), isCategory, date, filterType);
//     popup->setAmountFormatter(formatter);
//     popup->loadView(rows);        // the whole list behind the tapped table
//     topView.addSubview(popup);
// `filterType` is the dashboard's period kind (0 day, 1 month, 2 financial year). Main thread.
class TopExpenseCategoriesView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<TopExpenseCategoriesView> make(
        const ui::Rect& frame, bool isCategory, base::Date date, std::int64_t selectedFilterType);
    TopExpenseCategoriesView(const ui::Rect& frame, bool isCategory, base::Date date, std::int64_t selectedFilterType);

    void setAmountFormatter(std::shared_ptr<base::NumberFormatter> formatter)
    {
        amountFormatter_ = std::move(formatter);
    }
    void loadView(const std::vector<HomeViewData>& rows);
    void closeButtonTapped();
    void openInAnimation();
    void closeInAnimation();
    static std::vector<ui::Color> getSliceColors();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

    const std::vector<HomeViewData>& topDataArr_() const { return top_; }
    const std::vector<HomeViewData>& otherDataArr_() const { return others_; }
    const std::shared_ptr<PieChartView>& pieChartView_() const { return pieChartView_value_; }
    const std::shared_ptr<ui::TableView>& tableView_() const { return tableView_value_; }
    const std::shared_ptr<ui::Label>& navTitleLabel_() const { return navTitleLabel_value_; }
    const std::shared_ptr<ui::Label>& headerDateLabel_() const { return headerDateLabel_value_; }
    bool isClosing() const { return closing_; }

    static constexpr std::size_t kTopRows = 8;

protected:
    void layoutSubviews() override;

private:
    void logSlices() const;
    void setup();
    void setColors();

    bool iscategory_;
    base::Date selectedDate_;
    std::int64_t selectedFilterType_;
    std::shared_ptr<base::NumberFormatter> amountFormatter_;
    std::vector<HomeViewData> top_;
    std::vector<HomeViewData> others_;
    std::vector<ui::Color> sliceColors_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navTitleLabel_value_;
    std::shared_ptr<ui::Label> headerDateLabel_value_;
    std::shared_ptr<ui::Button> doneBtn_;
    std::shared_ptr<PieChartView> pieChartView_value_;
    std::shared_ptr<ui::TableView> tableView_value_;
    bool closing_ = false;
};
