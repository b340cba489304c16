#include "recurring/screens/RecurringListCell.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"

namespace {

// An ended item's red, the same in every theme.
const ui::Color kExpiredRed { 1, 0, 0, 0.8 };
const ui::Size kArrowSize { 8, 14 };
// The arrow's left edge, from the right of the content width.
constexpr double kArrowFromRight = 53;

} // namespace

const ui::Color RecurringListCell::kGreyedOut { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 };

RecurringListCell::RecurringListCell(double rowHeight, double arrowTop)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, "Cell")
{
    double width = AppCentral::instance().appScreenWidth();
    messageLabel_ = label({ { 0, 0 }, { width, rowHeight } }, "Avenir-Book", 16, ui::TextAlignment::Center);
    arrow_ = std::make_shared<ui::ImageView>(ui::Rect { { width - kArrowFromRight, arrowTop }, kArrowSize });
    arrow_->setImage(ui::Image::named("rightArrow.png"));
    arrow_->setHighlightedImage(ui::Image::named("rightArrow.png"));
    arrow_->setContentMode(ui::ContentMode::ScaleAspectFit);
    setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_);
}

std::shared_ptr<ui::Label> RecurringListCell::label(
    const ui::Rect& frame, const char* font, double size, ui::TextAlignment alignment)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::named(font, size));
    made->setTextAlignment(alignment);
    made->setBackgroundColor(ui::Color::clear());
    return made;
}

void RecurringListCell::addContent(
    std::initializer_list<std::shared_ptr<ui::View>> parts, std::initializer_list<std::shared_ptr<ui::Label>> texts)
{
    for (const auto& part : parts)
        contentView().addSubview(part);
    contentView().addSubview(messageLabel_);
    contentView().addSubview(arrow_);
    texts_.assign(texts);
}

void RecurringListCell::showItemRow(ui::Label& expiredLabel, bool expired)
{
    expiredLabel.setText(expired ? base::L("Expired") : "");
    expiredLabel.setTextColor(kExpiredRed);
    expiredLabel.setHighlightedTextColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    messageLabel_->setText("");
    arrow_->setHidden(false);
    setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
}

void RecurringListCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    messageLabel_->setFrame(contentView().bounds());
}

std::string RecurringListCell::rowName() const
{
    if (rowIndex() < 0)
        return {};
    if (!messageLabel_->text().empty())
        return messageLabel_->text();
    std::string name;
    for (const auto& text : texts_) {
        if (!text->text().empty())
            name += (name.empty() ? "" : " ") + text->text();
    }
    return name;
}

void RecurringListCell::showMessageRow(const std::string& message, const std::string& identifier)
{
    for (const auto& text : texts_)
        text->setText("");
    messageLabel_->setText(message);
    messageLabel_->setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.text_font_color_);
    arrow_->setHidden(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setAccessibilityIdentifier(identifier);
}
