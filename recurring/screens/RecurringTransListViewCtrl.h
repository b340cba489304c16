#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class AppFrame;

// "Recurring Transactions": the small menu from which the user reaches the two lists of
// repeating items, "Recurring Account Transfer" and "Recurring Income & Expense". Each row pushes
// its list and hands it the same app frame. Reads and writes no data itself. Main thread; made
// with std::make_shared, given setRootViewCtrl_ and pushed.
class RecurringTransListViewCtrl : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void backButtonTapped();
    void updateView() { }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    ui::TableView* tableView() const { return tableView_.get(); }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::vector<std::string> cellTitleNameArr_; // localised once, when the view loads
    std::vector<std::string> cellImageNameArr_;
    std::shared_ptr<ui::TableView> tableView_;
};
