#pragma once

#include <memory>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

namespace store::detail {

// The one rule for the cached account totals (totalIncome, totalExpense): they hold the sum of
// the account's rows dated before a boundary, the start of "tomorrow" as it was when the totals
// were last brought up to date. Inserts and deletions count a row by that same remembered
// boundary, whatever the clock says meanwhile, so a deletion takes off exactly what the total
// holds. When the day changes, bringUpToDate() adds the rows that fell due since (rows booked
// ahead by the recurring engine among them) and moves the boundary to the new tomorrow; the
// first time for a context it sums every account afresh, unless the file holds the boundary its
// totals were saved with and was closed cleanly since: then they are carried from there, so a
// start costs the rows of the days between, not every row. The boundary is kept in memory, per
// context, and saved in the file with the totals; it moves only once the totals that go with it
// are saved. Before the first bring-up, the saved boundary, else the first row counted in a
// context, fixes it. Rows that another program writes while the store is open change no total
// by themselves: bringUpToDate() first has the context look for commits made elsewhere
// (data::Context::noticeChangesElsewhere(), which tells whoever follows the store), and totals
// summed before such commits are summed afresh. Any thread.
class BalanceDay {
public:
    // The boundary of the context's cached totals. Before they are first brought up to date it is
    // the start of tomorrow at the first call, kept from then on (the first bring-up sums the
    // totals afresh anyway).
    static base::Date boundary(const data::Context& context);
    // Whether a row of that date counts in the cached totals now.
    static bool counts(const data::Context& context, base::Date date) { return date < boundary(context); }

    // Brings every account's totals to the current start of tomorrow, and to the rows written
    // elsewhere since they were summed, and saves them; nothing when they are current already. Leaves it for later
    // (answering ok) while the context has unsaved changes of someone else's, which its save would commit half-done. On
    // a failed save, or when the accounts, a sum of their rows or the boundary row cannot be read, the totals and the
    // boundary stay as they were and the status says why.
    [[nodiscard]] static base::Status bringUpToDate(const std::shared_ptr<data::Context>& context);

    // Sums every account's totals afresh up to the current start of tomorrow and saves them; nothing
    // changes when the accounts, a sum of their rows or the boundary row cannot be read.
    [[nodiscard]] static base::Status recompute(const std::shared_ptr<data::Context>& context);
};

} // namespace store::detail
