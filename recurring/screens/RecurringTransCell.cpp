#include "recurring/screens/RecurringTransCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"

namespace {

// The income or expense icon sits at the row's left, the texts after it.
constexpr double kIconX = 14;
constexpr double kIconSize = 24;
constexpr double kTextX = 48;
constexpr double kArrowTop = 12;

} // namespace

RecurringTransCell::RecurringTransCell(double rowHeight)
    : RecurringListCell(rowHeight, kArrowTop)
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
    addContent({ icon_, dateLabel_, categoryLabel_, commentsLabel_, amountLabel_, expiredLabel_ },
        { dateLabel_, categoryLabel_, commentsLabel_, amountLabel_, expiredLabel_ });
}

void RecurringTransCell::showItem(const Item& item)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto text = theme->fg_color_set_.text_font_color_;
    auto detail = theme->fg_color_set_.detail_text_font_color_;
    dateLabel_->setText(item.date);
    categoryLabel_->setText(item.account.empty() ? item.category : item.category + " · " + item.account);
    commentsLabel_->setText(item.comments);
    amountLabel_->setText(item.amount);
    dateLabel_->setTextColor(item.expired ? kGreyedOut : text);
    amountLabel_->setTextColor(item.expired ? kGreyedOut : text);
    categoryLabel_->setTextColor(item.expired ? kGreyedOut : detail);
    commentsLabel_->setTextColor(detail);
    icon_->setImage(item.icon.empty() ? nullptr : ui::Image::named(item.icon));
    showItemRow(*expiredLabel_, item.expired);
    setAccessibilityIdentifier("Recurring " + item.category + " " + item.amount);
}

void RecurringTransCell::showMessage(const std::string& message)
{
    showMessageRow(message, "Recurring message");
    icon_->setImage(nullptr);
}
