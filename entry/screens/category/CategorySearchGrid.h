#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/SearchBar.h"

class CategoryAddButton;
class NoResultsLabel;

// The part of the category grids with a search field (the category screen, the category picker)
// that is alike in both: the search field, the grid and the floating add button, the grid's flow
// layout as CategoryGrid draws it (no spacing between items, no footers), the add button floating
// along as the grid scrolls, and the search field's keyboard (put away when the grid is dragged or
// Search is pressed; Cancel also ends the filter), and "No results" at the top of the grid's area
// while a search finds nothing. The owner makes the views with makeSearchGrid,
// lays them out, fills the grid, and makes itself the grid's data source and delegate and the
// field's delegate. When a scroll folds or unfolds the add button, the owner is told through
// addButtonWidthChanged and lays the button out again at its new width. Main thread.
class CategorySearchGrid : public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate,
                           public ui::SearchBarDelegate {
public:
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView& view, int section) override;
    std::optional<ui::Size> referenceSizeForFooterInSection(ui::CollectionView& view, int section) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

protected:
    // Makes the search field, the grid (`lineSpacing` between its rows, CategoryGrid's cells) and
    // the add button, which calls `addTapped`, and adds them to `parent` in that order. Their
    // accessibility identifiers are "<identifier>.search" and "<identifier>.grid".
    void makeSearchGrid(
        ui::View& parent, const std::string& identifier, double lineSpacing, std::function<void()> addTapped);
    // Shows "No results" over the top of the grid while `nothingFound`, else hides it; the owner
    // calls it after each search and each layout of the grid.
    void showNoResults(bool nothingFound);
    // The add button took a new width (CategoryAddButton::currentWidth) as the grid scrolled; the
    // owner lays it out again, keeping its right edge.
    virtual void addButtonWidthChanged() = 0;
    static constexpr double kNoResultsHeight = 88; // the band at the grid's top that says so

    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<CategoryAddButton> addButton_;
    std::shared_ptr<NoResultsLabel> noResultsLabel_; // over the grid, beneath the add button
    bool filter_ = false; // the grid shows the search's matches
    double lineSpacing_ = 0;
};
