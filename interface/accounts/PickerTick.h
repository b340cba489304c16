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

// A row of the account pickers, reused from `tableView`'s "Cell" rows: the account's name, in the
// accent colour with the tick (findable by `tickId`) when `chosen`, else in the text colour.
// Without an account the row stays empty.
std::shared_ptr<ui::TableViewCell> makeAccountPickerCell(
    ui::TableView& tableView, const std::shared_ptr<AccountRecord>& account, bool chosen, const std::string& tickId);
