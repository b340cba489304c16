#pragma once

#include "platform/ui/IndexPath.h"

namespace ui {
class TableView;
class View;
}

// The soft shadow under the last row of a grouped section: dark on light themes, light on dark ones.
// Every other row's shadow is cleared, so a reused cell loses a shadow it had. Each operation returns
// the view it was given. Main thread.
class VXShadowTableViewCell {
public:
    static ui::View& setShadowForCell(ui::TableView& tableView, ui::View& cell, const ui::IndexPath& indexPath);
    static ui::View& setMinimumShadowForCell(ui::TableView& tableView, ui::View& cell, const ui::IndexPath& indexPath);
    static ui::View& setShadowForView(ui::TableView& tableView, ui::View& view, const ui::IndexPath& indexPath);
};
