#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "store/PurseAppModel.h"

class AppFrame;

// "Recurring Account Transfer": the repeating transfers the frame's default account gives or
// receives, newest start first; with none, one message row that ignores taps. Ended transfers
// stay listed, greyed, with "Expired". Tapping a transfer pushes its editor. The list changes
// nothing itself and reloads each time it appears. Main thread; made with std::make_shared,
// given setRootViewCtrl_ and pushed.
class RecurringAccTransferViewCtrl : public ui::ViewController,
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
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<RecurringAccountTransfer>>& recurrArr_() const { return transfers_; }
    ui::TableView* tableView() const { return tableView_.get(); }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::vector<std::shared_ptr<RecurringAccountTransfer>> transfers_;
    std::shared_ptr<ui::TableView> tableView_;
};
