#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "history/HistoryRow.h"
#include "history/screens/HistoryFilterViewDelegate.h"
#include "history/screens/HistoryViewControllerObserver.h"
#include "interface/ScreenRefresher.h"
#include "store/PurseAppModel.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
}
class AppFrame;
class AppTheme;
class NoResultsLabel;
class AmountFormatter;
class HistoryController;
class HistoryViewControllerDelegate;

// The History screen: the transactions of one account in one period (a day, a week, a month, a
// calendar year or all time), newest first, under a header with the period's name, the income
// and expense sums and counts, and the account's balance. The user steps between periods,
// picks the kind of period, switches the account, searches the loaded period by category or
// comment (the field always in sight above the rows; Ctrl+F goes to it, Cancel empties it, and
// the results follow every reload), opens a row (through the delegate) and deletes rows, always
// after a confirmation.
//
// Loads run on a background queue and are installed on the main queue; a load that a later one
// overtook is dropped, and each load brings its rows and its header together. Rows on screen are
// value copies, and every deletion names the row captured when it was asked for, never a row
// number that a reload may have moved. Any change of the store (a save elsewhere, a catch-up, a
// restore) loads the period again while the screen is in view; out of view it loads on appearing.
// Coming back into view with nothing changed (no save, the same account, period and theme, no row
// come of age since the read: HistoryListing::changesAt), the screen shows the rows it holds.
//
// The creator sets the root controller before the screen is first shown, and may set a delegate
// that opens the editor. Main thread; made with std::make_shared.
class HistoryViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::SearchBarDelegate,
                              public HistoryFilterViewDelegate,
                              public HistoryViewControllerObserver {
public:
    HistoryViewController();
    ~HistoryViewController() override;

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    void setDelegate(std::weak_ptr<HistoryViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Escape while a search is on show ends it, as Cancel does, wherever on the screen the keys
    // are (the field, its scope bar, the rows).
    bool performCancelAction() override;
    // Puts the keyboard in the search field with its text selected; the view is made first when
    // it was not yet. The app's Ctrl+F (a shortcut of its window) comes here.
    void focusSearchField();

    // Reads the current period again (in the background) and shows it.
    void loadTableView();
    void didUpdateCompleted() { loadTableView(); }
    // The editor's delete: asks to confirm deleting the row that was opened.
    void didDeleteTapped();
    void didFilterTypeSelected(int filterType) override;
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account);
    void didDeleteBtnTapped(int row) override;
    // Deletes the row (when it is still there) and takes it off the screen.
    void deleteRecordFromTableView(const HistoryRow& row);
    // Searches the loaded period with the bar's text and scope and shows what it finds.
    void updateSearchResults();

    void previousDateTapped();
    void nextDateTapped();
    void filterButtonTapped();
    void accountSelectionViewButtonTapped();

    // Table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    // A row stands for its income or expense: the keys stay on it when the list is read again.
    std::string identityForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // Search bar.
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
    void searchBarTextDidEndEditing(ui::SearchBar& bar) override;
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;
    void searchBarSelectedScopeButtonIndexDidChange(ui::SearchBar& bar, int index) override;
    // Tab left the field, Cancel and the scope bar with nothing typed: the search ends, as Cancel.
    void searchBarKeysDidLeave(ui::SearchBar& bar) override;

    // The rows on show: the search results while searching, else the period's rows.
    const std::vector<HistoryRow>& listOnShow() const;
    // Whether a load has not been installed (or dropped) yet.
    bool isLoading() const { return loadsInFlight_ > 0; }
    // For tests that count what the app's frames draw: while set, every History screen's load
    // keeps its next frame waiting this long for its answer (quickAnswerWait), so that a loaded
    // machine does not show the loader where a quick one would not. It stays until set to nothing.
    static void setQuickAnswerWaitForTesting(std::optional<std::chrono::milliseconds> wait);

    const std::shared_ptr<ui::Label>& accountBalanceLabel() const { return accountBalanceLabel_; }
    const std::shared_ptr<ui::Label>& accountNameLabel() const { return accountNameLabel_; }
    const std::shared_ptr<ui::Label>& historyDateLabel() const { return historyDateLabel_; }
    bool isSearchActive() const { return isSearchActive_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& loaderView() const { return loaderView_; }
    const std::shared_ptr<ui::Button>& nextDateBtn() const { return nextDateBtn_; }
    const std::shared_ptr<ui::Button>& prevDateBtn() const { return prevDateBtn_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& totalExpenseCountLabel() const { return totalExpenseCountLabel_; }
    const std::shared_ptr<ui::Label>& totalExpenseLabel() const { return totalExpenseLabel_; }
    const std::shared_ptr<ui::Label>& totalIncomeCountLabel() const { return totalIncomeCountLabel_; }
    const std::shared_ptr<ui::Label>& totalIncomeLabel() const { return totalIncomeLabel_; }
    const std::vector<HistoryRow>& transactionSearchArr() const { return transactionSearchArr_; }
    const std::vector<HistoryRow>& transactionsArr() const { return transactionsArr_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::shared_ptr<base::NumberFormatter> selectedAmountFormatter_;
    std::shared_ptr<AmountFormatter> amountFormatter_;
    std::shared_ptr<HistoryController> historyCrl_;
    std::vector<HistoryRow> transactionsArr_;
    std::vector<HistoryRow> transactionSearchArr_;
    bool isSearchActive_ = false;
    // The row opened last, for the editor's delete.
    std::optional<HistoryRow> selectedRow_;
    std::array<ui::Color, 4> colors_;

    std::shared_ptr<ui::View> navBarContainerView_;
    std::shared_ptr<ui::Label> accountNameLabel_;
    std::shared_ptr<ui::Label> accountBalanceLabel_;
    std::shared_ptr<ui::Button> accSelectionBtn_;
    std::shared_ptr<ui::View> dateContainerView_;
    std::shared_ptr<ui::Label> historyDateLabel_;
    std::shared_ptr<ui::Button> filterBtn_;
    std::shared_ptr<ui::Button> prevDateBtn_;
    std::shared_ptr<ui::Button> nextDateBtn_;
    std::shared_ptr<ui::View> totalIncExpView_;
    std::shared_ptr<ui::Label> incomeLabel_;
    std::shared_ptr<ui::Label> expenseLabel_;
    std::shared_ptr<ui::Label> totalIncomeLabel_;
    std::shared_ptr<ui::Label> totalExpenseLabel_;
    std::shared_ptr<ui::Label> totalIncomeCountLabel_;
    std::shared_ptr<ui::Label> totalExpenseCountLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> loaderView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<NoResultsLabel> noResultsLabel_; // the table's background: a search found nothing
    std::shared_ptr<ui::SearchBar> searchBar_;

protected:
    // Reads one period; runs on a background thread. Tests replace it to hold a load back.
    virtual HistoryListing fetchListing(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const;
    // How long a load keeps the screen's next frame waiting for its answer: an answer within it goes
    // on screen with that frame (a tab switch is one frame); a later one shows the loader first.
    virtual std::chrono::milliseconds quickAnswerWait() const;

private:
    std::shared_ptr<HistoryViewController> self();
    void buildViews();
    void layoutViews();
    void setColors();
    void install(const HistoryListing& listing);
    void confirmDeletion(const HistoryRow& row);
    void setNextButton();
    void sizeSearchBar();
    // Finds the search's rows in the loaded period (transactionSearchArr_) and says "No results"
    // when a typed search finds none. The list is not read again.
    void findSearchResults();
    // findSearchResults, then reads the list again unless it showed these same rows (identities).
    void showSearchResults(const std::vector<std::string>& shownBefore);
    // Whether the ring is on a row of the list.
    bool isRingOnRow();
    // After a reload of the same period: a list scrolled away from its top brings the first row
    // not in `shownBefore` (identities) into sight; where the ring is on a row, that row instead.
    void bringAddedRowIntoSight(const std::set<std::string>& shownBefore);
    std::weak_ptr<HistoryViewControllerDelegate> delegate_;
    std::uint64_t loadGeneration_ = 0; // the load whose answer may still be installed
    int loadsInFlight_ = 0;
    // What the rows on show were read for: their account and period.
    std::weak_ptr<AccountRecord> installedAccount_;
    std::string installedDate_;
    // What the last load was asked for: while the screen would ask the same, nothing was saved
    // (storeRefresher_ is not stale) and the listing's changesAt has not come, the screen coming
    // back into view shows the rows it holds without reading them again.
    struct LoadedFor {
        std::weak_ptr<AccountRecord> account;
        base::Date date;
        int kind = 0;
        std::weak_ptr<const AppTheme> theme; // the rows take their colours from it as they are made
        bool upcoming = false; // whether rows after now are shown
        bool operator==(const LoadedFor& other) const;
    };
    LoadedFor loadingFor() const;
    // Whether the rows held (or being read) are those the screen would read now.
    bool holdsCurrentRows() const;
    std::optional<LoadedFor> loadedFor_;
    std::optional<base::Date> changesAt_; // of the listing installed last
    std::string shownTrace_; // what the last installed listing logged
    bool appearing_ = false; // between viewWillAppear and viewDidAppear
    ScreenRefresher storeRefresher_;
};
