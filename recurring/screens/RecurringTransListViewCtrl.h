#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recurring/screens/RecurringListViewCtrl.h"

// "Recurring Transactions": the small menu from which the user reaches the two lists of
// repeating items, "Recurring Account Transfer" and "Recurring Income & Expense". Each row pushes
// its list and hands it the same app frame. Reads and writes no data itself. Main thread; made
// with std::make_shared, given setRootViewCtrl_ and pushed.
class RecurringTransListViewCtrl : public RecurringListViewCtrl {
public:
    void viewDidLoad() override;
    void updateView() { }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::vector<std::string> cellTitleNameArr_; // localised once, when the view loads
    std::vector<std::string> cellImageNameArr_;
};
