#include "entry/screens/category/CategorySearchGrid.h"

#include <algorithm>

#include "platform/ui/TextField.h"

#include "entry/screens/category/CategoryAddButton.h"
#include "interface/NoResultsLabel.h"
#include "interface/categories/CategoryGrid.h"

void CategorySearchGrid::makeSearchGrid(
    ui::View& parent, const std::string& identifier, double lineSpacing, std::function<void()> addTapped)
{
    lineSpacing_ = lineSpacing;
    searchBar_ = std::make_shared<ui::SearchBar>();
    searchBar_->setAccessibilityIdentifier(identifier + ".search");
    parent.addSubview(searchBar_);

    ui::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = lineSpacing;
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect {}, layout);
    collectionView_->setAccessibilityIdentifier(identifier + ".grid");
    collectionView_->layer().setCornerRadius(10);
    CategoryGrid::registerCells(*collectionView_);
    parent.addSubview(collectionView_);

    noResultsLabel_ = std::make_shared<NoResultsLabel>();
    noResultsLabel_->setHidden(true);
    parent.addSubview(noResultsLabel_);

    addButton_ = std::make_shared<CategoryAddButton>(std::move(addTapped));
    parent.addSubview(addButton_);
}

std::optional<ui::Size> CategorySearchGrid::sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath&)
{
    return CategoryGrid::itemSize(view);
}

std::optional<ui::EdgeInsets> CategorySearchGrid::insetForSectionAtIndex(ui::CollectionView& view, int section)
{
    return CategoryGrid::insetForSection(section, numberOfSectionsInCollectionView(view));
}

std::optional<double> CategorySearchGrid::minimumLineSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return lineSpacing_;
}

std::optional<double> CategorySearchGrid::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return 0.0;
}

std::optional<ui::Size> CategorySearchGrid::referenceSizeForHeaderInSection(ui::CollectionView& view, int)
{
    return CategoryGrid::headerSize(view);
}

std::optional<ui::Size> CategorySearchGrid::referenceSizeForFooterInSection(ui::CollectionView&, int)
{
    return ui::Size { 0, 0 };
}

void CategorySearchGrid::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    const double width = addButton_->currentWidth();
    addButton_->followScrollOffset(scrollView.contentOffset().y);
    // The grid also scrolls without any layout of its owner (to a chosen or a new category), and
    // the button's frame is the owner's to set.
    if (addButton_->currentWidth() != width)
        addButtonWidthChanged();
}

void CategorySearchGrid::scrollViewWillBeginDragging(ui::ScrollView&)
{
    searchBar_->searchTextField().resignFirstResponder();
}

void CategorySearchGrid::searchBarCancelButtonClicked(ui::SearchBar& bar)
{
    filter_ = false;
    bar.searchTextField().resignFirstResponder();
    collectionView_->reloadData();
    showNoResults(false);
}

void CategorySearchGrid::showNoResults(bool nothingFound)
{
    noResultsLabel_->setHidden(!nothingFound);
    const auto grid = collectionView_->frame();
    noResultsLabel_->setFrame({ grid.origin, { grid.size.width, std::min(grid.size.height, kNoResultsHeight) } });
}

void CategorySearchGrid::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    bar.searchTextField().resignFirstResponder();
}
