#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "accounts/screens/CurrencyListViewDelegate.h"
#include "store/PurseAppModel.h"
#include "store/VXCurrencyList.h"

namespace ui {
class Button;
class Label;
}
class AppFrame;

// The popup that changes one account's currency: every currency of the currency table with its
// symbol, the account's own ticked, a search field (names that begin with the text or hold a word
// that does, letter case ignored) and an A to Z index. Tapping a row saves the account's new
// currency at once (a failed save is rolled back and shown), tells the delegate and closes.
// Main thread; made with make(), then added to the window by the caller.
class CurrencyListView : public ui::View,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::SearchBarDelegate {
public:
    // A modal key scope while it shows: Enter is doneButtonTapped, Escape is cancelButtonTapped.
    bool performDefaultAction() override
    {
        doneButtonTapped();
        return true;
    }
    bool performCancelAction() override
    {
        cancelButtonTapped();
        return true;
    }
    static std::shared_ptr<CurrencyListView> make(
        const ui::Rect& frame, const std::shared_ptr<AccountRecord>& account, std::weak_ptr<AppFrame> root);
    explicit CurrencyListView(const ui::Rect& frame);

    void setCurrencyDelegate_(std::weak_ptr<CurrencyListViewDelegate> delegate)
    {
        currencyDelegate_ = std::move(delegate);
    }
    // Scrolls the row into view a moment after opening.
    void scrollToIndex(int row);
    void doneButtonTapped();
    void cancelButtonTapped();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView& tableView) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
    int sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title, int index) override;

    bool searchBarShouldBeginEditing(ui::SearchBar& bar) override;
    bool searchBarShouldEndEditing(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;

    const std::shared_ptr<ui::TableView>& tableView_() const { return tableView_value_; }
    ui::SearchBar& searchBar() const { return *searchBar_; }
    // The records the table shows now (the filtered ones while searching).
    const std::vector<CurrencyRecord>& shownList() const;

protected:
    void layoutSubviews() override;

private:
    void build();
    void setColors();
    void openInAnimation();
    void closeInAnimation();

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<ui::Button> cancelBtl_;
    std::shared_ptr<ui::Label> accountNameLabel_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::TableView> tableView_value_;

    std::shared_ptr<AccountRecord> account_;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::vector<CurrencyRecord> currencyList_;
    std::vector<CurrencyRecord> currencyFilteredList_;
    bool isSearchActive_ = false;
    bool closing_ = false;
    std::weak_ptr<CurrencyListViewDelegate> currencyDelegate_;
};
