#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Decimal.h"
#include "platform/base/Status.h"
#include "platform/ui/BackgroundSave.h"

#include "store/PurseAppModel.h"

class AppFrame;

// What the Accounts screen does to accounts: make one the default account, compute the texts of
// an account card, reset an account after asking, delete one, add one, and keep its opening
// balance (an income or expense row of its own, see AccountOpeningBalance). A change that could
// not be saved is rolled back, and the operations that the user started answer the failure with
// an alert.
// The user's changes from the cards (the default, a reset, a deletion) are saved on a worker
// (ui::BackgroundSave), one at a time for the manager and its copies, so that the window never
// waits for the disk; each is answered on the main thread once saved. The operations that
// return a status save before they return, on the thread that calls them.
// Main thread, except where said; made per screen with std::make_shared, holds the frame weakly.
class AccountSummaryManager {
public:
    // The texts of an account card: formatted balance, income, expense, and the opening date.
    using DetailsCompletion = std::function<void(
        const std::string& balance, const std::string& income, const std::string& expense, const std::string& date)>;

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    // Makes the account the only default account (one save, on a worker); once saved, settles the
    // app's default again and calls `done` with true. A failed save changes nothing, shows an alert
    // and calls `done` with false, as does a start while another change of the manager is saved.
    void setAsDefault(const std::shared_ptr<AccountRecord>& account, std::function<void(bool moved)> done = {});
    // Calls the completion at once with the card's texts, each amount in the account's own
    // currency, by the store's one balance rule (rows dated before the start of tomorrow).
    void fillAccountDetails(const std::shared_ptr<AccountRecord>& account, const DetailsCompletion& completion) const;
    // Asks first; "OK" empties the account (on a worker) and completes with the reset's outcome
    // once saved, an alert telling a failure; "Cancel" completes with Refused.
    void resetAccount(
        const std::shared_ptr<AccountRecord>& account, std::function<void(const base::Status&)> completion);
    [[nodiscard]] base::Status reset(const std::shared_ptr<AccountRecord>& account) const;
    // Deletes the account with its rows, templates and transfers (one save), then its order row
    // and dashboard setting. The effective default account is refused.
    [[nodiscard]] base::Status deleteAccount(const std::shared_ptr<AccountRecord>& account) const;
    // The same, the saves on a worker: refuses the default account at once, then completes with
    // the deletion's outcome on the main thread once saved (Refused, saving nothing, when another
    // change of the manager is still being saved).
    void deleteAccount(
        const std::shared_ptr<AccountRecord>& account, std::function<void(const base::Status&)> completion);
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
    // Deletes the account, its order row and its dashboard setting; any thread.
    static base::Status removeAccount(const std::shared_ptr<AccountRecord>& account);

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame of the screen that made the manager
    ui::BackgroundSave save_; // the user's change under way, shared with the manager's copies
};
