#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/data/Context.h"

#include "store/PurseAppModel.h"

// The answer of a history query: the account's rows in the period, newest first, and the
// period's caption for the year, month, week and day queries. The income-only queries leave
// `expense` empty and the expense-only ones `income`.
struct HistoryResult {
    std::vector<std::shared_ptr<Income>> income;
    std::vector<std::shared_ptr<Expense>> expense;
    std::optional<std::string> datestring;
};

// The same answer for long lists, as tables rather than objects: each kind's rows newest first
// (rows of one date in the store's order) with the columns a list shows, in this order: the row's
// key ("key", an integer for data::Context::existingObject), its identity, amount, category, date
// and comments.
struct HistoryTable {
    data::ValueRows income;
    data::ValueRows expense;
    std::optional<std::string> datestring;
    // The date of the period's first row after the moment it was read, if any: a row that a period
    // ended at now held back comes in then, and an upcoming row becomes a past one. Until then, the
    // table read again gives the same rows unless the store changes.
    std::optional<base::Date> changesAt;

    enum Column { Key = 0, Identity, Amount, Category, Date, Comments };
};

// Which incomes and expenses of an account lie in a period. Ranges are half-open: a row counts
// when its date is at or after the start and before the end. Unless upcoming transactions are
// shown ("kShowUpcomingTransactions"), the year, month, week and combined day queries end a
// running period at now. A failed fetch gives empty lists. Made per use; holds nothing; any thread.
class HistoryControl {
public:
    // From 00:00 of the start's day to the end, unchanged.
    HistoryResult getHistoryForDateRangewithStartDate(
        base::Date startDate, base::Date endDate, const std::shared_ptr<AccountRecord>& account) const;
    // Rows dated at or before 00:00 of the date's day.
    HistoryResult getHistoryTillDate(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getHistoryForYear(
        base::Date date, const std::shared_ptr<AccountRecord>& account) const; // calendar year
    HistoryResult getHistoryForMonth(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getHistoryForWeek(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    // [00:00 of the day, 00:00 of the next day), the caption in the medium date style.
    HistoryResult getHistoryForDay(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getAllHistoryForAccount(const std::shared_ptr<AccountRecord>& account) const;

    // The same five periods as tables: one statement per kind by the account and date index, no
    // objects made.
    HistoryTable getHistoryTableForYear(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryTable getHistoryTableForMonth(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryTable getHistoryTableForWeek(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryTable getHistoryTableForDay(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryTable getAllHistoryTableForAccount(const std::shared_ptr<AccountRecord>& account) const;

    HistoryResult getIncomeHistoryForDateRangewithStartDate(
        base::Date startDate, base::Date endDate, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getIncomeHistoryForYear(
        base::Date date, const std::shared_ptr<AccountRecord>& account) const; // financial year
    HistoryResult getIncomeHistoryForMonth(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getIncomeHistoryForWeek(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    // [00:00 of the day, 00:00 of the next day), never capped.
    HistoryResult getIncomeHistoryForDay(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getAllIncomeHistoryForAccount(const std::shared_ptr<AccountRecord>& account) const;

    HistoryResult getExpenseHistoryForDateRangewithStartDate(
        base::Date startDate, base::Date endDate, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getExpenseHistoryForYear(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getExpenseHistoryForMonth(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getExpenseHistoryForWeek(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getExpenseHistoryForDay(base::Date date, const std::shared_ptr<AccountRecord>& account) const;
    HistoryResult getAllExpenseHistoryForAccount(const std::shared_ptr<AccountRecord>& account) const;

    // One category's rows, newest first. Month and week are always capped at now; the day is
    // [00:00 of the date's day, 00:00 of the next day); the range is used unchanged.
    std::vector<std::shared_ptr<Income>> getIncomeByCategoryForMonth(
        base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<Income>> getIncomeByCategoryForWeek(
        base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<Income>> getIncomeByCategoryForDay(
        base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<Income>> getIncomeByCategoryForDateRange(base::Date startDate, base::Date endDate,
        const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<Expense>> getExpenseByCategoryForMonth(
        base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<Expense>> getExpenseByCategoryForWeek(
        base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<Expense>> getExpenseByCategoryForDay(
        base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<Expense>> getExpenseByCategoryForDateRange(base::Date startDate, base::Date endDate,
        const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
};
