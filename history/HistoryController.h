#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"

#include "history/HistoryHeaderData.h"
#include "history/HistoryRow.h"
#include "store/HistoryControl.h"
#include "store/PurseAppModel.h"

// The logic behind the History screen: one account's incomes and expenses of a period merged
// newest first with the period's header (caption, sums, counts), stepping a date to the
// previous or next period, whether the next-period button may be used, background deletions,
// and the categories' icons for the rows.
//
// Period kinds: 0 day, 1 week (Sunday to Sunday), 2 month, 3 calendar year, 4 all.
//
// Threads: getTransactionList() may run on any thread (the screen calls it from a background
// queue); read the header only after it returned. One instance is not shared between threads.
class HistoryController {
public:
    // The merged list of the account's rows in the period of `date`; leaves the header in
    // getHistoryHeaderData(). An unknown kind gives an empty list and an empty header.
    std::vector<std::shared_ptr<data::Object>> getTransactionList(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType);
    const HistoryHeaderData& getHistoryHeaderData() const { return headerData_; }
    // The same period as one answer, rows and header together, from a controller of its own: safe
    // to run for several periods at once on any threads. The rows are read as values (the
    // columns a row shows), not as objects; each finds its object when an action needs it.
    static HistoryListing getHistoryListing(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType);

    HistoryResult getTransactionForDay(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getTransactionForWeek(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getTransactionForMonth(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getTransactionForYear(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    // Every row of the account; the caption is "All".
    HistoryResult getAllTransactionForAccount(const std::shared_ptr<AccountRecord>& account) const;

    // Incomes then expenses, sorted by date newest first with a stable sort (so on equal dates
    // incomes come first, each in the store's order); sets the header from the sums and counts.
    std::vector<std::shared_ptr<data::Object>> mergeAndSort(const HistoryResult& result);

    // The header's currency formatter for the account's currency (AmountFormatter's).
    void setAmountFormatter(const std::shared_ptr<AccountRecord>& account);

    // One period later or earlier, in the local calendar, the time of day kept: a day, a week, a
    // month (a day the month lacks becomes its last day) or a year; kind 4 and unknown kinds
    // leave the date unchanged.
    base::Date getNextDate(base::Date date, int filterType) const;
    base::Date getPrevDate(base::Date date, int filterType) const;

    // Whether the next-period button may be used for the period of `date`: always while
    // upcoming transactions are shown, else only while the next period starts on or before
    // today. Nothing for kind 4 and unknown kinds (the button stays as it is). The day rule
    // first runs the recurring pass when the date lies after the current financial year.
    std::optional<bool> enableButton(base::Date date, int filterType) const;
    bool updateHistoryForDate(base::Date date) const;
    bool updateHistoryForWeek(base::Date date) const;
    bool updateHistoryForMonth(base::Date date) const;
    bool updateaHistoryForYear(base::Date date) const;

    // Called on the background queue once a deletion has finished, with the save's result. When
    // the save failed, the deletion was rolled back: the row is still stored.
    using DeleteDone = std::function<void(const base::Status&)>;
    // Delete the row (with its reminder and its share of the cached total) and save, on a
    // background queue; return at once. `done`, when given, runs on that queue afterwards.
    void deleteIncome(const std::shared_ptr<Income>& row, DeleteDone done = nullptr) const;
    void deleteExpense(const std::shared_ptr<Expense>& row, DeleteDone done = nullptr) const;
    // Deletes the row the record names, by its identity, as deleteIncome or deleteExpense. A row
    // already deleted is left alone (its amount is not taken from the total twice).
    // One side of a transfer between the user's accounts goes with its other side, in one save
    // (TransferLegs).
    void deleteRow(const HistoryRow& row, DeleteDone done = nullptr) const;
    // The account of the other side when the row is one side of a transfer; nothing otherwise.
    std::shared_ptr<AccountRecord> transferTwinAccount(const HistoryRow& row) const;

    // The icon index of the row's category among the categories of its kind, as last read
    // (CategoryCache: no store query while the store has not changed); 0, the "others" icon, for
    // a name no category has.
    std::int64_t categoryIconIdxFor(const HistoryRow& row) const;

private:
    bool isTransferLeg(const HistoryRow& row) const;
    void deleteTransfer(const HistoryRow& row, DeleteDone done) const;
    // The listing of a period's tables of the context, with its header (also left in headerData_).
    HistoryListing listingFrom(const HistoryTable& table, const std::shared_ptr<data::Context>& context);
    void setHeader(const std::string& caption, std::size_t incomeCount, std::size_t expenseCount,
        const base::Decimal& incomeSum, const base::Decimal& expenseSum);

    HistoryHeaderData headerData_;
    std::shared_ptr<base::NumberFormatter> amountFormatter_;
};
