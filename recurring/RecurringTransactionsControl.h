#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/data/Context.h"
#include "platform/data/Predicate.h"
#include "platform/services/EventStore.h"

#include "recurring/RecurringPassGate.h"
#include "store/PurseAppModel.h"
#include "store/RepeatType.h"

// Data access for the repeating income and expense templates ("RecurringTransactions") and the
// keeper of their calendar events: one repeating event per template with an alarm at the
// reminder offset. Lists an account's templates, adds, re-reminds and deletes them, and runs the
// single-account recurring pass. Made per use; holds nothing. Any thread. Nothing here saves
// except the pass: callers save.
class RecurringTransactionsControl {
public:
    // The account's "Income" (or "Expense") templates, newest start first, read through the
    // account's relationship without a fetch.
    std::vector<std::shared_ptr<RecurringTransactions>> getRecurringIncomeForAccount(
        const std::shared_ptr<AccountRecord>& account) const;
    std::vector<std::shared_ptr<RecurringTransactions>> getRecurringExpenseForAccount(
        const std::shared_ptr<AccountRecord>& account) const;
    // Every template of the account, newest start first, by a fetch; nothing when it fails.
    std::optional<std::vector<std::shared_ptr<RecurringTransactions>>> getAllRecurringTransForAccount(
        const std::shared_ptr<AccountRecord>& account) const;
    // Every template of every account of the context, newest start first, by a fetch; nothing
    // when it fails.
    std::optional<std::vector<std::shared_ptr<RecurringTransactions>>> getAllRecurringTrans(
        const std::shared_ptr<data::Context>& context) const;

    // The single-account pass: books the due occurrences of the account's income templates,
    // then of its expense templates, and saves them. Returns at once with AlreadyRunning while
    // another thread runs a pass (that pass, or the next timer tick, books them).
    RecurringPassResult updateRecurringTransForAccount(const std::shared_ptr<AccountRecord>& account) const;

    // Inserts a template into the account's context with both row stamps; a reminder gets the
    // template's calendar event and `notification` its identifier. Unsaved.
    // Nothing when the account has no context.
    std::shared_ptr<RecurringTransactions> addNewRecurringTransWithTransType(const std::string& transType,
        const base::Decimal& amount, const std::string& category, base::Date startDate, RepeatType recurringType,
        std::optional<base::Date> endDate, const std::string& notification, const std::string& comments, bool expired,
        base::Date lastRecurrDate, const std::shared_ptr<AccountRecord>& account) const;
    // The same with `expired` stored as the number given and both row stamps given.
    std::shared_ptr<RecurringTransactions> addNewRecurringTransWithTransType(const std::string& transType,
        const base::Decimal& amount, const std::string& category, base::Date startDate, RepeatType recurringType,
        std::optional<base::Date> endDate, const std::string& notification, const std::string& comments,
        std::int64_t isExpired, base::Date lastRecurrDate, const std::string& unixTimeStamp,
        const std::string& modifiedTime, const std::shared_ptr<AccountRecord>& account) const;

    // The calendar rule of a repeat type until `until` (or 12 years from now); nothing for no
    // repetition.
    std::optional<services::RecurrenceRule> recurrenceRuleForRecurringType(
        RepeatType recurringType, std::optional<base::Date> until) const;

    // Replaces the template's reminder: its old event goes with its future occurrences; a reminder
    // text (anything but ReminderOffsets::kNoReminder) gets a new event. Unsaved.
    void updateNotification(
        const std::string& notification, const std::shared_ptr<RecurringTransactions>& recurring) const;
    // Rebuilds the template's event after its fields changed, keeping the old alarm's offset
    // (an event that is gone, or has no alarm, gives an alarm at the start). Unsaved.
    void updateEventForRecurringTrans(const std::shared_ptr<RecurringTransactions>& recurring) const;
    // Removes the template's event with its future occurrences and deletes the template.
    // Its generated rows stay (AutoTransactionController::deleteRecurrTransaction removes the
    // future ones first). Unsaved.
    void deleteRecurrTransaction(const std::shared_ptr<RecurringTransactions>& recurring) const;
    // The first template whose unixTimeStamp equals the text, or nothing.
    std::shared_ptr<RecurringTransactions> getRecurringTrans(
        const std::string& unixTimeStamp, const std::shared_ptr<data::Context>& context) const;

private:
    std::optional<std::vector<std::shared_ptr<RecurringTransactions>>> fetchTemplates(
        const std::shared_ptr<data::Context>& context, std::optional<data::Predicate> predicate) const;
};
