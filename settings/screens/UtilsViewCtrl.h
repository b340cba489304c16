#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class AppFrame;

// The Utilities menu: Account Transfer and Recurring Transactions under "Transaction", Backup /
// Restore under "Email Backup", and Email Transactions, Upload Spreadsheet and Cloud Sync under
// "Export". Account Transfer needs at least two accounts; with fewer it says
// so. The menu reloads each time it appears. Main thread; made with std::make_shared.
class UtilsViewCtrl : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int kTableTag = 1000;

    UtilsViewCtrl();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateView();
    void backButtonTapped();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::vector<std::vector<std::string>> cellTitleNameArr_; // localised once, when the view loads
    std::vector<std::vector<std::string>> cellImageNameArr_;

    void openAccountTransfer(ui::TableView& tableView, const ui::IndexPath& indexPath);
    void openExportPopup(ui::TableView& tableView, const ui::IndexPath& indexPath);

    std::shared_ptr<ui::TableView> tableView_;
};
