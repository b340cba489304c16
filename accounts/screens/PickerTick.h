#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "store/PurseAppModel.h"

namespace ui {
class ImageView;
class TableView;
class TableViewCell;
}

// The tick that marks the chosen row of the account and currency pickers: "tick_icon.png" as a
// template image at its natural 14 × 11 size, tinted with `tint` (the theme's accent, so that it
// shows on dark themes too) and findable by `accessibilityId`.
std::shared_ptr<ui::ImageView> makePickerTick(const ui::Color& tint, const std::string& accessibilityId = {});

// A row of the account pickers, reused from `tableView`'s "Cell" rows: the account's name, in the
// accent colour with the tick (findable by `tickId`) when `chosen`, else in the text colour.
// Without an account the row stays empty.
std::shared_ptr<ui::TableViewCell> makeAccountPickerCell(
    ui::TableView& tableView, const std::shared_ptr<AccountRecord>& account, bool chosen, const std::string& tickId);
