#pragma once

#include <memory>

#include "platform/ui/View.h"

#include "store/PurseAppModel.h"

namespace ui {
class CountingLabel;
class Label;
}
class AmountFormatter;

// One balance card of the dashboard's strip: a band with the caption "Balance" over a rounded
// body showing the account's balance (cached income minus cached expense) in its currency. The
// balance may count up from the label's current value; below zero it is grey. Main thread; made
// with std::make_shared, then setup().
class AccountBalanceView : public ui::View {
public:
    static constexpr double kCountSeconds = 0.5;

    explicit AccountBalanceView(const ui::Rect& frame);
    ~AccountBalanceView() override;

    // Builds the card in the current theme's colours.
    void setup();
    // Shows the account's balance; counts up to it when `animate` and the animation preference
    // are both on.
    void setAccountBalance(const std::shared_ptr<AccountRecord>& account, bool animate);

    const std::shared_ptr<ui::CountingLabel>& accountBalanceLabel() const { return accountBalanceLabel_; }

private:
    std::shared_ptr<ui::View> accountBalView_;
    std::shared_ptr<ui::View> accountBalContainerView_;
    std::shared_ptr<ui::CountingLabel> accountBalanceLabel_;
    std::shared_ptr<ui::Label> navTitleLabel_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<AmountFormatter> amountFormatter_;

protected:
    void layoutSubviews() override;
};
