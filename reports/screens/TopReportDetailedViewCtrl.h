#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/data/Object.h"

#include "reports/screens/TopReportListViewCtrl.h"

// The transactions of one category of the default account in one day (midnight to midnight),
// week or month, newest first, each with its date, amount and comment; a tap opens the
// transaction's details. Reloads each time it is shown. Read only. Main thread; made with
// std::make_shared, the fields set before it loads.
class TopReportDetailedViewCtrl : public TopReportListViewCtrl {
public:
    void viewDidLoad() override;
    // Fetches the rows (also before the screen loads).
    void updateView() override;

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;

    const std::vector<std::shared_ptr<data::Object>>& reportList() const { return reportList_; }
    void setDayWeekMonthYearFlag_(int value) { dayWeekMonthYearFlag_ = value; }
    void setSelectedDate_(base::Date value) { selectedDate_ = std::move(value); }

private:
    base::Date selectedDate_;
    int dayWeekMonthYearFlag_ = 2; // 0 day, 1 week, anything else the month of the date
    std::vector<std::shared_ptr<data::Object>> reportList_;

protected:
    std::size_t rowCount() const override { return reportList_.size(); }
    void openRow(std::size_t row) override;
};
