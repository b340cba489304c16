#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "widget/TodayDataClient.h"
#include "widget/TodayExpenseData.h"

// The Today widget's list: one section per account (its name and balance in the header) with up
// to five of the day's transactions, newest first (time, a dot for income or expense, category,
// amount). It reads the shared data when made and again on reloadData(). When nothing can be
// shown (no file, a damaged file, no records for today) it says "No data"; while the app's
// passcode lock is on it says "Tallibo is locked" in place of the list, never showing a balance
// or a transaction. Times follow the locale's clock (24-hour or 12-hour with its marker). Main
// thread.
class TodayTableView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int kMaximumRows = 5;
    static constexpr double kRowHeight = 30;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFooterHeight = 1;
    // Tags of the header's and the rows' subviews.
    static constexpr int kNameTag = 1000, kBalanceTag = 3000, kCategoryTag = 4000, kAmountTag = 5000, kTimeTag = 6000,
                         kDotTag = 7000;

    // Builds the table and loads the data of `client`.
    static std::shared_ptr<TodayTableView> create(const ui::Rect& frame, TodayDataClient client = TodayDataClient());

    // Reads the shared data again and shows it.
    void reloadData();
    // Recomputes the height, resizes and reloads the table.
    void reloadTableData();
    // The rows' and headers' height (tableheight_) plus 20.
    double todayTableViewCtrlHeight();
    // The time of `date` in the current locale's short time format ("14:23", "2:23 PM").
    static std::string dateFormatter(base::Date date);

    const std::vector<TodayExpenseData>& records() const { return tdcArr_; }
    bool isLocked() const { return locked_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& noDataLabel() const { return noDataLbl_; }

    // ui::TableViewDataSource, ui::TableViewDelegate
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;

    explicit TodayTableView(const ui::Rect& frame, TodayDataClient client);

protected:
    void layoutSubviews() override;

private:
    int rowsInSection(int section) const;
    static bool isDark();

    std::shared_ptr<ui::TableView> tableView_;
    float tableheight_ = 0;
    std::shared_ptr<ui::Label> accNameLbl_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Label> balValLbl_;
    std::vector<TodayExpenseData> tdcArr_;

    std::shared_ptr<ui::Label> noDataLbl_;
    TodayDataClient client_;
    bool locked_ = false;
};
