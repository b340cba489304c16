#include "recurring/screens/RecurringTransferCell.h"

#include "platform/base/Localization.h"
#include "platform/ui/Label.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"

namespace {

// An ended transfer's amount moves left by this much, with "Expired" under it, both measured from
// the right edge so that they keep their place on a wide screen.
constexpr double kExpiredShift = 28;
constexpr double kExpiredLabelFromRight = 220;
constexpr double kTransferArrowTop = 8;

} // namespace

RecurringTransferCell::RecurringTransferCell(double rowHeight)
    : RecurringListCell(rowHeight, kTransferArrowTop)
{
    double width = AppCentral::instance().appScreenWidth();
    amountFrame_ = { { width - 200, 0 }, { 140, 29 } };
    expiredAmountFrame_ = { { width - 200 - kExpiredShift, 0 }, { 137, 29 } };
    dateLabel_ = label({ { 20, 0 }, { 120, 30 } }, "Avenir-Medium", 15, ui::TextAlignment::Left);
    categoryLabel_ = label({ { 20, 25 }, { 200, 20 } }, "Avenir-Book", 15, ui::TextAlignment::Left);
    amountLabel_ = label(amountFrame_, "HelveticaNeue-Light", 16, ui::TextAlignment::Right);
    fromCaption_ = label({ { 20, 45 }, { 50, 18 } }, "Avenir-Book", 13, ui::TextAlignment::Left);
    toCaption_ = label({ { 20, 63 }, { 50, 18 } }, "Avenir-Book", 13, ui::TextAlignment::Left);
    fromName_ = label({ { 58, 45 }, { 118, 18 } }, "Avenir-Book", 13, ui::TextAlignment::Left);
    toName_ = label({ { 58, 63 }, { 118, 18 } }, "Avenir-Book", 13, ui::TextAlignment::Left);
    commentsLabel_
        = label({ { width / 2 - 30, 45 }, { width / 2 - 24, 36 } }, "Avenir-Book", 13, ui::TextAlignment::Justified);
    commentsLabel_->setNumberOfLines(2);
    expiredLabel_
        = label({ { width - kExpiredLabelFromRight, 25 }, { 127, 20 } }, "Avenir-Book", 13, ui::TextAlignment::Right);
    addContent({ dateLabel_, categoryLabel_, amountLabel_, fromCaption_, toCaption_, fromName_, toName_, commentsLabel_,
                   expiredLabel_ },
        { dateLabel_, categoryLabel_, amountLabel_, fromCaption_, toCaption_, fromName_, toName_, commentsLabel_,
            expiredLabel_ });
}

void RecurringTransferCell::showTransfer(const Transfer& transfer)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto text = transfer.expired ? kGreyedOut : theme->fg_color_set_.text_font_color_;
    auto detail = transfer.expired ? kGreyedOut : theme->fg_color_set_.detail_text_font_color_;
    dateLabel_->setText(transfer.date);
    categoryLabel_->setText(base::L("Account Transfer"));
    amountLabel_->setText(transfer.amount);
    amountLabel_->setFrame(transfer.expired ? expiredAmountFrame_ : amountFrame_);
    fromCaption_->setText(base::L("From "));
    toCaption_->setText(base::L("To") + "     ");
    fromName_->setText(transfer.fromName);
    toName_->setText(transfer.toName);
    commentsLabel_->setText(transfer.comments);
    for (const auto& part : { dateLabel_, amountLabel_, fromCaption_, toCaption_ })
        part->setTextColor(text);
    for (const auto& part : { categoryLabel_, fromName_, toName_, commentsLabel_ })
        part->setTextColor(detail);
    showItemRow(*expiredLabel_, transfer.expired);
    setAccessibilityIdentifier("Transfer " + transfer.fromName + " " + transfer.toName + " " + transfer.amount);
}

void RecurringTransferCell::showMessage(const std::string& message)
{
    showMessageRow(message, "Transfer message");
}
