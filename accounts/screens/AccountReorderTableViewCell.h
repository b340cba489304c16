#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

#include "store/PurseAppModel.h"

namespace ui {
class Label;
}

// A row of the reorder list: the account's name and its balance in its own currency, by the same
// rule as the account cards. Main thread; made with std::make_shared.
class AccountReorderTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReorderCellIdentifier = "kReorderCellIdentifier";

    AccountReorderTableViewCell();
    void updateCellView(const std::shared_ptr<AccountRecord>& account);
    ui::Size sizeThatFits(ui::Size size) const override;

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> amountLabel_;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> card_;
};
