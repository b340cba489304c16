#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A table row that is a button: a green bar 280 points wide, centred in the row, with a white
// title. It has no selection look, and it keeps the table's one-pixel separator out of it. Main
// thread; made with std::make_shared.
class GreenBorderTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kBarWidth = 280;

    GreenBorderTableViewCell(
        ui::TableViewCellStyle style, std::string reuseIdentifier, const ui::Rect& frame, const std::string& text);

    ui::View& barView() const { return *barView_; }
    ui::Label& titleLbl() const { return *titleLbl_; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> barView_;
    std::shared_ptr<ui::Label> titleLbl_;
};
