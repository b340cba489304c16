#pragma once

#include <memory>
#include <string>

#include "recurring/screens/RecurringListCell.h"

namespace ui {
class Label;
}

// A row of the recurring transfers list: the start date, "Account Transfer", the amount on the
// right ("Expired" beside it and everything greyed for an ended transfer), the From and To
// accounts and the comments; or the list's message alone. Each show call sets every part, so a
// reused cell never keeps what its last row showed. Main thread; made with std::make_shared.
class RecurringTransferCell : public RecurringListCell {
public:
    struct Transfer {
        std::string date;
        std::string amount;
        std::string fromName;
        std::string toName;
        std::string comments;
        bool expired = false;
    };

    explicit RecurringTransferCell(double rowHeight);

    void showTransfer(const Transfer& transfer);
    void showMessage(const std::string& message);

    ui::Label& dateLabel() const { return *dateLabel_; }
    ui::Label& amountLabel() const { return *amountLabel_; }
    ui::Label& fromLabel() const { return *fromName_; }
    ui::Label& toLabel() const { return *toName_; }
    ui::Label& commentsLabel() const { return *commentsLabel_; }
    ui::Label& expiredLabel() const { return *expiredLabel_; }

private:
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> categoryLabel_;
    std::shared_ptr<ui::Label> amountLabel_;
    std::shared_ptr<ui::Label> fromCaption_;
    std::shared_ptr<ui::Label> toCaption_;
    std::shared_ptr<ui::Label> fromName_;
    std::shared_ptr<ui::Label> toName_;
    std::shared_ptr<ui::Label> commentsLabel_;
    std::shared_ptr<ui::Label> expiredLabel_;
    ui::Rect amountFrame_;
    ui::Rect expiredAmountFrame_;
};
