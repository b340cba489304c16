#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

#include "entry/screens/forms/AccountRowButton.h"
#include "store/PurseAppModel.h"

namespace ui {
class ImageView;
class Label;
class Switch;
}

// Told by the add screen's header what the user chose: the spending type ("Expense" or
// "Income", untranslated) after a flip of the switch, and the account picked in the account
// popup (also when it is the one already shown).
class HeaderViewDelegate {
public:
    virtual ~HeaderViewDelegate() = default;
    virtual void didSpendingTypeChanged(const std::string& spendingType) = 0;
    virtual void didAccountSelected(const std::shared_ptr<AccountRecord>& account) = 0;
};

// The top card of the add screen: the account row, which opens the "Select Account" popup, and
// the spending-type row, whose switch (on: income, off: expense) flips the screen between a new
// expense and a new income. Every flip is remembered at once as the last used spending type.
// Main thread; made with std::make_shared, then setup().
class HeaderView : public ui::View {
public:
    static constexpr const char* kIncomeColor = "40a110";
    static constexpr const char* kExpenseColor = "ff5252";

    explicit HeaderView(const ui::Rect& frame = {});

    void setHeaderDelegate_(std::weak_ptr<HeaderViewDelegate> delegate) { headerDelegate_ = std::move(delegate); }
    const std::shared_ptr<AccountRecord>& selectedAccount_() const { return selectedAccount_value_; }

    // Shows the account and sets the switch from the last used spending type.
    void setup(const std::shared_ptr<AccountRecord>& account);
    void setColors();
    void setDefaults();

    void selectAccountTapped();
    void showAccountView(ui::View& sender);
    void spendingTypeValueChanged();
    void didSelectAccount(const std::shared_ptr<AccountRecord>& account);

    const ui::Label& accountDetailTextLabel() const { return accountView_->accountDetailTextLabel(); }
    const ui::Label& spendingTypeLabel() const { return *spendingTypeLabel_; }
    ui::Switch& spendingTypeSwitch() const { return *spendingTypeSwitch_; }

    // The card's natural height: two rows.
    static double preferredHeight();

protected:
    void layoutSubviews() override;

private:
    void showSpendingType(bool isIncome);

    std::shared_ptr<ui::View> headerContainerView_;
    std::shared_ptr<AccountRowButton> accountView_;
    std::shared_ptr<ui::View> spendingTypeView_;
    std::shared_ptr<ui::ImageView> spendingTypeImageView_;
    std::shared_ptr<ui::Label> spendingTypeLabel_;
    std::shared_ptr<ui::Switch> spendingTypeSwitch_;
    std::weak_ptr<HeaderViewDelegate> headerDelegate_;
    std::shared_ptr<AccountRecord> selectedAccount_value_;
};
