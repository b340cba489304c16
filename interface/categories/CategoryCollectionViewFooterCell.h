#pragma once

#include "platform/ui/CollectionView.h"

// The section footer of the category grids: clear, and of no height in their layouts.
class CategoryCollectionViewFooterCell : public ui::CollectionReusableView {
public:
    CategoryCollectionViewFooterCell() { setBackgroundColor(ui::Color::clear()); }
};
