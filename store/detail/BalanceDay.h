#pragma once

#include <memory>
#include <optional>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/detail/TotalsFold.h"

namespace store::detail {

// The one rule for the cached account totals (totalIncome, totalExpense): they hold the sum of
// the account's rows dated before a boundary, the start of "tomorrow" as it was when the totals
// were last brought up to date. Inserts and deletions count a row by that same remembered
// boundary, whatever the clock says meanwhile, so a deletion takes off exactly what the total
// holds. When the day changes, the rows that fell due since (rows booked ahead by the recurring
// engine among them) are added and the boundary moves to the new tomorrow; the first time for a
// context every account is summed afresh, unless the file holds the boundary its totals were saved
// with and was closed cleanly since, and nobody else wrote to it since it was opened: then they
// are carried from there, so a start costs the rows of the days between, not every row. The
// boundary is kept in memory, per context, and saved in the file with the totals; it moves only
// once the totals that go with it are saved. Before the first bring-up, the saved boundary, else
// the first row counted in a context, fixes it.
//
// Rows that another program writes while the store is open are folded in by bringUpToDate(), by
// what they changed (TotalsFold): rows it appended are added to their accounts' totals, and only
// the accounts whose older rows it changed or removed are summed afresh. The fold runs with the
// store's write lock taken (data::Context::performWriting()), off the window's thread when the
// caller is (the app's sync pass), and then has the context read its objects again and tell
// whoever follows the store (data::Context::noticeChangesElsewhere()). Any thread.
class BalanceDay {
public:
    // The boundary of the context's cached totals. Before they are first brought up to date it is
    // the start of tomorrow at the first call, kept from then on (the first bring-up sums the
    // totals afresh anyway).
    static base::Date boundary(const data::Context& context);
    // Whether a row of that date counts in the cached totals now.
    static bool counts(const data::Context& context, base::Date date) { return date < boundary(context); }
    // Whether the stored row counts in its account's cached total now: its date does, and the
    // totals have counted the row (a row another program wrote is counted once it is folded in; a
    // deletion before that has nothing to take off).
    static bool countsRow(const data::Context& context, const data::Object& row);

    // Brings every account's totals to the current start of tomorrow, and folds in the rows written
    // elsewhere since they were last brought up to date, and saves them; nothing when they are
    // current already (one pragma that reads no page tells). Waits for the store's write lock when
    // it has to write (bounded; see data::Context::performWriting()). Leaves it for later
    // (answering ok) while the context has unsaved changes of someone else's, which its save
    // would commit half-done. On a failed save, or when the accounts, a sum of their rows or the
    // boundary row cannot be read, the totals and the boundary stay as they were and the status
    // says why.
    [[nodiscard]] static base::Status bringUpToDate(const std::shared_ptr<data::Context>& context);
    // The same for readers on the window's thread that only need the day to be right: nothing
    // when the day has not changed, or when rows written elsewhere wait to be folded in
    // (bringUpToDate(), which the app's sync pass runs every two seconds, then carries the day
    // with them).
    [[nodiscard]] static base::Status bringToToday(const std::shared_ptr<data::Context>& context);

    // Sums every account's totals afresh up to the current start of tomorrow and saves them; nothing
    // changes when the accounts, a sum of their rows or the boundary row cannot be read.
    [[nodiscard]] static base::Status recompute(const std::shared_ptr<data::Context>& context);

    // What the last fold of rows written elsewhere read and summed in this context (nothing
    // before the first). For tests.
    static std::optional<FoldReport> lastFold(const data::Context& context);
};

} // namespace store::detail
