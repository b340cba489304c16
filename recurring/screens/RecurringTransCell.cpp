#include "recurring/screens/RecurringTransCell.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// An ended item's red, the same in every theme.
const ui::Color kExpiredRed { 1, 0, 0, 0.8 };
const ui::Color kGreyedOut { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 };
// The income or expense icon sits at the row's left, the texts after it.
constexpr double kIconX = 14;
constexpr double kIconSize = 24;
constexpr double kTextX = 48;

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const char* font, double size, ui::TextAlignment alignment)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::named(font, size));
    made->setTextAlignment(alignment);
    made->setBackgroundColor(ui::Color::clear());
    return made;
}

} // namespace

RecurringTransCell::RecurringTransCell(double rowHeight)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, "Cell")
{
    double width = AppCentral::instance().appScreenWidth();
    icon_ = std::make_shared<ui::ImageView>(
        ui::Rect { { kIconX, (rowHeight - kIconSize) / 2 }, { kIconSize, kIconSize } });
    icon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    dateLabel_ = label({ { kTextX, 5 }, { 120, 30 } }, "Avenir-Medium", 15, ui::TextAlignment::Left);
    categoryLabel_ = label({ { kTextX, 30 }, { width * 0.5, 20 } }, "Avenir-Book", 15, ui::TextAlignment::Left);
    commentsLabel_ = label({ { kTextX, 49 }, { width - kTextX - 80, 20 } }, "Avenir-Book", 13, ui::TextAlignment::Left);
    amountLabel_ = label({ { width - 200, 5 }, { 137, 29 } }, "HelveticaNeue", 16, ui::TextAlignment::Right);
    expiredLabel_ = label({ { width - 200, 30 }, { 135, 20 } }, "Avenir-Book", 15, ui::TextAlignment::Right);
    messageLabel_ = label({ { 0, 0 }, { width, rowHeight } }, "Avenir-Book", 16, ui::TextAlignment::Center);
    messageLabel_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    arrow_ = std::make_shared<ui::ImageView>(ui::Rect { { width - 53, 12 }, { 8, 14 } });
    arrow_->setImage(ui::Image::named("rightArrow.png"));
    arrow_->setHighlightedImage(ui::Image::named("rightArrow.png"));
    arrow_->setContentMode(ui::ContentMode::ScaleAspectFit);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> {
             icon_, dateLabel_, categoryLabel_, commentsLabel_, amountLabel_, expiredLabel_, messageLabel_, arrow_ })
        contentView().addSubview(view);
    setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_);
}

void RecurringTransCell::showItem(const Item& item)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto text = theme->fg_color_set_.text_font_color_;
    auto detail = theme->fg_color_set_.detail_text_font_color_;
    dateLabel_->setText(item.date);
    categoryLabel_->setText(item.category);
    commentsLabel_->setText(item.comments);
    amountLabel_->setText(item.amount);
    dateLabel_->setTextColor(item.expired ? kGreyedOut : text);
    amountLabel_->setTextColor(item.expired ? kGreyedOut : text);
    categoryLabel_->setTextColor(item.expired ? kGreyedOut : detail);
    commentsLabel_->setTextColor(detail);
    expiredLabel_->setText(item.expired ? base::L("Expired") : "");
    expiredLabel_->setTextColor(kExpiredRed);
    expiredLabel_->setHighlightedTextColor(theme->bg_color_set_.non_text_bg_color_);
    messageLabel_->setText("");
    arrow_->setHidden(false);
    icon_->setImage(item.icon.empty() ? nullptr : ui::Image::named(item.icon));
    setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
    setAccessibilityIdentifier("Recurring " + item.category + " " + item.amount);
}

void RecurringTransCell::showMessage(const std::string& message)
{
    for (const auto& part : { dateLabel_, categoryLabel_, commentsLabel_, amountLabel_, expiredLabel_ })
        part->setText("");
    messageLabel_->setText(message);
    messageLabel_->setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.text_font_color_);
    arrow_->setHidden(true);
    icon_->setImage(nullptr);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setAccessibilityIdentifier("Recurring message");
}
