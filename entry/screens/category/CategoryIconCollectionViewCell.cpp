#include "entry/screens/category/CategoryIconCollectionViewCell.h"

#include "platform/ui/ImageView.h"

#include "interface/AppThemeConfig.h"

namespace {

constexpr double kGridIconSide = 30;
constexpr double kSelectionInset = 4;

} // namespace

CategoryIconCollectionViewCell::CategoryIconCollectionViewCell()
    : imageView_(std::make_shared<ui::ImageView>())
    , selectionView_(std::make_shared<ui::View>())
{
    selectionView_->layer().setBorderWidth(1);
    selectionView_->layer().setCornerRadius(10);
    selectionView_->setUserInteractionEnabled(false);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView().addSubview(selectionView_);
    contentView().addSubview(imageView_);
}

void CategoryIconCollectionViewCell::configure(std::shared_ptr<ui::Image> icon, bool chosen)
{
    auto theme = AppThemeConfig::instance().getTheme();
    chosen_ = chosen;
    imageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    imageView_->setImage(std::move(icon));
    selectionView_->layer().setBorderColor(chosen ? theme->fg_color_set_.theme_font_color_ : ui::Color::clear());
}

void CategoryIconCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    auto size = contentView().bounds().size;
    selectionView_->setFrame({ { kSelectionInset, kSelectionInset },
        { size.width - 2 * kSelectionInset, size.height - 2 * kSelectionInset } });
    imageView_->setFrame(
        { { (size.width - kGridIconSide) / 2, (size.height - kGridIconSide) / 2 }, { kGridIconSide, kGridIconSide } });
}
