#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}

// What the rows of the recurring lists share: the theme's row background, the arrow, the message
// an empty list shows in place of its items, and the look of an ended item ("Expired" in red, its
// texts greyed). A subclass makes its own parts with label(), hands them to addContent() and ends
// each show call with showItemRow() or showMessageRow(), so that a reused cell never keeps what
// its last row showed. Frames are laid out for the content width (AppCentral). Main thread.
class RecurringListCell : public ui::TableViewCell {
public:
    ui::Label& messageLabel() const { return *messageLabel_; }
    ui::ImageView& arrow() const { return *arrow_; }
    // The row as a person reads it: its message, else its texts ("Groceries $12.00 Home").
    std::string rowName() const override;

protected:
    // The texts of an ended item.
    static const ui::Color kGreyedOut;

    // `arrowTop`: where the arrow sits in the row.
    RecurringListCell(double rowHeight, double arrowTop);

    // A label on a clear background.
    static std::shared_ptr<ui::Label> label(
        const ui::Rect& frame, const char* font, double size, ui::TextAlignment alignment);
    // Puts `parts` in the content, under the message and the arrow. `texts`: the parts a message
    // row blanks.
    void addContent(std::initializer_list<std::shared_ptr<ui::View>> parts,
        std::initializer_list<std::shared_ptr<ui::Label>> texts);
    // The rest of an item's row: "Expired" in `expiredLabel` for an ended item, no message, the
    // arrow and the selection highlight.
    void showItemRow(ui::Label& expiredLabel, bool expired);
    // The message row of an empty list: the message alone, centred, no arrow and no highlight;
    // `identifier` names the row for accessibility.
    void showMessageRow(const std::string& message, const std::string& identifier);

    // The message spans the row as the table draws it (an inset table's rows are narrower than
    // the screen), so that it stays centred.
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<ui::Label>> texts_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};
