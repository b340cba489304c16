#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"

#include "reports/TopReportMonthRecord.h"
#include "reports/screens/TopReportListViewCtrl.h"

// One category of the default account month by month over a period (the financial year of the
// date, as the top reports open it): one row per month with a non-zero total, oldest first,
// under the financial year's caption; a tap opens that month's transactions of the category.
// Reloads each time it is shown. Main thread; made with std::make_shared, the fields set before
// it loads.
class TopMonthlyReportViewCtrl : public TopReportListViewCtrl {
public:
    void viewDidLoad() override;
    void updateView() override;
    void backButtonTapped();

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;

    void setDayWeekMonthYearFlag_(int value) { dayWeekMonthYearFlag_ = value; }
    void setSelectedDate_(std::optional<base::Date> value) { selectedDate_ = std::move(value); }

private:
    std::optional<base::Date> selectedDate_;
    int dayWeekMonthYearFlag_ = 3;
    std::vector<TopReportMonthRecord> reportList_;

protected:
    std::size_t rowCount() const override { return reportList_.size(); }
    void openRow(std::size_t row) override;
};
