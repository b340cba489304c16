#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "interface/ScreenRefresher.h"
#include "recurring/screens/RecurringListViewCtrl.h"
#include "store/PurseAppModel.h"

// "Recurring Income & Expense": the repeating incomes and expenses of every account, each row
// naming its account and showing its amount in that account's currency, in two sections ("Recurring Incomes",
// "Recurring Expenses"), each newest start first; an empty section shows its message row. Ended templates stay listed,
// greyed, with "Expired". Tapping a template opens its editor: pushed on a phone, presented as a page sheet in its own
// navigation controller on a tablet. The list changes nothing itself; it reloads each time it
// appears and whenever the store changes while it is in view (under an editor's sheet as well).
// Main thread; made with std::make_shared, given setRootViewCtrl_ and pushed.
class RecurringTransViewCtrl : public RecurringListViewCtrl {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Reloads both sections from the store.
    void updateView();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
    // The row that says the list is empty opens nothing: the keys pass over it.
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<RecurringTransactions>>& recurrIncomeArr_() const { return incomes_; }
    const std::vector<std::shared_ptr<RecurringTransactions>>& recurrExpenseArr_() const { return expenses_; }

private:
    const std::vector<std::shared_ptr<RecurringTransactions>>& section(int index) const
    {
        return index == 0 ? incomes_ : expenses_;
    }

    std::vector<std::shared_ptr<RecurringTransactions>> incomes_;
    std::vector<std::shared_ptr<RecurringTransactions>> expenses_;
    ScreenRefresher storeRefresher_;
};
