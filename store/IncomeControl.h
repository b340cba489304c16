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

// Data access for the "Income" rows of the accounts: inserting a row with its effect on the
// account's cached totalIncome and its calendar reminder, deleting one with those effects undone,
// the sums and lookups the account screens need, and saving. Made per use; holds nothing.
// Any thread: every step runs under the context's lock.
//
// The cached totalIncome counts the rows dated before the start of tomorrow (local time): an insert
// adds a row's amount by that rule, a deletion subtracts it by the same rule, and the
// recomputation (AccountManager::updateAccountBalance) sums by it.
class IncomeControl {
public:
    // The rows of the context that match, sorted as given (no sort for an empty list); empty
    // when the fetch fails.
    std::vector<std::shared_ptr<Income>> getIncomeFromContext(const std::shared_ptr<data::Context>& context,
        const data::Predicate& predicate, const std::vector<data::SortDescriptor>& sortDescriptors) const;
    // The same with the reason for a failed fetch in `error` (ok on success), for a caller that
    // changes or deletes the rows it reads and must stop when they cannot be read.
    std::vector<std::shared_ptr<Income>> getIncomeFromContext(const std::shared_ptr<data::Context>& context,
        const data::Predicate& predicate, const std::vector<data::SortDescriptor>& sortDescriptors,
        base::Status& error) const;

    // The sum of the account's rows of the category dated in [startDate, endDate); 0 for none.
    base::Decimal getIncomeTotalForCategory(std::string_view category, const std::shared_ptr<AccountRecord>& account,
        base::Date startDate, base::Date endDate) const;
    // The sum of all the account's rows of the category, any date.
    base::Decimal getAmountForCategory(std::string_view category, const std::shared_ptr<AccountRecord>& account) const;
    // The account's newest row of the category, or nothing.
    std::shared_ptr<Income> getIncomeForCategory(
        std::string_view category, const std::shared_ptr<AccountRecord>& account) const;
    // The sum of the account's rows dated before the start of tomorrow.
    base::Decimal getIncomeTotalForAccount(const std::shared_ptr<AccountRecord>& account) const;
    // At most `limit` of the account's rows dated up to now, newest first.
    std::vector<std::shared_ptr<Income>> getRecentIncomeTransactionsForAccount(
        const std::shared_ptr<AccountRecord>& account, std::size_t limit) const;

    // Inserts a row into the account's context: amount, category, date, comments, account and
    // template (or nothing), creationDate now, both row stamps from the clock. The amount goes
    // into the cached totalIncome when the date is before the start of tomorrow. A row without a
    // template with a reminder text gets a calendar event with an alarm at that offset, and
    // `notification` holds the event's identifier; without calendar access, or when the calendar
    // refuses the event, it holds no reminder (ReminderOffsets::kNoReminder). Answers the row, or nothing when the
    // amount or the account's context is missing. Does not save: the caller saves.
    std::shared_ptr<Income> addNewIncomeWithAmount(const std::optional<base::Decimal>& amount,
        const std::string& category, base::Date date, const std::string& notification, const std::string& comments,
        const std::shared_ptr<RecurringTransactions>& recurringTrans,
        const std::shared_ptr<AccountRecord>& account) const;
    // The same with both stamp texts given, written unchanged (the recurring generator's rows).
    std::shared_ptr<Income> addNewIncomeWithAmount(const std::optional<base::Decimal>& amount,
        const std::string& category, base::Date date, const std::string& notification, const std::string& comments,
        const std::string& unixTimeStamp, const std::string& modifiedTimeStamp,
        const std::shared_ptr<RecurringTransactions>& recurringTrans,
        const std::shared_ptr<AccountRecord>& account) const;

    // Removes the row's reminder event (this occurrence), takes its amount off the cached
    // totalIncome when the row counted there, and deletes the row. Does not save.
    void deleteIncome(const std::shared_ptr<Income>& row) const;

    // Saves the context. On failure every unsaved change is rolled back and the status says why.
    [[nodiscard]] base::Status saveContext(const std::shared_ptr<data::Context>& context) const;
    // Saves the row's context and, on success, refreshes the recent-transactions queue of the
    // row's account (StoreEvents).
    [[nodiscard]] base::Status saveIncome(const std::shared_ptr<Income>& row) const;
    // Saves the row's context.
    [[nodiscard]] base::Status updateChangesToDB(const std::shared_ptr<Income>& row) const;
};
