#pragma once

#include <string>

#include "platform/ui/TableViewCell.h"

// The red "Delete" row at the foot of the edit forms: a rounded card in the theme's text background
// with a centred 280-point label, on the theme's screen background. Hairline (one-pixel) subviews,
// such as the table's separator, never show in it. Main thread; made with std::make_shared.
class DeleteTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kLabelWidth = 280;

    // `frame` sizes the row: the card fills its width and height.
    DeleteTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier, const ui::Rect& frame);

    ui::Label& deleteLabel() const { return *deleteLabel_; }

protected:
    void layoutSubviews() override;
    void didAddSubview(ui::View& subview) override;

private:
    void hideIfHairline(ui::View& subview) const;

    std::shared_ptr<ui::Label> deleteLabel_;
};
