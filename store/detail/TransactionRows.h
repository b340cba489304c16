#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

// The shared body of the twin data-access classes IncomeControl and ExpenseControl.
namespace store::detail {

struct TransactionKind {
    std::string_view entity; // "Income" or "Expense"
    std::string_view totalKey; // the account's cached total
    std::string_view sumName; // the name of the sum in dictionary results
};

inline constexpr TransactionKind kIncomeKind { "Income", "totalIncome", "sumIncome" };
inline constexpr TransactionKind kExpenseKind { "Expense", "totalExpense", "sumExpense" };

struct RowStampTexts {
    std::string unixTimeStamp;
    std::string modifiedTime;
};

class TransactionRows {
public:
    explicit constexpr TransactionRows(const TransactionKind& kind)
        : kind_(kind)
    {
    }

    using ObjectPtr = std::shared_ptr<data::Object>;

    std::vector<ObjectPtr> fetch(const std::shared_ptr<data::Context>& context, const data::Predicate& predicate,
        const std::vector<data::SortDescriptor>& sort) const;
    // The same with the reason for a failed fetch in `error` (ok on success), for a path that
    // changes or deletes what it reads.
    std::vector<ObjectPtr> fetch(const std::shared_ptr<data::Context>& context, const data::Predicate& predicate,
        const std::vector<data::SortDescriptor>& sort, base::Status& error) const;

    base::Decimal totalForCategory(
        std::string_view category, const ObjectPtr& account, base::Date start, base::Date end) const;
    base::Decimal amountForCategory(std::string_view category, const ObjectPtr& account) const;
    ObjectPtr newestForCategory(std::string_view category, const ObjectPtr& account) const;
    // The sum of the account's rows dated before the start of tomorrow.
    base::Decimal totalForAccount(const ObjectPtr& account) const;
    // The sum of the amounts of the rows that match; 0 (logged) when the sum cannot be read.
    base::Decimal sumForAccount(const ObjectPtr& account, const data::Predicate& predicate) const;
    // The same with the reason for a failed sum in `error` (ok on success; no account or no
    // context is a failure too), for a path that saves what it sums: a failed sum is no 0.
    base::Decimal sumForAccount(const ObjectPtr& account, const data::Predicate& predicate, base::Status& error) const;
    std::vector<ObjectPtr> recentForAccount(const ObjectPtr& account, std::size_t limit) const;

    // Inserts a row into the account's context (see IncomeControl for the rules). Nothing for
    // no amount or no account. Does not save. A reminder the row asked for that could not be made
    // leaves the row without one; `reminder`, when given, then says why.
    ObjectPtr add(const std::optional<base::Decimal>& amount, const std::string& category, base::Date date,
        const std::string& notification, const std::string& comments, const ObjectPtr& recurring,
        const ObjectPtr& account, const std::optional<RowStampTexts>& stamps, base::Status* reminder = nullptr) const;

    // Removes the row's reminder event, takes its amount off the cached total when the row
    // counts there (BalanceDay), and deletes the row. Does not save.
    void remove(const ObjectPtr& row) const;

private:
    const TransactionKind& kind_;
};

} // namespace store::detail
