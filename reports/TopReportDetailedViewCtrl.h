#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/data/Object.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class AppFrame;

// The transactions of one category of the default account in one day (midnight to midnight),
// week or month, newest first, each with its date, amount and comment; a tap opens the
// transaction's details. Reloads each time it is shown. Read only. Main thread; made with
// std::make_shared, the fields set before it loads.
class TopReportDetailedViewCtrl : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Fetches the rows (also before the screen loads).
    void updateView();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::string category_;
    bool isIncome_ = false;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    base::Date selectedDate_;
    int dayWeekMonthYearFlag_ = 2; // 0 day, 1 week, anything else the month of the date
    std::vector<std::shared_ptr<data::Object>> reportList_;
    std::shared_ptr<ui::TableView> tableView_;

    static constexpr int kTableTag = 500;
};
