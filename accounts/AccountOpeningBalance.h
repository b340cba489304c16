#pragma once

#include <memory>

#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"

// An account's opening balance. It is no field of the account but an ordinary income (a positive
// balance) or expense (a negative one) of the category "Initial Balance", dated when it was
// entered, and marked as the opening balance (isOpeningBalance 1): a user's own category of the
// same name is never read or changed here. Every change keeps the account's cached totals by the
// store's one rule (rows dated before the start of tomorrow) and is saved as one unit: on failure
// nothing changes and the status says why. Made per use; holds nothing. Any thread.
class AccountOpeningBalance {
public:
    static constexpr const char* kCategory = "Initial Balance";

    // The opening balance, signed: the sum of the marked incomes, or, when that is 0, minus the
    // sum of the marked expenses; 0 without any.
    base::Decimal getCategoryAmount(const std::shared_ptr<AccountRecord>& account) const;

    // Adds a marked income (positive) or expense of `amount` dated now, also of 0, and saves.
    // Requires: `amount` is not negative.
    [[nodiscard]] base::Status saveInitialBal(
        const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const;

    // Sets the opening balance: the newest marked row of the sign takes the amount (or a new
    // one is added) and a marked row of the other sign is deleted; one save. Nothing changes
    // when the marked rows cannot be read.
    // Requires: `amount` is not negative.
    [[nodiscard]] base::Status updateBalance(
        const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const;

    // Once per home folder: marks the rows of the category "Initial Balance" that stores made
    // before rows carried the mark, since the app then took exactly those rows for the opening
    // balance. Rows written later are left as they are, so a user's own category of that name
    // stays untouched. One save; the defaults remember that it ran only after it succeeded.
    [[nodiscard]] base::Status markEarlierOpeningBalances() const;

private:
    void insert(const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const;
};
