#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/screens/AccountEditViewDelegate.h"
#include "accounts/screens/AccountListTableView.h"
#include "accounts/screens/AccountSwipeTableViewCell.h"
#include "accounts/screens/CurrencyListViewDelegate.h"

class AccountSummaryManager;

// The summary list of the Accounts screen: every account in the user's order as a card
// (AccountSwipeTableViewCell). A swipe to the right makes the account the default account, a
// swipe to the left deletes it (after asking); the card's buttons rename it (the edit popup),
// change its currency (the currency chooser), reset it and delete it. The popups are added over
// the window. Main thread; made with std::make_shared, then setup().
class AccountSummaryTableView : public AccountListTableView,
                                public AccountSwipeTableViewCellDelegate,
                                public CurrencyListViewDelegate,
                                public AccountEditViewDelegate {
public:
    explicit AccountSummaryTableView(const ui::Rect& frame = {});

    // Builds the list and loads the accounts; called once.
    void setup(std::weak_ptr<AppFrame> root);
    // Fetches the accounts in the user's order again and reloads.
    void loadAccount();
    // Makes the account at selectedIndex_ the default account; the cards show it once saved.
    void setDefaultAccount();
    // Refuses the default account, else asks and deletes; the cards follow once it is saved.
    void deleteAccount(const std::shared_ptr<AccountRecord>& account);
    // The view shown under a swiped row: the image above a title of up to two lines.
    std::shared_ptr<ui::View> getSwipeView(const std::string& title, const std::string& image) const;

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void didRenameAccountButtonTapped(ui::Button& button) override;
    void didChangeCurrencyButtonTapped(ui::Button& button) override;
    void didResetButtonTapped(ui::Button& button) override;
    void didDeleteButtonTapped(ui::Button& button) override;
    void didCurrencySelected() override;
    void didAccountUpdated() override;

    const std::vector<std::shared_ptr<AccountRecord>>& accountList_() const { return accounts_; }

private:
    int selectedIndex_ = 0; // row of the account the last action concerns

    std::shared_ptr<AccountRecord> accountAt(int row) const;
    ui::Rect windowFrame() const;

    std::shared_ptr<AccountSummaryManager> accountSummaryManager_;
};
