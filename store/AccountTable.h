#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"

// The whole-table fetch and the id test of the "Account" rows, for AccountManager. Works on the
// app context (StoreContext). Made per use; holds nothing. Any thread.
class AccountTable {
public:
    // What add() needs of a new account.
    struct NewAccount {
        std::string name;
        std::string currencyCode;
        std::int64_t isDefault = 0;
        base::Date creationDate;
    };

    // Every account, sorted by name ascending.
    std::vector<std::shared_ptr<AccountRecord>> getAll() const;
    // The first account whose id equals `accountId` exactly, or nothing.
    std::shared_ptr<AccountRecord> get(const std::string& accountId) const;
    bool isExists(const std::string& accountId) const;
    // Inserts an account with a new id (name + UUID) and both stamps, and saves. Answers the
    // account, or nothing when the save failed (then nothing stays inserted).
    std::shared_ptr<AccountRecord> add(const NewAccount& account) const;
    [[nodiscard]] base::Status saveContext() const;
    // Deletes the first account whose id equals the account's, and saves.
    [[nodiscard]] base::Status remove(const std::shared_ptr<AccountRecord>& account) const;
};
