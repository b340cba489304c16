#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/NotificationCenter.h"

#include "entry/screens/category/CategorySearchGrid.h"
#include "entry/screens/category/NewCategoryViewDelegate.h"
#include "entry/screens/category/SelectAllCategoryDelegate.h"
#include "interface/categories/CategoryLists.h"
#include "interface/popups/PopupFrameView.h"

// The popup in which the user picks the category of an income or an expense: a search field over
// a grid of icon cells, first the most used categories under "Recent" (at most 8, never
// filtered), then every group of the kind with its categories. The search keeps the categories
// whose names contain the text, ignoring case and accents; an empty text shows every category.
// The chosen category is marked with a border and scrolled into view when it is not among the
// recent ones.
//
// A tap on a cell tells the delegate at once and closes the popup half a second later; Close
// tells nobody. "New Category" opens the new-category popup over the window; a category stored
// there becomes the choice (the delegate is told) and the picker stays open on the new list.
//
// The lists are read on a background queue and installed on the main queue, and read again each
// time the store announces a change (StoreEvents), so that a category another program deleted
// leaves the grid and Recent while the popup is open. Recent offers only categories there are.
// Main thread; made with create() and added to the window by the opener:
//
//     auto picker = SelectAllCategoriesView::create(window.bounds(), currentName, isExpense);
//     picker->setDelegate_(form);
//     window.presentOverlay(picker);
// Typing goes to its search field, which takes what nothing else takes.
class SelectAllCategoriesView : public PopupFrameView, public CategorySearchGrid, public NewCategoryViewDelegate {
public:
    static constexpr int kRecentCount = 8;
    static constexpr double kCloseDelay = 0.5;

    static std::shared_ptr<SelectAllCategoriesView> create(
        const ui::Rect& frame, const std::string& selectedCategory, bool isExpense);

    void setDelegate_(std::weak_ptr<SelectAllCategoryDelegate> delegate) { delegate_ = std::move(delegate); }

    // Reads the lists off the main thread, then reloads the grid and scrolls to the choice.
    void loadData();
    // Brings the chosen category into view unless it is among the recent ones.
    void scrollToItem();
    bool isCollectionViewEmpty() const;
    void closeButtonTapped();
    void addCategoryButtonTapped();
    void setColors();

    // What the popup shows, for its owner and tests.
    bool isLoading() const { return loadsInFlight_ > 0; }
    bool isExpense() const { return isExpense_; }
    const std::string& selectedSubCategory() const { return selectedSubCategory_; }
    std::int64_t selectedIconIdx() const { return selectedIconIdx_; }
    const std::vector<CategoryGroupData>& activeGroups() const;
    // The most used categories shown under "Recent": while searching, only those that match.
    std::vector<FrequentCategory> recentCategories() const;
    // Whether a search is on and matched nothing ("No results" shows).
    bool isSearchEmpty() const;
    ui::CollectionView& collectionView() const { return *collectionView_; }
    ui::SearchBar& searchBar() const { return *searchBar_; }
    const CategoryAddButton& addButton() const { return *addButton_; }

    // Grid.
    int numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView& view, ui::CollectionElementKind kind, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> indexPathForChosenItem(ui::CollectionView& view) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView& view, int section) override;

    // Search.
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;

    // New category.
    void didEnterCategory(const std::string& name, std::int64_t iconIdx) override;

    SelectAllCategoriesView(const ui::Rect& frame, const std::string& selectedCategory, bool isExpense);

protected:
    void doneTapped() override { closeButtonTapped(); }
    void cancelTapped() override { closeButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;
    void addButtonWidthChanged() override { setNeedsLayout(); }

private:
    // Where a read leaves the grid: at the choice, or where it was (a read for the store's change).
    enum class Place { ToChoice, Kept };
    void read(Place place);
    // Installs the lists of the read numbered `number` (loadsStarted_).
    void install(CategoryLists lists, int number);
    void traceLists() const;
    // The name and icon of the category in the grid's cell: section 0 the recent ones, then the groups.
    std::pair<std::string, std::int64_t> categoryAt(const ui::IndexPath& indexPath) const;
    // Enter in the search picks the one category found, also when it shows under "Recent" too.
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    std::shared_ptr<SelectAllCategoriesView> self();

    const bool isExpense_;
    std::string selectedSubCategory_;
    std::int64_t selectedIconIdx_ = 0;
    bool chosen_ = false; // a cell was tapped: the popup is on its way out
    std::vector<CategoryGroupData> categoryArray_; // every group of the kind
    std::vector<CategoryGroupData> searchArr_; // the groups that match the search text
    std::vector<FrequentCategory> fcList_; // the use counters, most used first
    int loadsInFlight_ = 0;
    int loadsStarted_ = 0; // reads started, which number them from 1
    int newestInstalled_ = 0; // the number of the newest read installed
    int scrollWithLoad_ = 0; // the read after which the grid scrolls to the choice; 0 for none
    std::weak_ptr<SelectAllCategoryDelegate> delegate_;
    base::NotificationCenter::Observation storeChanged_;
};
