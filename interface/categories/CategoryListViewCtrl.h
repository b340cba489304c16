#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/SearchBar.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The shared body of the pushed "Select Category" lists (SelectIncCatViewController and
// SelectExpCatViewController): every category name of one kind in alphabetical order, a search
// field over the list, an A–Z index bar beside it and a "+" that presents the new-category screen
// of the kind. A tap ticks a name; the ticked name is reported once, as the screen is left
// (unless "+" was tapped since it last appeared). The search keeps the names that contain the
// text, ignoring case and accents; an empty text lists every name. A letter of the index bar
// scrolls to the first name after it.
//
// The names are read on a background queue and installed on the main queue. Main thread; made
// with std::make_shared, given setSelectedIncCat_ (and a delegate) before it is pushed.
class CategoryListViewCtrl : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::SearchBarDelegate,
                             public ui::SectionIndexBarDataSource {
public:
    static constexpr double kRowHeight = 50;

    void setSelectedIncCat_(std::string name) { selectedIncCat_ = std::move(name); }
    const std::string& selectedIncCat_value() const { return selectedIncCat_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pops the screen (which reports).
    void backButtonTapped();
    // Reads the names again (off the main thread) and reloads.
    void updateView();
    void fillTableData();
    void showNewCategoryView();
    // Takes a name the new-category screen stored: ticks it, reads the names again and comes back.
    void takeNewCategory(const std::string& name);

    bool isLoading() const { return loadsInFlight_ > 0; }
    bool isExpense() const { return isExpense_; }
    const std::vector<std::string>& activeNames() const { return filter_ ? incomeCatFilterArr_ : incomeCatArr_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::SearchBar* searchBar() const { return searchController_ ? &searchController_->searchBar() : nullptr; }
    ui::SectionIndexBar* indexView() const { return indexView_.get(); }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
    void searchBarTextDidEndEditing(ui::SearchBar& bar) override;

    std::vector<std::string> sectionIndexTitles(ui::SectionIndexBar& bar) override;
    void sectionIndexBarDidSelectTitle(ui::SectionIndexBar& bar, const std::string& title, int index) override;

protected:
    explicit CategoryListViewCtrl(bool isExpense);

    virtual void report(const std::string& name) = 0;
    // The new-category screen of the kind, with this screen as its delegate.
    virtual std::shared_ptr<ui::ViewController> makeNewCategoryScreen() = 0;

private:
    std::shared_ptr<CategoryListViewCtrl> self();

    const bool isExpense_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::SearchController> searchController_;
    std::shared_ptr<ui::SectionIndexBar> indexView_;
    std::vector<std::string> incomeCatArr_; // every name of the kind
    std::vector<std::string> incomeCatFilterArr_; // the names that match the search
    bool filter_ = false;
    std::string selectedIncCat_;
    bool isAddBtnPressed_ = false;
    bool reported_ = false;
    int loadsInFlight_ = 0;
};
