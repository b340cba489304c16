#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"

namespace ui {
class Image;
class SearchBar;
}

// The look the category grids share (the all-categories picker and the category screen): cells a
// quarter of the grid wide and 90 high, a 30-high header per section with the group's name, no
// footer, and 100 points of room under the last section for the floating add button.
namespace CategoryGrid {

inline constexpr const char* kCell = "kCell";
inline constexpr const char* kHeaderCell = "kHeaderCell";
inline constexpr const char* kFooterCell = "kFooterCell";

void registerCells(ui::CollectionView& view);
ui::Size itemSize(const ui::CollectionView& view);
ui::EdgeInsets insetForSection(int section, int numberOfSections);
ui::Size headerSize(const ui::CollectionView& view);

std::shared_ptr<ui::CollectionViewCell> cell(ui::CollectionView& view, const ui::IndexPath& indexPath,
    const std::string& name, std::shared_ptr<ui::Image> icon, bool marked);
std::shared_ptr<ui::CollectionReusableView> header(
    ui::CollectionView& view, const ui::IndexPath& indexPath, const std::string& title);

// The search bar of the category screens in the current theme: the bar on the screen's
// background.
void styleSearchBar(ui::SearchBar& bar);

} // namespace CategoryGrid
