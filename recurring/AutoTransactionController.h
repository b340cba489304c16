#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Status.h"

#include "recurring/RecurringPassGate.h"
#include "store/PurseAppModel.h"

// Told when the recurring transactions have been brought up to date. The root controller saves
// the shared context there.
class AutoTransactionDelegate {
public:
    virtual ~AutoTransactionDelegate() = default;
    virtual void updateRecurringTransactionsDidFinished() { }
};

// The front of the recurring engine. One pass (updateRecurringTrans) books everything that is
// due, for every account: the repeating incomes and expenses up to the end of the current
// financial year (taking back what an earlier setting of the financial year booked past it), then
// the repeating transfers up to now. Passes are single-flight (see
// RecurringPassGate) and save as they book, so a pass that finds another one running returns
// at once and no occurrence is ever booked twice. The controller also deletes a template with
// its future occurrences, merges an account's latest rows for the recent-transactions queue,
// and keeps the user's choice whether upcoming (future-dated) transactions are shown.
//
// Made per use by each caller; holds only its delegate. Any thread: the timer runs passes on a
// background queue, the history screen on the main thread.
class AutoTransactionController {
public:
    void setDelegate(std::weak_ptr<AutoTransactionDelegate> delegate) { delegate_ = std::move(delegate); }

    // One pass over every account, in name order, then over the transfers.
    RecurringPassResult updateRecurringTrans() const;

    // Deletes a repeating income or expense template: unless it is expired, first its generated
    // rows dated after now (each taken off the cached totals by the store's rule), then the
    // template with its calendar event; all in one save. When those rows cannot be read nothing
    // is deleted and the status says so.
    [[nodiscard]] base::Status deleteRecurrTransaction(const std::shared_ptr<RecurringTransactions>& recurring) const;

    // The account's rows dated up to now, incomes and expenses merged, newest first, at most
    // `limit` of them.
    std::vector<std::shared_ptr<data::Object>> getRecentTransactionsForAccount(
        const std::shared_ptr<AccountRecord>& account, std::size_t limit) const;
    std::vector<std::shared_ptr<Income>> getRecentIncomeForAccount(
        const std::shared_ptr<AccountRecord>& account, std::size_t limit) const;
    std::vector<std::shared_ptr<Expense>> getRecentExpenseForAccount(
        const std::shared_ptr<AccountRecord>& account, std::size_t limit) const;

    // The lists of the recurring screens.
    std::optional<std::vector<std::shared_ptr<RecurringTransactions>>> getRecurringTansactionsForAccount(
        const std::shared_ptr<AccountRecord>& account) const;
    // The repeating incomes and expenses of every account of the store, newest start first.
    std::optional<std::vector<std::shared_ptr<RecurringTransactions>>> getRecurringTansactions() const;
    std::vector<std::shared_ptr<RecurringAccountTransfer>> getRecurringAccTransferForAccount(
        const std::shared_ptr<AccountRecord>& account) const;
    // The repeating transfers between any accounts of the store, newest start first; nothing when
    // they cannot be read.
    std::optional<std::vector<std::shared_ptr<RecurringAccountTransfer>>> getRecurringAccTransfers() const;

    // The purges of generated rows: of the default account's templates beyond the current
    // financial year, and of every account's templates beyond now (after a restore). Both wait
    // for a running pass, then save per template.
    [[nodiscard]] base::Status deleteRecurringIncomeExpenseAfterCurrentFinancialYear() const;
    [[nodiscard]] base::Status deleteRecurringIncomeExpenseForRestoreAfterCurrentDate() const;

    // Forwards to the delegate, when there is one.
    void updateRecurringTransactionsDidFinished() const;

    // "kShowUpcomingTransactions" holds exactly the text "Yes".
    static bool canShowUpcomingTransactions();
    // Stores "Yes" or "No" under "kShowUpcomingTransactions" and writes the defaults at once.
    static void setShowUpcomingTransactions(bool show);
    // The defaults flag "kAppPasscodeEnabled".
    static bool appPassCodeEnabled();

private:
    std::weak_ptr<AutoTransactionDelegate> delegate_;
};
