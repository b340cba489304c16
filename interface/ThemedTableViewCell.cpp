#include "interface/ThemedTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include "interface/AppThemeConfig.h"

ThemedTableViewCell::ThemedTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    textLabel().setFont(ui::Font::named("Avenir-Medium", 16));
    detailTextLabel().setFont(ui::Font::named("Avenir-Book", 16));
    applyThemeColors(*this);
}

std::shared_ptr<ui::TableViewCell> ThemedTableViewCell::dequeue(
    ui::TableView& table, const std::string& identifier, ui::TableViewCellStyle style, const SetUp& setUp)
{
    if (auto cell = table.dequeueReusableCellWithIdentifier(identifier)) {
        applyThemeColors(*cell);
        return cell;
    }
    auto cell = std::make_shared<ThemedTableViewCell>(style, identifier);
    if (setUp)
        setUp(*cell);
    return cell;
}

std::shared_ptr<ui::ImageView> ThemedTableViewCell::makeTick(ui::Color tint, const std::string& accessibilityId)
{
    auto image = ui::Image::named("tick_icon.png");
    auto tick = std::make_shared<ui::ImageView>(
        image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    tick->setFrame({ { 0, 0 }, { kTickWidth, kTickHeight } });
    tick->setContentMode(ui::ContentMode::ScaleAspectFit);
    tick->setTintColor(tint);
    if (!accessibilityId.empty())
        tick->setAccessibilityIdentifier(accessibilityId);
    return tick;
}

void ThemedTableViewCell::applyThemeColors(ui::TableViewCell& cell)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    const auto& fg = theme->fg_color_set_;
    cell.setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    cell.textLabel().setTextColor(fg.text_font_color_);
    cell.textLabel().setHighlightedTextColor(fg.text_font_color_);
    cell.detailTextLabel().setTextColor(fg.detail_text_font_color_);
    cell.detailTextLabel().setHighlightedTextColor(fg.text_font_color_);
}
