#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"
#include "platform/services/EventStore.h"

#include "store/PurseAppModel.h"
#include "store/RepeatType.h"

// The store side of the repeating templates: inserting and deleting "RecurringTransactions" and
// "RecurringAccountTransfer" rows with their calendar events, finding an account's transfer
// templates, and the permission test of a transfer. The recurring subsystem builds its template
// classes on these; the write facade and the account store call them directly. Stateless; any
// thread. Nothing here saves: the caller saves.
class RecurringTemplateStore {
public:
    struct TemplateValues {
        std::string transactionType; // "Income" or "Expense"; unused for transfers
        base::Decimal amount;
        std::string category; // unused for transfers
        base::Date startDate;
        RepeatType recurringType;
        std::optional<base::Date> endDate; // nothing: no end
        std::string notification; // reminder-offset text, or ReminderOffsets::kNoReminder
        std::string comments;
        std::int64_t expired = 0; // stored as given: 0 or 1 from the app's own creators
        base::Date lastRecurrDate;
        // The row stamps to store; nothing: made from the clock at the insert.
        std::optional<std::string> unixTimeStamp;
        std::optional<std::string> modifiedTime;

        // The values every template has; the transaction type and category stay empty, as a
        // transfer template wants them.
        static TemplateValues common(const base::Decimal& amount, base::Date startDate, RepeatType recurringType,
            std::optional<base::Date> endDate, const std::string& notification, const std::string& comments,
            bool expired, base::Date lastRecurrDate);
        // The values of an income or expense template: common() with its transaction type ("Income"
        // or "Expense") and category.
        static TemplateValues transaction(const std::string& transactionType, const std::string& category,
            const base::Decimal& amount, base::Date startDate, RepeatType recurringType,
            std::optional<base::Date> endDate, const std::string& notification, const std::string& comments,
            bool expired, base::Date lastRecurrDate);
    };

    // Inserts a "RecurringTransactions" row into the account's context with these values and
    // both stamps. A reminder gets one repeating calendar event (the template's occurrences, see
    // setTemplateOccurrences, until the end date or 12 years from now; title the category, notes the
    // comments + "- by Tallibo", one alarm); `notification` holds its identifier, or no reminder
    // without calendar access or occurrences (`reminder`, when given, then says why the event could
    // not be made). Nothing when the account has no context.
    static std::shared_ptr<RecurringTransactions> addRecurringTransaction(
        const TemplateValues& values, const std::shared_ptr<AccountRecord>& account, base::Status* reminder = nullptr);

    // Removes the template's event with its future occurrences, then deletes the template.
    static void deleteRecurringTransaction(const std::shared_ptr<RecurringTransactions>& recurring);

    // Inserts a "RecurringAccountTransfer" row into the source account's context, with one
    // calendar event without recurrence when a reminder is asked for (title "Account Transfer").
    static std::shared_ptr<RecurringAccountTransfer> addRecurringAccountTransfer(const TemplateValues& values,
        const std::shared_ptr<AccountRecord>& fromAccount, const std::shared_ptr<AccountRecord>& toAccount);

    // The transfer templates the account gives or receives, newest start first.
    static std::vector<std::shared_ptr<RecurringAccountTransfer>> recurringAccountTransfersForAccount(
        const std::shared_ptr<AccountRecord>& account);
    // The same with the reason for a failed fetch in `error` (ok on success).
    static std::vector<std::shared_ptr<RecurringAccountTransfer>> recurringAccountTransfersForAccount(
        const std::shared_ptr<AccountRecord>& account, base::Status& error);

    // Deletes the transfer template; its calendar event stays.
    static void deleteRecurringAccountTransfer(const std::shared_ptr<RecurringAccountTransfer>& transfer);

    // May the account give the amount: yes when negative transfers are allowed
    // ("AccountNegativeTransfer"), else when its exact income total minus its expense total minus
    // the amount is not negative. No account may not.
    static bool isAllowAccountTransfer(const std::shared_ptr<AccountRecord>& account, const base::Decimal& amount);
    // The same for the first account of that name. Names need not be unique: code that holds
    // the account asks with the account.
    static bool isAllowAccountTransfer(const std::string& accountName, const base::Decimal& amount);

    // The calendar rule of a repeat type (RepeatType::recurrenceRule), or nothing for no
    // repetition. Ends at `until`, or 12 years from now.
    static std::optional<services::RecurrenceRule> recurrenceRuleForRecurringType(
        RepeatType recurringType, std::optional<base::Date> until);
    // The repeat type whose rule the calendar event of a stored template follows: the stored text
    // in English only (a text in the user's language gives no rule); no repetition for others.
    static RepeatType ruleTypeOf(const data::Object& recurring);

    // Sets the event's start and end, rule and additional starts to the occurrences a template
    // books: its start (unless the start is off the repeat type's cycle, RepeatType::isOffCycle,
    // and only anchors the series) and the repeat type's later ones up to the end date's day;
    // half-monthly ones fall at 00:00 whatever the start's time. False, the event untouched, when
    // the template books nothing at all.
    static bool setTemplateOccurrences(services::CalendarEvent& event, base::Date startDate, RepeatType recurringType,
        std::optional<base::Date> endDate);
};
