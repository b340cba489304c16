#pragma once

#include <memory>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

namespace backup::detail {

// Adds the rows of a backup store to the live store, by identity:
// - accounts with the same accountId are one account; its name and currency come from the copy
//   with the later modifiedTime;
// - an income, expense, repeating template or transfer template that both stores hold (same
//   account or accounts, insert stamp, amount, date or start date, and category) is kept once;
//   the others are added, linked to their account and template, and counted in the account's
//   cached totals when dated before now;
// - categories, use counters and account-order rows keep one row per name or account id: the
//   newest category by insert stamp, the counter used most (then last), the order row changed
//   last; the user-details row is added only when the live store has none.
// So a restore adds what the live store lacks and nothing else, and repeating it changes nothing.
// Everything is written in one save of the live context: all of it or nothing. Unsaved changes
// the live context held before are saved first; when that fails nothing is merged.
// Threads: any; works under the live context's lock.
class StoreMerger {
public:
    StoreMerger(std::shared_ptr<data::Context> live, std::shared_ptr<data::Context> backup);

    [[nodiscard]] base::Status merge();

private:
    const std::shared_ptr<data::Context> live_;
    const std::shared_ptr<data::Context> backup_;
};

} // namespace backup::detail
