#pragma once

#include <memory>
#include <string>

#include "recurring/screens/RecurringListCell.h"

namespace ui {
class ImageView;
class Label;
}

// A row of the recurring lists. It shows either one repeating item (its date, its title line (the
// category and, when given, its account), its
// comments, its amount on the right, "Expired" under the amount for an ended item, greyed, and the
// arrow) or a list's message alone; each show call sets every part, so a reused cell never keeps
// what its last row showed. Frames are laid out for a content width W (AppCentral). Main thread;
// made with std::make_shared.
class RecurringTransCell : public RecurringListCell {
public:
    // What a row of one repeating item shows.
    struct Item {
        std::string date;
        std::string category;
        std::string account; // the name of the item's account, shown after the category
        std::string comments;
        std::string amount;
        std::string icon; // image name; empty: none
        bool expired = false;
    };

    explicit RecurringTransCell(double rowHeight);

    void showItem(const Item& item);
    // The message row of an empty list: the text alone, centred.
    void showMessage(const std::string& message);

    ui::Label& dateLabel() const { return *dateLabel_; }
    ui::Label& categoryLabel() const { return *categoryLabel_; }
    ui::Label& commentsLabel() const { return *commentsLabel_; }
    ui::Label& amountLabel() const { return *amountLabel_; }
    ui::Label& expiredLabel() const { return *expiredLabel_; }
    ui::ImageView& icon() const { return *icon_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> categoryLabel_;
    std::shared_ptr<ui::Label> commentsLabel_;
    std::shared_ptr<ui::Label> amountLabel_;
    std::shared_ptr<ui::Label> expiredLabel_;
};
