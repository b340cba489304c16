#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

namespace store::detail {

// What the accounts' cached totals have counted of the income and expense rows: every row whose
// key is up to a mark, per kind, and the rows this context inserted since (data::Context's saved
// insert keys), as they were at a version of the store's data. Rows another program writes come
// after the mark (row keys grow as rows are inserted), or change rows below it; the digests of
// the rows below the mark, per account, tell which accounts those changes touched.
struct FoldedRows {
    using Digests = std::map<std::int64_t, std::int64_t>; // per account key (0: rows without one)

    std::int64_t dataVersion = 0; // data::Context::dataVersion() when the rows were last folded in
    std::int64_t countedUpTo[2] = {}; // per kind (income, expense): rows with keys up to this are counted
    std::optional<Digests> digests[2]; // per kind: of the rows up to the mark; none: not taken yet
};

// What one fold read and summed: for tests that hold it to what changed.
struct FoldReport {
    std::size_t appendedRows = 0; // rows above the marks that it read, of both kinds
    std::vector<std::int64_t> summedAccounts; // accounts whose totals it summed afresh, by key, ascending
};

// Folds into the accounts' cached totals (totalIncome, totalExpense: the sums of the rows dated
// before a boundary, BalanceDay) what other programs changed in the rows, by what they changed:
// - rows appended above a mark are read, and those another program wrote are added to the totals
//   of their accounts (the context's own were counted as it inserted them);
// - when another program committed since the last fold, the digests of the rows below the marks
//   tell which accounts' rows it changed or removed: only those accounts are summed afresh; the
//   digests (of each row's key, account, date and amount) are taken by SQLite in one pass over
//   the rows, which brings none of them into memory;
// - without digests (the first fold after the totals were summed), or when a row the context
//   inserted is gone, every account is summed afresh, once.
// Every call runs under the context's lock, inside the write transaction that saves the totals
// (data::Context::performWriting()), so that nothing commits between what it reads and what it
// writes. The caller installs the answered FoldedRows once the totals are saved, and forgets the
// saved insert keys then.
class TotalsFold {
public:
    // The rows as they are now, for totals that were just summed from them: every row counted, no
    // digests. The kinds' saved insert keys are kept from now on.
    [[nodiscard]] static base::Status counted(const std::shared_ptr<data::Context>& context, FoldedRows& rows);

    // Folds what changed since `rows` into the totals, as unsaved changes of the accounts, and
    // answers what the rows are now in `next`. On failure the totals may be half-changed: the
    // caller rolls the transaction back.
    [[nodiscard]] static base::Status fold(const std::shared_ptr<data::Context>& context, const FoldedRows& rows,
        base::Date boundary, FoldedRows& next, FoldReport& report);

    // Whether the context's own rows above the marks are all it wrote and nobody else committed
    // since `rows`: then there is nothing to fold.
    static bool isCurrent(const std::shared_ptr<data::Context>& context, const FoldedRows& rows);
};

} // namespace store::detail
