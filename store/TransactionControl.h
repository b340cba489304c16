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

#include "store/PurseAppModel.h"
#include "store/TransactionSide.h"

// The data access that ExpenseControl and IncomeControl share, for the "Expense" or the "Income"
// rows of the accounts: inserting a row with its effect on the account's cached total
// (totalExpense or totalIncome) and its calendar reminder, deleting one with those effects
// undone, the sums and lookups the account screens need, and saving. Made per use; holds nothing.
// Any thread: every step runs under the context's lock.
//
// The cached total counts the rows dated before the start of tomorrow (local time): an insert adds
// a row's amount by that rule, a deletion subtracts it by the same rule, and the recomputation
// (AccountManager::updateAccountBalance) sums by it.
//
// An operation whose name names its side is written once for both sides, side by side; each class
// has only its own side's name (ExpenseControl has getExpenseFromContext, IncomeControl
// getIncomeFromContext).
template <TransactionSide Side> class TransactionControl {
public:
    using RowPtr = std::shared_ptr<data::Object>; // an Expense or an Income row
    using Rows = std::vector<RowPtr>;
    using ContextPtr = std::shared_ptr<data::Context>;
    using AccountPtr = std::shared_ptr<AccountRecord>;
    using TemplatePtr = std::shared_ptr<RecurringTransactions>;
    using Sorts = std::vector<data::SortDescriptor>;
    using Amount = std::optional<base::Decimal>;

    // The rows of the context that match, sorted as given (no sort for an empty list); empty
    // when the fetch fails.
    Rows getExpenseFromContext(const ContextPtr& context, const data::Predicate& predicate,
        const Sorts& sortDescriptors) const requires kIsExpense<Side>
    {
        return fetch(context, predicate, sortDescriptors);
    }
    Rows getIncomeFromContext(const ContextPtr& context, const data::Predicate& predicate,
        const Sorts& sortDescriptors) const requires kIsIncome<Side>
    {
        return fetch(context, predicate, sortDescriptors);
    }
    // The same with the reason for a failed fetch in `error` (ok on success), for a caller that
    // changes or deletes the rows it reads and must stop when they cannot be read.
    Rows getExpenseFromContext(const ContextPtr& context, const data::Predicate& predicate,
        const Sorts& sortDescriptors, base::Status& error) const requires kIsExpense<Side>
    {
        return fetch(context, predicate, sortDescriptors, error);
    }
    Rows getIncomeFromContext(const ContextPtr& context, const data::Predicate& predicate, const Sorts& sortDescriptors,
        base::Status& error) const requires kIsIncome<Side>
    {
        return fetch(context, predicate, sortDescriptors, error);
    }

    // The sum of the account's rows of the category dated in [startDate, endDate); 0 for none.
    base::Decimal getExpenseTotalForCategory(std::string_view category, const AccountPtr& account, base::Date startDate,
        base::Date endDate) const requires kIsExpense<Side>
    {
        return totalForCategory(category, account, startDate, endDate);
    }
    base::Decimal getIncomeTotalForCategory(std::string_view category, const AccountPtr& account, base::Date startDate,
        base::Date endDate) const requires kIsIncome<Side>
    {
        return totalForCategory(category, account, startDate, endDate);
    }
    // The sum of all the account's rows of the category, any date.
    base::Decimal getAmountForCategory(std::string_view category, const AccountPtr& account) const;
    // The account's newest row of the category, or nothing.
    RowPtr getExpenseForCategory(std::string_view category, const AccountPtr& account) const requires kIsExpense<Side>
    {
        return newestForCategory(category, account);
    }
    RowPtr getIncomeForCategory(std::string_view category, const AccountPtr& account) const requires kIsIncome<Side>
    {
        return newestForCategory(category, account);
    }
    // The sum of the account's rows dated before the start of tomorrow.
    base::Decimal getExpenseTotalForAccount(const AccountPtr& account) const requires kIsExpense<Side>
    {
        return totalForAccount(account);
    }
    base::Decimal getIncomeTotalForAccount(const AccountPtr& account) const requires kIsIncome<Side>
    {
        return totalForAccount(account);
    }
    // At most `limit` of the account's rows dated up to now, newest first.
    Rows getRecentExpenseTransactionsForAccount(
        const AccountPtr& account, std::size_t limit) const requires kIsExpense<Side>
    {
        return recentForAccount(account, limit);
    }
    Rows getRecentIncomeTransactionsForAccount(
        const AccountPtr& account, std::size_t limit) const requires kIsIncome<Side>
    {
        return recentForAccount(account, limit);
    }

    // Inserts a row into the account's context: amount, category, date, comments, account and
    // template (or nothing), creationDate now, both row stamps from the clock. The amount goes
    // into the cached total when the date is before the start of tomorrow. A row without a
    // template with a reminder text gets a calendar event with an alarm at that offset, and
    // `notification` holds the event's identifier; without calendar access, or when the calendar
    // refuses the event, it holds no reminder (ReminderOffsets::kNoReminder). Answers the row, or
    // nothing when the amount or the account's context is missing. Does not save: the caller saves.
    RowPtr addNewExpenseWithAmount(const Amount& amount, const std::string& category, base::Date date,
        const std::string& notification, const std::string& comments, const TemplatePtr& recurring,
        const AccountPtr& account) const requires kIsExpense<Side>
    {
        return add(amount, category, date, notification, comments, recurring, account);
    }
    RowPtr addNewIncomeWithAmount(const Amount& amount, const std::string& category, base::Date date,
        const std::string& notification, const std::string& comments, const TemplatePtr& recurring,
        const AccountPtr& account) const requires kIsIncome<Side>
    {
        return add(amount, category, date, notification, comments, recurring, account);
    }
    // The same with both stamp texts given, written unchanged (the recurring generator's rows).
    RowPtr addNewExpenseWithAmount(const Amount& amount, const std::string& category, base::Date date,
        const std::string& notification, const std::string& comments, const std::string& unixTimeStamp,
        const std::string& modifiedTime, const TemplatePtr& recurring,
        const AccountPtr& account) const requires kIsExpense<Side>
    {
        return add(amount, category, date, notification, comments, unixTimeStamp, modifiedTime, recurring, account);
    }
    RowPtr addNewIncomeWithAmount(const Amount& amount, const std::string& category, base::Date date,
        const std::string& notification, const std::string& comments, const std::string& unixTimeStamp,
        const std::string& modifiedTime, const TemplatePtr& recurring,
        const AccountPtr& account) const requires kIsIncome<Side>
    {
        return add(amount, category, date, notification, comments, unixTimeStamp, modifiedTime, recurring, account);
    }

    // Removes the row's reminder event (this occurrence), takes its amount off the cached total
    // when the row counted there, and deletes the row. Does not save.
    void deleteExpense(const RowPtr& row) const requires kIsExpense<Side> { remove(row); }
    void deleteIncome(const RowPtr& row) const requires kIsIncome<Side> { remove(row); }

    // Saves the context. On failure every unsaved change is rolled back and the status says why.
    [[nodiscard]] base::Status saveContext(const ContextPtr& context) const;
    // Saves the row's context and, on success, refreshes the recent-transactions queue of the
    // row's account (StoreEvents).
    [[nodiscard]] base::Status saveExpense(const RowPtr& row) const requires kIsExpense<Side>
    {
        return updateChangesToDB(row);
    }
    [[nodiscard]] base::Status saveIncome(const RowPtr& row) const requires kIsIncome<Side>
    {
        return updateChangesToDB(row);
    }
    // Saves the row's context.
    [[nodiscard]] base::Status updateChangesToDB(const RowPtr& row) const;

private:
    Rows fetch(const ContextPtr& context, const data::Predicate& predicate, const Sorts& sortDescriptors) const;
    Rows fetch(const ContextPtr& context, const data::Predicate& predicate, const Sorts& sortDescriptors,
        base::Status& error) const;
    base::Decimal totalForCategory(
        std::string_view category, const AccountPtr& account, base::Date startDate, base::Date endDate) const;
    RowPtr newestForCategory(std::string_view category, const AccountPtr& account) const;
    base::Decimal totalForAccount(const AccountPtr& account) const;
    Rows recentForAccount(const AccountPtr& account, std::size_t limit) const;
    RowPtr add(const Amount& amount, const std::string& category, base::Date date, const std::string& notification,
        const std::string& comments, const TemplatePtr& recurring, const AccountPtr& account) const;
    RowPtr add(const Amount& amount, const std::string& category, base::Date date, const std::string& notification,
        const std::string& comments, const std::string& unixTimeStamp, const std::string& modifiedTime,
        const TemplatePtr& recurring, const AccountPtr& account) const;
    void remove(const RowPtr& row) const;
};

// Both sides are compiled once, in TransactionControl.cpp.
extern template class TransactionControl<TransactionSide::Income>;
extern template class TransactionControl<TransactionSide::Expense>;
