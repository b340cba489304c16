#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"

// The service through which the app reads and changes accounts: the lists in name order and in
// the user's order, the default account, adding, renaming, resetting and deleting accounts, the
// lookups by name and id, and the recomputation of the cached income and expense totals. Works
// on the app context (StoreContext). Made per use; holds nothing. Any thread.
//
// Every operation that saves answers the save's outcome; a failed save rolls its change back.
class AccountManager {
public:
    // The longest name an account can have: its id is the name with a UUID after it
    // (kIdSuffixBytes), and the id is a text the store bounds like any other.
    static constexpr std::size_t kIdSuffixBytes = 36;
    static constexpr std::size_t kMaxNameBytes = PurseAppModel::kMaxTextBytes - kIdSuffixBytes;

    // Every account, sorted by name ascending; empty when there is none or the fetch fails. The
    // accounts' cached totals are first brought to the current day (BalanceDay).
    std::vector<std::shared_ptr<AccountRecord>> getAccountList() const;
    // The accounts in the order of the account-order rows; accounts without a row are left out,
    // rows without an account are skipped; empty when there are no rows.
    std::vector<std::shared_ptr<AccountRecord>> getAccountOrder() const;
    // accountId → account; where two accounts share an id the later one in the list wins.
    std::map<std::string, std::shared_ptr<AccountRecord>> convertAccountsToDict(
        const std::vector<std::shared_ptr<AccountRecord>>& accounts) const;
    // The first account in name order whose isDefault is 1, or nothing.
    std::shared_ptr<AccountRecord> getDefaultAccount() const;

    // Whether an account with exactly this name exists (letter case counts).
    bool isAccountWithName(const std::string& name) const;
    // Whether another account than `except` (may be empty) has this name, spaces around either
    // name and letter case (ASCII) ignored: the rule by which new names are refused.
    bool isAccountNameTaken(const std::string& name, const std::shared_ptr<AccountRecord>& except = nullptr) const;
    bool isExists(const std::string& accountId) const;
    // The first account with exactly this name, or nothing.
    std::shared_ptr<AccountRecord> getAccountForAccountName(const std::string& name) const;
    // The first account whose id equals `accountId`, letter case ignored, or nothing.
    std::shared_ptr<AccountRecord> getAccount(const std::string& accountId) const;
    // The same, also matching the insert stamp (letter case ignored).
    std::shared_ptr<AccountRecord> getAccount(const std::string& accountId, const std::string& unixTimeStamp) const;

    // Inserts the default account "Home" in "USD" (isDefault 1, id "Home" + UUID) unsaved.
    std::shared_ptr<AccountRecord> createDefaultHomeAccount() const;
    // Inserts an account (id: name + UUID, both stamps from the clock) and saves. Answers the
    // account, or nothing when the save failed; the inserted row is then gone again.
    std::shared_ptr<AccountRecord> addAccountWithName(const std::string& name, base::Date creationDate,
        const std::string& currencyCode, std::int64_t isDefault) const;
    // The same with every value given (a restored account).
    std::shared_ptr<AccountRecord> addAccountWithName(const std::string& name, base::Date creationDate,
        const std::string& currencyCode, std::int64_t isDefault, const std::string& unixTimeStamp,
        const std::string& modifiedTime, const std::string& accountId) const;
    // Inserts an account that carries only its id, and saves; nothing when the save failed.
    std::shared_ptr<AccountRecord> addAccountId(const std::string& accountId) const;

    // Makes the account the only default account: isDefault 1 on it and 0 on every other account,
    // in one save; on failure nothing changes.
    [[nodiscard]] base::Status setDefaultAccount(const std::shared_ptr<AccountRecord>& account) const;

    [[nodiscard]] base::Status saveContext() const;
    [[nodiscard]] base::Status saveAccount(const std::shared_ptr<AccountRecord>& account) const;
    // New name and modifiedTime (now); the id and the order row keep their values. Saves.
    [[nodiscard]] base::Status renameAccount(
        const std::shared_ptr<AccountRecord>& account, const std::string& name) const;
    // Empties the account: creationDate now; every income and expense deleted with its reminder;
    // its repeating templates (with their events) and the transfer templates it gives or
    // receives deleted; both cached totals 0. Saves, all or nothing: when any of those rows cannot
    // be read, nothing is deleted and the status says so.
    [[nodiscard]] base::Status resetAccount(const std::shared_ptr<AccountRecord>& account) const;
    // Empties the account as resetAccount does, then deletes it; one save, all or nothing.
    [[nodiscard]] base::Status deleteAccount(const std::shared_ptr<AccountRecord>& account) const;
    // The account's balance: its cached income total less its cached expense total.
    static base::Decimal balanceOf(const AccountRecord& account);
    // The date before which a row counts in the cached totals when they are summed afresh: the
    // start of tomorrow, local time.
    static base::Date totalsCountRowsBefore();
    // Sets every account's cached totals to the sums of its rows dated before the start of
    // tomorrow, and saves.
    [[nodiscard]] base::Status updateAccountBalance() const;
    // Brings the cached totals to the current start of tomorrow from where they stand: only the
    // rows that fell due since are added (nothing to do on the same day), and folds in what other
    // programs wrote since, by what they changed. They stay exact, since every write keeps them so;
    // the full sums are for when that is in doubt. Waits for the store's write lock when it has
    // something to write: for worker threads (the sync pass) and the start.
    [[nodiscard]] base::Status bringAccountBalancesUpToDate() const;
    // Only the change of day, for the window's thread: nothing when the day is the same, or when
    // rows written elsewhere wait to be folded in (bringAccountBalancesUpToDate() then carries the
    // day with them).
    [[nodiscard]] base::Status bringAccountBalancesToToday() const;

private:
    // Deletes the account's rows and templates, unsaved; stops before deleting anything when they
    // cannot all be read.
    [[nodiscard]] base::Status emptyAccount(const std::shared_ptr<AccountRecord>& account) const;
};
