#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "reports/TopReportMonthRecord.h"

class AppFrame;

// One category of the default account month by month over a period (the financial year of the
// date, as the top reports open it): one row per month with a non-zero total, oldest first,
// under the financial year's caption; a tap opens that month's transactions of the category.
// Reloads each time it is shown. Main thread; made with std::make_shared, the fields set before
// it loads.
class TopMonthlyReportViewCtrl : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateView();
    void backButtonTapped();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::string category_;
    bool isIncome_ = false;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::optional<base::Date> selectedDate_;
    int dayWeekMonthYearFlag_ = 3;
    std::vector<TopReportMonthRecord> reportList_;
    std::shared_ptr<ui::TableView> tableView_;

    static constexpr int kTableTag = 500;
};
