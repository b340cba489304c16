#include "accounts/screens/PickerTick.h"

#include "interface/AppThemeConfig.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

std::shared_ptr<ui::ImageView> makePickerTick(const ui::Color& tint, const std::string& accessibilityId)
{
    auto image = ui::Image::named("tick_icon.png");
    auto tick = std::make_shared<ui::ImageView>(
        image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    tick->setFrame({ { 0, 0 }, { 14, 11 } });
    tick->setContentMode(ui::ContentMode::ScaleAspectFit);
    tick->setTintColor(tint);
    if (!accessibilityId.empty())
        tick->setAccessibilityIdentifier(accessibilityId);
    return tick;
}

std::shared_ptr<ui::TableViewCell> makeAccountPickerCell(
    ui::TableView& tableView, const std::shared_ptr<AccountRecord>& account, bool chosen, const std::string& tickId)
{
    const auto current = AppThemeConfig::instance().getTheme();
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
        cell->textLabel().setFont(ui::Font::named("Avenir-Medium", 16));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    if (!account)
        return cell;
    cell->textLabel().setText(account->text("name"));
    if (chosen) {
        cell->textLabel().setTextColor(current->fg_color_set_.theme_font_color_);
        cell->setAccessoryView(makePickerTick(current->fg_color_set_.theme_font_color_, tickId));
    } else {
        cell->textLabel().setTextColor(current->fg_color_set_.text_font_color_);
        cell->setAccessoryView(nullptr);
    }
    return cell;
}
