#include "interface/categories/CategoryGrid.h"

#include "platform/ui/SearchBar.h"

#include "interface/AppThemeConfig.h"
#include "interface/categories/CategoryCollectionViewCell.h"
#include "interface/categories/CategoryCollectionViewFooterCell.h"
#include "interface/categories/CategoryCollectionViewHeaderCell.h"

namespace CategoryGrid {

namespace {

    constexpr double kBottomRoom = 100;
    constexpr double kSectionGap = 10;

} // namespace

void registerCells(ui::CollectionView& view)
{
    view.registerClass<CategoryCollectionViewCell>(kCell);
    view.registerSupplementaryClass([] { return std::make_shared<CategoryCollectionViewHeaderCell>(); },
        ui::CollectionElementKind::SectionHeader, kHeaderCell);
    view.registerSupplementaryClass([] { return std::make_shared<CategoryCollectionViewFooterCell>(); },
        ui::CollectionElementKind::SectionFooter, kFooterCell);
}

ui::Size itemSize(const ui::CollectionView& view)
{
    return { std::floor(view.bounds().size.width / 4), CategoryCollectionViewCell::kHeight };
}

ui::EdgeInsets insetForSection(int section, int numberOfSections)
{
    return { 0, 0, section == numberOfSections - 1 ? kBottomRoom : kSectionGap, 0 };
}

ui::Size headerSize(const ui::CollectionView& view)
{
    return { view.bounds().size.width, CategoryCollectionViewHeaderCell::kHeight };
}

std::shared_ptr<ui::CollectionViewCell> cell(ui::CollectionView& view, const ui::IndexPath& indexPath,
    const std::string& name, std::shared_ptr<ui::Image> icon, bool marked)
{
    auto made = std::static_pointer_cast<CategoryCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(kCell, indexPath));
    made->configure(name, std::move(icon), marked);
    return made;
}

std::shared_ptr<ui::CollectionReusableView> header(
    ui::CollectionView& view, const ui::IndexPath& indexPath, const std::string& title)
{
    auto made = std::static_pointer_cast<CategoryCollectionViewHeaderCell>(
        view.dequeueReusableSupplementaryView(ui::CollectionElementKind::SectionHeader, kHeaderCell, indexPath));
    made->setTitle(title);
    return made;
}

void styleSearchBar(ui::SearchBar& bar)
{
    // The field keeps its own light fill and dark text, readable in every theme.
    bar.setBarTintColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}

} // namespace CategoryGrid
