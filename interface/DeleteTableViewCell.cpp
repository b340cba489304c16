#include "interface/DeleteTableViewCell.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"

DeleteTableViewCell::DeleteTableViewCell(
    ui::TableViewCellStyle style, std::string reuseIdentifier, const ui::Rect& frame)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    const auto theme = AppThemeConfig::instance().getTheme();
    const double width = frame.size.width;
    const double height = frame.size.height;
    setFrame(frame);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setSelectedBackgroundView(nullptr);
    setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    auto card = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, height } });
    card->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    card->layer().setCornerRadius(2);
    // The table gives the row its own width (an inset-grouped table narrows it): the card follows
    // and the label stays centred.
    card->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    contentView().addSubview(card);

    deleteLabel_ = std::make_shared<ui::Label>(ui::Rect { { (width - kLabelWidth) / 2, 0 }, { kLabelWidth, height } });
    deleteLabel_->setText(base::L("Delete"));
    deleteLabel_->setTextColor(
        readableTextColor(theme->bg_color_set_.text_bg_color_, ui::Color::fromRGBA8(244, 24, 24)));
    deleteLabel_->setFont(ui::Font::named("Avenir-Book", 20));
    deleteLabel_->setTextAlignment(ui::TextAlignment::Center);
    deleteLabel_->layer().setCornerRadius(2);
    deleteLabel_->setAutoresizingMask(
        ui::AutoresizingMask::FlexibleLeftMargin | ui::AutoresizingMask::FlexibleRightMargin);
    contentView().addSubview(deleteLabel_);

    for (const auto& subview : subviews())
        hideIfHairline(*subview);
}

void DeleteTableViewCell::hideIfHairline(ui::View& subview) const
{
    // Exactly one device pixel high: a separator line, which would cut across the card.
    if (subview.frame().size.height * ui::Screen::main().scale() == 1)
        subview.setAlpha(0);
}

void DeleteTableViewCell::didAddSubview(ui::View& subview)
{
    ui::TableViewCell::didAddSubview(subview);
    hideIfHairline(subview);
}

void DeleteTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    for (const auto& subview : subviews())
        hideIfHairline(*subview);
}
