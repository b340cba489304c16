#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/ExpenseData.h"
#include "store/PurseAppModel.h"
#include "store/RepeatType.h"
#include "store/StoredReferences.h"

// The one entry through which the add and edit screens store transactions: a new income or
// expense with its repeating template, reminder, category counter and recent-transactions
// queue; an edited row with the balances recomputed; the two legs of a transfer; repeating
// templates; the transfer permission; and new user categories in the group "Others".
//
// Each operation that writes is one unit of work on the app context: it is saved whole, or, when
// the save fails, rolled back with the calendar events it made removed, and the answer says so
// and why (its message is fit to show the user).
// Made per use; holds nothing; any thread.
class IncomeExpDBInterface {
public:
    // Saves a new expense. Answers an error, storing nothing, when the amount is missing or 0, the
    // record has no account, or the save failed. A repeating record gets its template first; one
    // off its repeat type's cycle (RepeatType::isOffCycle: a "Bi-Monthly" one dated on a day other
    // than the 1st or the 15th) stores only the template (the recurring engine books its
    // occurrences). Otherwise the row is inserted (with the
    // template, or with its own reminder event when one-off), the category's use counter is
    // raised (unless the record says otherwise), everything is saved together and the account's
    // recent queue refreshed. A reminder
    // that could not be made leaves the record saved without it; `reminder`, when given, is then
    // set to why (and stays ok otherwise). The account and the category are looked up in the save's
    // own write transaction (StoredReferences): when another program deleted one, nothing is
    // stored, the answer is NotFound and `missing`, when given, names what is gone.
    [[nodiscard]] base::Status saveExpense(const ExpenseData& record, base::Status* reminder = nullptr,
        StoredReferences::Missing* missing = nullptr) const;
    [[nodiscard]] base::Status saveIncome(
        const IncomeData& record, base::Status* reminder = nullptr, StoredReferences::Missing* missing = nullptr) const;

    // Inserts the record's row with the given template (or none), raises the category's use
    // counter and saves, as one unit. The Bi-Monthly rule and the template are the caller's.
    [[nodiscard]] base::Status addExpense(
        const ExpenseData& record, const std::shared_ptr<RecurringTransactions>& recurring) const;
    [[nodiscard]] base::Status addIncome(
        const IncomeData& record, const std::shared_ptr<RecurringTransactions>& recurring) const;

    // Saves an edited row, refreshes its account's recent queue and recomputes the cached totals
    // of every account. Answers the first of the two saves that failed.
    [[nodiscard]] base::Status updateExpense(const std::shared_ptr<Expense>& row) const;
    [[nodiscard]] base::Status updateIncome(const std::shared_ptr<Income>& row) const;
    // Recomputes every account's cached totals and saves.
    [[nodiscard]] base::Status updateAccountBalances() const;

    // The repeating template of a record (inserted, not saved).
    std::shared_ptr<RecurringTransactions> addExpenseRecurring(const ExpenseData& record) const;
    std::shared_ptr<RecurringTransactions> addIncomeRecurring(const IncomeData& record) const;
    // A new template for an existing row (inserted, not saved): the row's amount, category,
    // comments and account, its date as start and last occurrence, the end date of the row's
    // current template (none without), not expired.
    std::shared_ptr<RecurringTransactions> addRecurringExpense(
        const std::shared_ptr<Expense>& row, RepeatType recurringType, const std::string& notification) const;
    std::shared_ptr<RecurringTransactions> addRecurringIncome(
        const std::shared_ptr<Income>& row, RepeatType recurringType, const std::string& notification) const;

    // A whole transfer as one unit of work: for a repeating transfer its template (not expired,
    // last occurrence the start date), then the debit leg (an expense) in the source account and
    // the credit leg (an income) in the target account, saved together or not at all; the legs are
    // never saved on their own. A transfer off its repeat type's cycle (RepeatType::isOffCycle: a
    // "Bi-Monthly" one dated on a day other than the 1st or the 15th) stores only its template. A
    // reminder makes one calendar event: the template's for a repeating transfer, else the debit
    // leg's. Answers an error, booking nothing, when an account is missing or the save failed; when
    // another program deleted an account (looked up in the save's own write transaction), NotFound
    // with `missing`, when given, naming it.
    [[nodiscard]] base::Status bookAccountTransfer(const std::shared_ptr<AccountRecord>& fromAccount,
        const std::shared_ptr<AccountRecord>& toAccount, const base::Decimal& amount, const std::string& category,
        base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate,
        const std::string& notification, const std::string& comments,
        StoredReferences::Missing* missing = nullptr) const;
    // The same between accounts of different currencies: `amount` leaves the source in its
    // currency and `receivedAmount` arrives in the target's, each leg in its own account's
    // currency. Between accounts of one currency the two amounts must be equal. Answers an error,
    // booking nothing, also when `receivedAmount` is 0 or less, when the amounts differ between
    // accounts of one currency, and for a repeating transfer between two currencies (a template
    // carries one amount, which cannot be right on both sides).
    [[nodiscard]] base::Status bookAccountTransfer(const std::shared_ptr<AccountRecord>& fromAccount,
        const std::shared_ptr<AccountRecord>& toAccount, const base::Decimal& amount,
        const base::Decimal& receivedAmount, const std::string& category, base::Date startDate,
        RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
        const std::string& comments, StoredReferences::Missing* missing = nullptr) const;
    // Do the two accounts keep their money in different currencies (a transfer between them
    // then needs the amount that arrives)? False when an account is missing.
    static bool isCrossCurrencyTransfer(
        const std::shared_ptr<AccountRecord>& fromAccount, const std::shared_ptr<AccountRecord>& toAccount);
    // The same between the first accounts of these names. Names need not be unique: code that
    // holds the accounts books with the accounts.
    [[nodiscard]] base::Status bookAccountTransfer(const std::string& fromAccountName, const std::string& toAccountName,
        const base::Decimal& amount, const std::string& category, base::Date startDate, RepeatType recurringType,
        std::optional<base::Date> endDate, const std::string& notification, const std::string& comments) const;

    // May the source account give the amount (see RecurringTemplateStore::isAllowAccountTransfer).
    bool canAccountTransfer(const std::shared_ptr<AccountRecord>& fromAccount, const base::Decimal& amount) const;
    bool canAccountTransfer(const std::string& fromAccountName, const base::Decimal& amount) const;

    // A repeating transfer template between the two accounts (inserted, not saved); nothing
    // when an account is missing or the insert failed.
    std::shared_ptr<RecurringAccountTransfer> addRecurringAccountTransfer(
        const std::shared_ptr<AccountRecord>& fromAccount, const std::shared_ptr<AccountRecord>& toAccount,
        const base::Decimal& amount, base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate,
        const std::string& notification, const std::string& comments, bool expired, base::Date lastRecurrDate) const;
    // The same between the first accounts of these names.
    std::shared_ptr<RecurringAccountTransfer> addRecurringAccountTransfer(const std::string& fromAccountName,
        const std::string& toAccountName, const base::Decimal& amount, base::Date startDate, RepeatType recurringType,
        std::optional<base::Date> endDate, const std::string& notification, const std::string& comments, bool expired,
        base::Date lastRecurrDate) const;

    bool isExpenseCategoryExist(const std::string& name) const;
    bool isIncomeCategoryExist(const std::string& name) const;
    // Stores a category in the group "Others" (isDelete 0) and saves.
    [[nodiscard]] base::Status saveNewExpenseCategory(const std::string& name, std::int64_t iconIdx) const;
    [[nodiscard]] base::Status saveNewIncomeCategory(const std::string& name, std::int64_t iconIdx) const;

    // A stored row read back into a record.
    ExpenseData getExpense(const std::shared_ptr<Expense>& row) const;
    IncomeData getIncome(const std::shared_ptr<Income>& row) const;
};
