#pragma once

#include <memory>
#include <string>

#include "platform/ui/SwipeTriggerTableViewCell.h"

#include "store/PurseAppModel.h"

namespace ui {
class Button;
class Label;
}
class AccountSummaryManager;

// Told of the four buttons of an account card; each passes the tapped button, whose tag names
// the row (rename row + 1000, currency + 2000, reset + 3000, delete + 4000).
class AccountSwipeTableViewCellDelegate {
public:
    virtual ~AccountSwipeTableViewCellDelegate() = default;
    virtual void didRenameAccountButtonTapped(ui::Button& button) = 0;
    virtual void didChangeCurrencyButtonTapped(ui::Button& button) = 0;
    virtual void didResetButtonTapped(ui::Button& button) = 0;
    virtual void didDeleteButtonTapped(ui::Button& button) = 0;
};

// The card of one account in the Accounts list: its name and balance, then its total income,
// total expense and opening date, a row of buttons (rename, currency, reset, delete), and a
// corner triangle on the default account. The row can be swiped sideways (set as default to the
// right, delete to the left) as its table arms it. Main thread; made with std::make_shared.
class AccountSwipeTableViewCell : public ui::SwipeTriggerTableViewCell {
public:
    static constexpr const char* kCellIdentifier = "kCellIdentifier";
    static constexpr int kRenameTagBase = 1000;
    static constexpr int kCurrencyTagBase = 2000;
    static constexpr int kResetTagBase = 3000;
    static constexpr int kDeleteTagBase = 4000;

    AccountSwipeTableViewCell();

    void setAccHelper(std::shared_ptr<AccountSummaryManager> manager) { accountSummaryManager_ = std::move(manager); }
    void setSwipeDelegate_(std::weak_ptr<AccountSwipeTableViewCellDelegate> delegate)
    {
        swipeDelegate_ = std::move(delegate);
    }
    // Tags the buttons after the row they now show.
    void setTags(int row);
    // Shows the account, themed.
    void updateCellView(const std::shared_ptr<AccountRecord>& account);

    // The card, which carries the id of its account.
    ui::View& cardView() const { return *contentView_; }
    const std::string& accountId_() const { return accountId_value_; }

    ui::Size sizeThatFits(ui::Size size) const override;
    // The card as a person names it: its account's name ("Accounts › Home").
    std::string rowName() const override;

    const std::shared_ptr<ui::Label>& accountBalance() const { return accountBalance_; }
    const std::shared_ptr<ui::Label>& accountName() const { return accountName_; }
    const std::shared_ptr<ui::View>& triangleView() const { return triangleView_; }

private:
    std::shared_ptr<ui::Label> accountName_;
    std::shared_ptr<ui::Label> accountBalance_;
    std::shared_ptr<ui::Label> incomeLabel_;
    std::shared_ptr<ui::Label> expenseLabel_;
    std::shared_ptr<ui::Label> openingLabel_;
    std::shared_ptr<ui::Label> netIncomeLabel_;
    std::shared_ptr<ui::Label> netExpenseLabel_;
    std::shared_ptr<ui::Label> openingDateLabel_;
    std::shared_ptr<ui::View> separatorView_;
    std::shared_ptr<ui::View> triangleView_;
    std::shared_ptr<ui::Button> accountRenameBtn_;
    std::shared_ptr<ui::Button> changeCurrencyBtn_;
    std::shared_ptr<ui::Button> resetAccountBtn_;
    std::shared_ptr<ui::Button> deleteAccountBtn_;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> makeButton(const char* imageName, const std::string& label,
        void (AccountSwipeTableViewCellDelegate::*action)(ui::Button&));

    std::shared_ptr<ui::View> contentView_; // the card
    std::shared_ptr<ui::View> buttonBar_; // holds the four buttons, the delete one last
    std::shared_ptr<AccountSummaryManager> accountSummaryManager_;
    std::weak_ptr<AccountSwipeTableViewCellDelegate> swipeDelegate_;
    std::string accountId_value_;
};
