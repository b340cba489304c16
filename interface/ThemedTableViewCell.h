#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class TableView;
}

// A plain table row in the current theme: the row's background (text_bg_color_), the title in
// Avenir-Medium 16 and the text colour, the detail in Avenir-Book 16 and the detail colour, and
// both in the text colour while the row is highlighted (the light themes' highlight is light).
// Every screen's themed row starts here; a screen sets what differs for its rows after it has the
// cell. The colours are put back on every dequeue, so that a theme chosen meanwhile reaches the
// rows a table reuses: a row that differs in colour sets its colour after each dequeue. The fonts
// are set once, when the cell is made. Main thread; made with std::make_shared.
class ThemedTableViewCell : public ui::TableViewCell {
public:
    using SetUp = std::function<void(ui::TableViewCell&)>;

    // The tick that marks a chosen row: "tick_icon.png" as a template image, kTickWidth ×
    // kTickHeight, tinted with `tint` (the theme's accent, so that it shows on dark themes too) and
    // found by `accessibilityId` when one is given.
    static constexpr double kTickWidth = 14;
    static constexpr double kTickHeight = 11;
    static std::shared_ptr<ui::ImageView> makeTick(ui::Color tint, const std::string& accessibilityId = {});

    ThemedTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    // The cell `table` keeps for reuse under `identifier`, in the current theme's colours; else a
    // new ThemedTableViewCell of `style`, on which `setUp` (may be empty) runs once: the place for
    // subviews and settings a row keeps for its life.
    static std::shared_ptr<ui::TableViewCell> dequeue(ui::TableView& table, const std::string& identifier,
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Value1, const SetUp& setUp = {});

    // Puts the current theme's colours on `cell`: its background, and its labels' colours plain and
    // highlighted.
    static void applyThemeColors(ui::TableViewCell& cell);
};
