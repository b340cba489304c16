#pragma once

#include <memory>

#include "platform/ui/View.h"

#include "entry/screens/forms/AccountRowButton.h"
#include "store/PurseAppModel.h"

// Told by the editor's header which account the user picked (also the one already shown).
class EditHeaderViewDelegate {
public:
    virtual ~EditHeaderViewDelegate() = default;
    virtual void didAccountSelected(const std::shared_ptr<AccountRecord>& account) = 0;
};

// The header of the transaction editor: one row with the account the transaction is booked to,
// which opens the "Select Account" popup. It only shows and reports the choice; the editor moves
// the transaction when it saves. Main thread; made with std::make_shared, then setup().
class EditHeaderView : public ui::View {
public:
    static constexpr double kHeight = 50;

    explicit EditHeaderView(const ui::Rect& frame = {});

    void setHeaderDelegate_(std::weak_ptr<EditHeaderViewDelegate> delegate) { headerDelegate_ = std::move(delegate); }
    const std::shared_ptr<AccountRecord>& selectedAccount_() const { return selectedAccount_value_; }
    void setSelectedAccount_(std::shared_ptr<AccountRecord> account) { selectedAccount_value_ = std::move(account); }

    void setup(const std::shared_ptr<AccountRecord>& account);
    void setColors();
    void setDefaults();
    void selectAccountTapped();
    void showAccountView(ui::View& sender);
    void didSelectAccount(const std::shared_ptr<AccountRecord>& account);

    const ui::Label& accountDetailTextLabel() const { return accountView_->accountDetailTextLabel(); }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<AccountRowButton> accountView_;
    std::weak_ptr<EditHeaderViewDelegate> headerDelegate_;
    std::shared_ptr<AccountRecord> selectedAccount_value_;
};
