#include "interface/accounts/PickerTick.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppThemeConfig.h"
#include "interface/ThemedTableViewCell.h"

std::shared_ptr<ui::TableViewCell> makeAccountPickerCell(
    ui::TableView& tableView, const std::shared_ptr<AccountRecord>& account, bool chosen, const std::string& tickId)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "Cell", ui::TableViewCellStyle::Default,
        [](ui::TableViewCell& made) { made.setSelectionStyle(ui::TableViewCellSelectionStyle::None); });
    if (!account)
        return cell;
    cell->textLabel().setText(account->text("name"));
    if (chosen) {
        const auto accent = AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_;
        cell->textLabel().setTextColor(accent);
        cell->setAccessoryView(ThemedTableViewCell::makeTick(accent, tickId));
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}
