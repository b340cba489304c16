#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "backup/RestoreBackedUpData.h"

namespace backup::detail {

using RenamedAccount = RestoreBackedUpData::RenamedAccount;

// Adds the rows of a backup store to the live store, by identity, checking the backup's rows as
// they are read (BackupCheck.h: a damaged backup fails the merge with its reason). Incomes and
// expenses, the tables that grow, are read, checked and added a batch at a time, so that memory
// stays flat however many rows a backup holds; the other tables stay small in use, are held
// whole, and refuse the backup past kMaxRowsOfSmallTable rows:
// - accounts with the same accountId are one account; its name and currency come from the copy
//   with the later modifiedTime. An account that comes in with the name of another account
//   (ignoring case) gets the first free name "Name (2)", "Name (3)" ...;
// - an income, expense, repeating template or transfer template is the live row of the same
//   identity (RowStamps::kIdentityKey), and the live row's values stay. A row of an older backup,
//   which has none, is the live row of the same account or accounts, insert stamp, amount, date or
//   start date, and category. The others are added, linked to their account and template, with
//   their identity (a new one when they have none);
// - a repeating income or expense the live store holds is the live store's series, and the live
//   template's values and booking date stay. An occurrence is its series and its day, and the
//   live series books its own dates: a backup occurrence the live store lacks comes in only on a
//   day the live series holds no row, dated before the live series' anchor (under the rule it had
//   before its last re-anchoring edit) or on an occurrence of its rule it has booked already. So
//   an occurrence deleted after the backup comes back, while restoring one's own backup after an
//   edit (which books the rows after now again under new identities, or ends or re-anchors the
//   series) adds no row beside the series' own; what the backup's copy booked ahead is booked by
//   the live one;
// - where a transfer template is in both stores, the later booking date stays, so that the legs
//   one copy already booked (rows of their own, matched by identity) are not booked again;
// - the cached totals of every account that gained rows are counted again by the store's rule
//   (rows dated before the start of tomorrow); a total that would pass the largest amount fails
//   the merge;
// - the live store's default account stays the one default: an account that comes in is marked
//   default only when the live store has none (or when it takes the seeded account's place);
// - categories and use counters keep one row per name: the newest category by insert stamp, the
//   counter used most (then last). The live accounts keep their order rows and their order; the
//   accounts that come in follow, in the backup's order (one row per account id, the one changed
//   last, by position, older writes first); then the order is renumbered 1..n. The user-details
//   row is added only when the live store has none.
// Every text of the backup is made valid text before it is compared or merged (TextRepair.h), so
// the live store never takes in bytes that are not UTF-8 or control characters from a backup.
// So a restore adds what the live store lacks and nothing else, and repeating it changes nothing.
// Everything is written in one save of the live context: all of it or nothing. Unsaved changes
// the live context held before are saved first; when that fails nothing is merged.
// Threads: any; works under the live context's lock.
class StoreMerger {
public:
    // Told how far the merge is, 0 to 1, now and then as it goes; on the merging thread.
    using Progress = std::function<void(double done)>;

    StoreMerger(std::shared_ptr<data::Context> live, std::shared_ptr<data::Context> backup, Progress progress = {});

    [[nodiscard]] base::Status merge();
    // The accounts the last successful merge brought in under a free name.
    const std::vector<RenamedAccount>& renamedAccounts() const { return renamed_; }
    // How many texts of the backup's rows the last successful merge had to make valid text.
    std::size_t repairedTexts() const { return repairedTexts_; }
    // The account whose totals, with the backup's rows, would have passed the largest amount, when
    // that failed the last merge (of kind Refused); empty otherwise.
    const std::string& totalTooLarge() const { return totalTooLarge_; }

private:
    const std::shared_ptr<data::Context> live_;
    const std::shared_ptr<data::Context> backup_;
    const Progress progress_;
    std::vector<RenamedAccount> renamed_;
    std::size_t repairedTexts_ = 0;
    std::string totalTooLarge_;
};

} // namespace backup::detail
