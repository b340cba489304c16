#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/NumberFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "history/HistoryRow.h"
#include "history/screens/HistoryViewControllerObserver.h"
#include "interface/ScreenRefresher.h"
#include "store/PurseAppModel.h"

class AppFrame;
class AmountFormatter;
class HistoryController;
class RecentTransactionViewController;

// What the recent list asks of its opener: to open the editor of a tapped transaction, anchored
// at `rectFrame` (in the window). The editor tells the screen didUpdateCompleted() after a save
// and didDeleteTapped() when its delete is tapped.
class RecentTransactionViewControllerDelegate {
public:
    virtual ~RecentTransactionViewControllerDelegate() = default;
    virtual void recentTransactionsOpenRow(
        RecentTransactionViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense)
        = 0;
};

// The default account's ten newest transactions, from its recent-transactions snapshot, opened
// modally by the home screen's recent button. A row opens the editor (through the delegate) and
// is deleted after a confirmation, from its delete button, a left swipe or the editor; the answer
// applies to the transaction asked about, whatever happened to the list meanwhile. A change of the
// store shows at once while the list is in view, and when it appears again otherwise.
// The opener sets the root controller first and presents it in a navigation controller.
// Main thread; made with std::make_shared.
class RecentTransactionViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public HistoryViewControllerObserver {
public:
    RecentTransactionViewController();
    ~RecentTransactionViewController() override;

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    void setDelegate(std::weak_ptr<RecentTransactionViewControllerDelegate> delegate)
    {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Reads the snapshot of the default account again.
    void loadTableView();
    void backButtonTapped();
    void didDeleteBtnTapped(int row) override;
    void didDeleteTapped();
    void didUpdateCompleted() { loadTableView(); }
    void deleteRecordFromTableView(const HistoryRow& row);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    // A row stands for its income or expense: the keys stay on it when the list is read again.
    std::string identityForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<HistoryRow>& transactionsArr() const { return transactionsArr_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<HistoryController> historyCrl_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::shared_ptr<AmountFormatter> amountFormatter_;
    std::shared_ptr<base::NumberFormatter> selectedAmountFormatter_;
    std::vector<HistoryRow> transactionsArr_;
    std::optional<HistoryRow> selectedRow_; // the row opened last, for the editor's delete
    std::array<ui::Color, 4> colors_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> emptyLabel_; // says so when the account has no recent transaction

    std::shared_ptr<RecentTransactionViewController> self();
    void showEmptyMessageIfNeeded();
    void confirmDeletion(const HistoryRow& row);
    std::weak_ptr<RecentTransactionViewControllerDelegate> delegate_;
    ScreenRefresher storeRefresher_;
};
