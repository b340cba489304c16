#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"

class AppFrame;

// What the Accounts screen does to accounts: make one the default account, compute the texts of
// an account card, reset an account after asking, delete one, add one, and keep its opening
// balance (an income or expense row of its own, see AccountOpeningBalance). Every change is saved
// before the operation returns; a change that could not be saved is rolled back, and the
// operations that the user started answer the failure with an alert.
// Main thread; made per screen with std::make_shared, holds only the frame.
class AccountSummaryManager {
public:
    // The texts of an account card: formatted balance, income, expense, and the opening date.
    using DetailsCompletion = std::function<void(
        const std::string& balance, const std::string& income, const std::string& expense, const std::string& date)>;

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    // Makes the account the only default account (one save) and settles the app's default again.
    // A failed save changes nothing and shows an alert. Answers whether it moved.
    bool setAsDefault(const std::shared_ptr<AccountRecord>& account);
    // Calls the completion at once with the card's texts, each amount in the account's own
    // currency, by the store's one balance rule (rows dated before the start of tomorrow).
    void fillAccountDetails(const std::shared_ptr<AccountRecord>& account, const DetailsCompletion& completion) const;
    // Asks first; "OK" empties the account and completes with the reset's outcome, "Cancel" with
    // Refused.
    void resetAccount(
        const std::shared_ptr<AccountRecord>& account, std::function<void(const base::Status&)> completion);
    [[nodiscard]] base::Status reset(const std::shared_ptr<AccountRecord>& account) const;
    // Deletes the account with its rows, templates and transfers (one save), then its order row
    // and dashboard setting. The effective default account is refused.
    [[nodiscard]] base::Status deleteAccount(const std::shared_ptr<AccountRecord>& account) const;
    // Whether this account is the one the app shows (flagged, or the frame's default account).
    bool isDefaultAccount(const std::shared_ptr<AccountRecord>& account) const;
    // The currency a new account gets: the default account's. Main thread.
    std::string currencyForNewAccount() const;
    // Adds an account in `currency`, last in the user's order; nothing when the save failed.
    // This, saveInitialBal, updateBalance and updateAccount touch only the store and the
    // settings, so a worker may run them on a copy of the manager.
    std::shared_ptr<AccountRecord> addAccount(const std::string& name, const std::string& currency) const;
    [[nodiscard]] base::Status saveInitialBal(
        const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const;
    [[nodiscard]] base::Status updateBalance(
        const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const;
    // Saves the account's new name.
    [[nodiscard]] base::Status updateAccount(
        const std::shared_ptr<AccountRecord>& account, const std::string& name) const;
    // The opening balance, signed (an expense balance is negative).
    base::Decimal getCategoryAmount(const std::shared_ptr<AccountRecord>& account) const;

    // Shows a one-button alert with an empty title (the answer to a refused or failed change).
    static void showMessage(const std::string& message);

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame of the screen that made the manager
};
