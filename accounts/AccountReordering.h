#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/AccountOrderData.h"

// The user's order of the accounts: one "AccountOrderRecord" per account, positions counted
// from 1. Seeds records for accounts that have none (at the end of the order), adds, rewrites and
// removes records, lists them in order, applies a move made by dragging, and removes the surplus
// records a restore may bring. Every change that touches several records is one save: the
// order on disk is always 1..n without gaps or repeats after it. A record's modifiedDate is the
// text of whole seconds since 1970 of its last write.
//
// Works on the app context (StoreContext). Made per use; holds nothing. Any thread (moves run on
// a background queue); each operation runs under the context's lock.
class AccountReordering {
public:
    // Gives every account without a record one, in name order, after the existing positions
    // (a fresh store with Cash and Bank gets Bank 1, Cash 2). One save.
    [[nodiscard]] base::Status setAccountOrderForAllAccounts() const;
    // Puts a new account at the end of the order. One save.
    [[nodiscard]] base::Status appendAccount(const std::string& accountId, const std::string& name) const;

    // Inserts a record as given (modifiedDate now) and saves.
    [[nodiscard]] base::Status add(const AccountOrderData& record) const;
    // Rewrites name and index of the first record of the id (modifiedDate now) and saves;
    // nothing happens when there is none.
    [[nodiscard]] base::Status update(const AccountOrderData& record) const;
    // Deletes the account's record and closes the gap (the later ones move up by one); one save.
    [[nodiscard]] base::Status remove(const std::string& accountId) const;
    bool isExist(const std::string& accountId) const;
    // The records by position; nothing when there is none.
    std::optional<std::vector<AccountOrderData>> getAll() const;

    // Moves the account at position `from` to position `to` (both counted from 1): it leaves its
    // place, is inserted at the new one, and the order is renumbered 1..n. Records whose
    // position changes get a new modifiedDate; the others keep theirs. One save. Positions
    // outside 1..n change nothing and answer an error.
    [[nodiscard]] base::Status moveAccountIndex(int from, int to) const;
    // Moves the account to the position the target account holds now, as moveAccountIndex does;
    // one save. Either account without a record changes nothing and answers an error. For moves
    // saved in turn on a worker: each finds the positions as the moves before it left them.
    [[nodiscard]] base::Status moveAccountToPlaceOf(const std::string& accountId, const std::string& targetId) const;
    // Renumbers the records from place `start` (counted from 0) on to start + 1, start + 2 ...
    // and saves; returns the renumbered records.
    std::vector<AccountOrderData> renameAccountIndexes(int start) const;
    // By position, then by modifiedDate (older first).
    std::vector<AccountOrderData> sortArray(std::vector<AccountOrderData> records) const;
    // update() for each record, in one save.
    [[nodiscard]] base::Status updateArr(const std::vector<AccountOrderData>& records) const;

    // The surplus records of accounts that have several: all but the most recently written one
    // (on equal dates, the one first in the order stays).
    std::vector<AccountOrderData> getDuplicateAccountOrder() const;
    // Deletes those and renumbers the rest 1..n; one save.
    [[nodiscard]] base::Status deleteDuplicateAccountOrder() const;

    base::Date convertTimeStampToDateString(double secondsSince1970) const;
    [[nodiscard]] base::Status saveContext(const std::shared_ptr<data::Context>& context) const;
};
