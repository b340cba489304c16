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
#include "platform/data/Context.h"

#include "recurring/RecurringPassGate.h"
#include "recurring/detail/CatchUp.h"
#include "store/PurseAppModel.h"
#include "store/RepeatType.h"

// Data access and catch-up for the repeating transfers between accounts
// ("RecurringAccountTransfer"). Each occurrence is booked as an Income of the target account and
// an Expense of the source account, both in the category "Account Transfer", only once its date
// has come (never ahead), and only when the source account may give the amount; a refused
// occurrence is passed over for good. A transfer with a reminder gives each occurrence one
// calendar event, on its Expense, at the reminder's offset. Made per use; holds nothing. Any thread.
//
// Both legs of an occurrence and the template's advanced lastRecurringDate are saved together:
// a transfer is never half booked, and a process killed between saves books nothing twice.
class AccountTransferControl {
public:
    // May the account of that name give the amount: yes when transfers that overdraw are allowed
    // ("AccountNegativeTransfer"), else when its balance (incomes minus expenses dated before the
    // start of tomorrow) minus the amount is 0 or more, compared exactly. An unknown name may
    // not. The context plays no part.
    bool isAllowAccountTransfer(const std::string& accountName, const base::Decimal& amount,
        const std::shared_ptr<data::Context>& context = nullptr) const;
    // The same asked of the account itself (names need not be unique); the catch-up asks so.
    bool isAllowAccountTransfer(const std::shared_ptr<AccountRecord>& account, const base::Decimal& amount) const;

    // Inserts a template into the source account's context, with a one-off calendar event
    // ("Account Transfer" at the start date) when a reminder is asked for. Unsaved; nothing
    // when an account is missing.
    std::shared_ptr<RecurringAccountTransfer> addNewRecurringAccTransferFromAccount(
        const std::shared_ptr<AccountRecord>& fromAccount, const std::shared_ptr<AccountRecord>& toAccount,
        const base::Decimal& amount, base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate,
        const std::string& notification, const std::string& comments, bool expired, base::Date lastRecurrDate) const;
    // The same with `expired` stored as the number given and both row stamps given.
    std::shared_ptr<RecurringAccountTransfer> addNewRecurringAccTransferFromAccount(
        const std::shared_ptr<AccountRecord>& fromAccount, const std::shared_ptr<AccountRecord>& toAccount,
        const base::Decimal& amount, base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate,
        const std::string& notification, const std::string& comments, std::int64_t isExpired, base::Date lastRecurrDate,
        const std::string& unixTimeStamp, const std::string& modifiedTime) const;

    // The catch-up of every template of the context. Returns at once with AlreadyRunning while
    // another thread runs a recurring pass.
    RecurringPassResult updateRecurringAccountTransfer(const std::shared_ptr<data::Context>& context) const;
    // The catch-up of these templates, in order.
    RecurringPassResult updateRecurring(const std::vector<std::shared_ptr<RecurringAccountTransfer>>& templates) const;

    // Every template of the context, unsorted; nothing when the fetch fails.
    std::optional<std::vector<std::shared_ptr<RecurringAccountTransfer>>> getAllRecurringAccountTransfer(
        const std::shared_ptr<data::Context>& context) const;
    // The templates the account gives or receives, newest start first.
    std::vector<std::shared_ptr<RecurringAccountTransfer>> getAllRecurringAccTransferForAccount(
        const std::shared_ptr<AccountRecord>& account) const;

    // The date one step of the repeat type after `date`, or nothing for no repetition and unknown
    // texts.
    std::optional<base::Date> getLastRecurringDate(base::Date date, std::string_view recurringType) const;

    // Deletes the template (its calendar event stays). Unsaved.
    void deleteRecurringAccountTransfer(const std::shared_ptr<RecurringAccountTransfer>& transfer) const;
    // Saves the object's context.
    [[nodiscard]] base::Status saveRecurringTrans(const std::shared_ptr<data::Object>& object) const;

private:
    // How one template is caught up in this pass.
    recurring::detail::CatchUpSteps stepsFor(
        const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date now) const;
    // The two legs of one occurrence, unsaved. The debit leg carries the occurrence's reminder
    // (one calendar event per occurrence); the credit leg has none.
    std::shared_ptr<Income> updateIncomeRecurring(
        const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date date) const;
    std::shared_ptr<Expense> updateExpenseRecurring(
        const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date date, const std::string& reminder) const;
};
