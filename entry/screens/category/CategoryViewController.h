#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

#include "entry/screens/category/CategorySearchGrid.h"
#include "entry/screens/category/EditCategoryViewDelegate.h"
#include "entry/screens/category/NewCategoryViewDelegate.h"
#include "store/CategoryData.h"

class CategoryAddButton;

namespace ui {
class SegmentedControl;
}

// The "Categories" screen of the settings: every income or every expense category (a segmented
// control picks the kind; it opens on expenses) as a grid grouped by category group, with a
// search field and a floating "New Category" button. A tap on a category opens the edit popup
// (rename, new icon, delete); the add button opens the new-category popup of the selected kind.
// After either, the grid shows the store's new state. The search keeps the categories whose names
// contain the text, ignoring case and accents; an empty text shows every category.
//
// The lists are read on a background queue and installed on the main queue. Main thread; made
// with std::make_shared and pushed by the settings menus.
class CategoryViewController : public ui::ViewController,
                               public CategorySearchGrid,
                               public EditCategoryViewDelegate,
                               public NewCategoryViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Places the kind control, the search field, the grid and the add button in the screen.
    void layoutScreen();

    void backButtonTapped();
    void setColors();
    // Reads both kinds off the main thread, then reloads the grid.
    void loadData();
    void categoryTypeChanged();
    void addCategoryButtonTapped();

    bool isLoading() const { return loadsInFlight_ > 0; }
    bool isExpenseSelected() const;
    void selectKind(bool expense);
    const std::vector<CategoryGroupData>& activeGroups() const;
    ui::CollectionView* collectionView() const { return collectionView_.get(); }
    ui::SearchBar* searchBar() const { return searchBar_.get(); }
    const CategoryAddButton* addButton() const { return addButton_.get(); }

    int numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView& view, ui::CollectionElementKind kind, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;

    void didUpdateCategory() override { loadData(); }
    void didDeleteCategory() override { loadData(); }
    void didEnterCategory(const std::string& name, std::int64_t iconIdx) override;

protected:
    void addButtonWidthChanged() override;

private:
    std::shared_ptr<CategoryViewController> self();
    void rebuildSearch();
    // How much of the screen's bottom a bar or the screen's edge covers.
    double coveredBottom() const;

    std::shared_ptr<ui::View> contentView_; // fills the screen and lays out its parts
    std::shared_ptr<ui::SegmentedControl> segmentCtrl_;

    std::vector<CategoryGroupData> incomeCategoryArray_;
    std::vector<CategoryGroupData> expenseCategoryArray_;
    std::vector<CategoryGroupData> incomeSearchArr_;
    std::vector<CategoryGroupData> expenseSearchArr_;
    int loadsInFlight_ = 0;
};
