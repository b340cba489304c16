#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "history/HistoryRow.h"
#include "interface/ScreenRefresher.h"

class AppFrame;
class RecentViewController;

// What the tablet's recent list asks of its opener: to open the editor of a tapped transaction,
// anchored at `rectFrame` (in the window). The editor tells the screen didUpdateCompleted() after
// a save and didDeleteTapped() when its delete is tapped.
class RecentViewControllerDelegate {
public:
    virtual ~RecentViewControllerDelegate() = default;
    virtual void recentViewControllerOpenRow(
        RecentViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense)
        = 0;
};

// The tablet's list of the default account's ten newest transactions (the side menu's "Recent"),
// from the account's recent-transactions snapshot: date, category, amount and comment on a
// stripe green for incomes and red for expenses, or one row saying there are none. Deleting goes
// through the editor's delete only (didDeleteTapped), after a confirmation, and applies to the row
// that was opened; a tapped row opens the editor through the delegate. A change of the store
// shows at once while the list is in view, and when it appears again otherwise. Main thread;
// made with std::make_shared.
class RecentViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 84;

    RecentViewController();
    ~RecentViewController() override;

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    void setDelegate(std::weak_ptr<RecentViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Reads the default account's snapshot into listContent_ and reloads the table.
    void fillTableDetails();
    // The editor's delete: asks, then deletes the row that was opened.
    void didDeleteTapped();
    void didUpdateCompleted();
    void deleteRecordFromTableView(const HistoryRow& row);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::vector<HistoryRow>& listContent() const { return listContent_; }
    const std::shared_ptr<ui::TableView>& recentTableView() const { return recentTableView_; }
    const std::optional<HistoryRow>& selectedRow() const { return selectedRow_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<ui::TableView> recentTableView_;
    std::vector<HistoryRow> listContent_;
    std::optional<HistoryRow> selectedRow_;
    std::weak_ptr<RecentViewControllerDelegate> delegate_;

    std::shared_ptr<RecentViewController> self();

    ScreenRefresher storeRefresher_;
};
