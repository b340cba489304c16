#include "interface/categories/CategoryCollectionViewHeaderCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "interface/TextContrast.h"

CategoryCollectionViewHeaderCell::CategoryCollectionViewHeaderCell()
    : label_(std::make_shared<ui::Label>())
{
    setBackgroundColor(ui::Color::clear());
    label_->setFont(ui::Font::named("Avenir-Heavy", 17));
    // The grid's grey, lightened on dark themes' cards so that it reads there.
    label_->setTextColor(readableTextColor(AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_,
        colorWithHexString("666666").value_or(ui::Color::gray())));
    addSubview(label_);
}

void CategoryCollectionViewHeaderCell::setTitle(const std::string& title)
{
    label_->setText(title);
}

void CategoryCollectionViewHeaderCell::layoutSubviews()
{
    label_->setFrame({ { 12, 0 }, { bounds().size.width - 24, bounds().size.height } });
}
