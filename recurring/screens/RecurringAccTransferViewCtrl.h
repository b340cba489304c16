#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "interface/ScreenRefresher.h"
#include "recurring/screens/RecurringListViewCtrl.h"
#include "store/PurseAppModel.h"

// "Recurring Account Transfer": the repeating transfers between any of the store's accounts,
// newest start first, each naming both its accounts, its amount in the From account's currency;
// with none, one message row that ignores taps. Ended transfers stay listed, greyed, with
// "Expired". Tapping a transfer pushes its editor. The list changes nothing itself; it reloads
// each time it appears and whenever the store changes while it is in view. Main thread; made
// with std::make_shared, given setRootViewCtrl_ and pushed.
class RecurringAccTransferViewCtrl : public RecurringListViewCtrl {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateView();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
    // The row that says the list is empty opens nothing: the keys pass over it.
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<RecurringAccountTransfer>>& recurrArr_() const { return transfers_; }

private:
    std::vector<std::shared_ptr<RecurringAccountTransfer>> transfers_;
    ScreenRefresher storeRefresher_;
};
