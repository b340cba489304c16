#include "entry/screens/category/CategoryIconView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include "interface/AppThemeConfig.h"
#include "interface/categories/CategoryLists.h"

CategoryIconView::CategoryIconView(const ui::Rect& frame, bool isExpense)
    : ui::View(frame)
    , iconView_(std::make_shared<ui::View>())
    , imageView_(std::make_shared<ui::ImageView>())
    , button_(std::make_shared<ui::Button>(ui::ButtonType::Custom))
    , isExpense_(isExpense)
{
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    iconView_->addSubview(imageView_);
    iconView_->addSubview(button_);
    addSubview(iconView_);
}

void CategoryIconView::setIconIdx(std::int64_t iconIdx)
{
    imageView_->setImage(CategoryLists::icon(isExpense_, iconIdx));
}

void CategoryIconView::layoutSubviews()
{
    iconView_->setFrame({ { 0, 0 }, bounds().size });
    imageView_->setFrame(bounds().insetBy(bounds().size.width * 0.2, bounds().size.height * 0.2));
    button_->setFrame({ { 0, 0 }, bounds().size });
}
