#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/SearchBar.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "store/PurseAppModel.h"
#include "store/VXCurrencyList.h"

class AppFrame;

// The currency list: every currency with its symbol, the account's own one ticked and chosen (the
// keys start on it), a search field above the list that takes what is typed, and an A-to-Z index. Choosing a currency
// stores its code in the account, saved at once (and, for the default account, refreshes the app's amount formatter)
// and closes the screen. A save that fails keeps the old currency and the screen, and says so.
// Amounts already stored are not converted. Main thread; made with std::make_shared.
class CurrencyListTableViewCtrl : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::SearchBarDelegate,
                                  public ui::SectionIndexBarDataSource {
public:
    static constexpr double kRowHeight = 50;

    CurrencyListTableViewCtrl() = default;

    void setIsDefault_(bool isDefault) { isDefault_ = isDefault; }
    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    void setAccount_(std::shared_ptr<AccountRecord> account) { account_ = std::move(account); }

    // The row the index scrolls to for `letter`: the first row after the first whose name sorts
    // after the letter (ignoring case), else the last row. Requires: `list` is not empty.
    static int rowForIndexLetter(const std::vector<CurrencyRecord>& list, const std::string& letter);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateView();
    void backButtonTapped();
    void fillTableData();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The account's currency: the list opens with the keys and the ring on it.
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView& tableView) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;

    std::vector<std::string> sectionIndexTitles(ui::SectionIndexBar& bar) override;
    void sectionIndexBarDidSelectTitle(ui::SectionIndexBar& bar, const std::string& title, int index) override;

    // The list in force: the filtered one while a search is on, else the whole table.
    const std::vector<CurrencyRecord>& currentList() const;

    const std::shared_ptr<ui::SectionIndexBar>& indexView() const { return indexView_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<AccountRecord> account_;
    std::vector<CurrencyRecord> currencyFilterArr_;
    bool isDefault_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<ui::SectionIndexBar> indexView_;
    std::shared_ptr<ui::SearchBar> searchBar_;

    bool filter_ = false;
    bool appeared_ = false;
};
