#include "interface/categories/CategoryCollectionViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"

namespace {

constexpr double kCellInset = 3;
constexpr double kIconSide = 34;
constexpr double kIconTop = 12;
constexpr double kLabelGap = 4;

} // namespace

CategoryCollectionViewCell::CategoryCollectionViewCell()
    : containerView_(std::make_shared<ui::View>())
    , iconImageView_(std::make_shared<ui::ImageView>())
    , label_(std::make_shared<ui::Label>())
{
    containerView_->layer().setCornerRadius(10);
    containerView_->layer().setBorderWidth(1.5);
    containerView_->layer().setBorderColor(ui::Color::clear());
    containerView_->setUserInteractionEnabled(false);
    iconImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    label_->setFont(ui::Font::named("Avenir-Book", 12));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setNumberOfLines(2);
    containerView_->addSubview(iconImageView_);
    containerView_->addSubview(label_);
    contentView().addSubview(containerView_);
}

void CategoryCollectionViewCell::configure(const std::string& name, std::shared_ptr<ui::Image> icon, bool marked)
{
    auto theme = AppThemeConfig::instance().getTheme();
    marked_ = marked;
    containerView_->setBackgroundColor(ui::Color::clear());
    containerView_->layer().setBorderColor(marked ? theme->fg_color_set_.theme_font_color_ : ui::Color::clear());
    iconImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    iconImageView_->setImage(std::move(icon));
    label_->setTextColor(theme->fg_color_set_.text_font_color_);
    label_->setText(name);
    setAccessibilityLabel(name);
}

void CategoryCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    auto size = contentView().bounds().size;
    containerView_->setFrame(
        { { kCellInset, kCellInset }, { size.width - 2 * kCellInset, size.height - 2 * kCellInset } });
    double width = size.width - 2 * kCellInset;
    iconImageView_->setFrame({ { (width - kIconSide) / 2, kIconTop }, { kIconSide, kIconSide } });
    double labelTop = kIconTop + kIconSide + kLabelGap;
    label_->setFrame({ { 2, labelTop }, { width - 4, size.height - 2 * kCellInset - labelTop - 2 } });
}
