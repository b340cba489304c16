#include "store/IncomeExpDBInterface.h"

#include "store/AccountManager.h"
#include "store/RecurringTemplateStore.h"
#include "store/ReminderOffsets.h"
#include "store/StoreContext.h"
#include "store/StoreEvents.h"
#include "store/StoredReferences.h"
#include "store/VXDateTimeUtils.h"
#include "store/detail/CategoryTable.h"
#include "store/detail/FrequentTable.h"
#include "store/detail/TransactionRows.h"
#include "store/detail/UnitOfWork.h"

using store::detail::CategoryKind;
using store::detail::TransactionKind;
using store::detail::UnitOfWork;

namespace {

const TransactionKind& kindOf(CategoryKind kind)
{
    return kind == CategoryKind::Income ? store::detail::kIncomeKind : store::detail::kExpenseKind;
}

std::shared_ptr<RecurringTransactions> templateFromRecord(
    const TransactionData& record, base::Status* reminder = nullptr)
{
    auto values = RecurringTemplateStore::TemplateValues::transaction(record.transactionType_, record.category_,
        record.amount_.value_or(base::Decimal()), record.date_, record.recurringType_, record.recurringUntil_,
        record.notification_, record.comments_, record.expired_, record.lastRecurringDate_);
    return RecurringTemplateStore::addRecurringTransaction(values, record.accounts_, reminder);
}

base::Status noContext()
{
    return base::Status::other("The store has no context");
}

// Why `what` could not be added to the store (the insert logged the details): the store's own
// failure, which the context keeps after a failed write, so that a read-only store or a full disk
// keeps its kind and the user reads words of their own.
base::Status notAdded(const std::string& what, const data::Context& context)
{
    const std::string message = what + " could not be added to the store";
    const auto failure = context.writeFailure();
    return failure.isOk() ? base::Status::other(message) : failure.withPrefix(message + ": ");
}

base::Status notInserted(CategoryKind kind, const data::Context& context)
{
    return notAdded(std::string("The ") + (kind == CategoryKind::Income ? "income" : "expense"), context);
}

base::Status notInsertedTemplate(const data::Context& context)
{
    return notAdded("The repeating transaction", context);
}

StoredReferences::CategoryKind referenceKind(CategoryKind kind)
{
    return kind == CategoryKind::Income ? StoredReferences::CategoryKind::Income
                                        : StoredReferences::CategoryKind::Expense;
}

base::Status saveTransaction(
    CategoryKind kind, const TransactionData& record, base::Status* reminder, StoredReferences::Missing* missing)
{
    if (!record.amount_ || record.amount_->isZero())
        return base::Status::other("The amount is missing or 0");
    if (!record.accounts_)
        return base::Status::other("The transaction has no account");
    auto context = StoreContext::get();
    if (!context)
        return noContext();
    base::Status saved;
    // The store's write lock is taken first, waiting for another program that holds it without
    // holding the context meanwhile; past the store's bound the save fails as Unavailable.
    auto locked = context->performWriting([&] {
        // Another program may have deleted the account or the category since the form showed
        // them; with the write lock held nothing can delete them before the commit.
        if (saved = StoredReferences::checkAccount(*context, record.accounts_, missing); !saved)
            return;
        if (saved = StoredReferences::checkCategory(*context, referenceKind(kind), record.category_, missing); !saved)
            return;
        // A row or template that could not be inserted fails the whole change; the unit then
        // undoes the rest.
        UnitOfWork unit(context);
        std::shared_ptr<RecurringTransactions> recurring;
        if (record.isRecurring_ && !(recurring = templateFromRecord(record, reminder))) {
            saved = notInsertedTemplate(*context);
            return;
        }
        // Off its cycle, only the template is stored; the engine books the first occurrence.
        if (!record.recurringType_.isOffCycle(record.date_)) {
            if (!store::detail::TransactionRows(kindOf(kind))
                     .add(record.amount_, record.category_, record.date_, record.notification_, record.comments_,
                         recurring, record.accounts_, std::nullopt, reminder)) {
                saved = notInserted(kind, *context);
                return;
            }
            if (record.raisesCategoryCount_) {
                if (saved = store::detail::FrequentTable(kind).raiseCount(record.category_); !saved)
                    return;
            }
        }
        saved = unit.commit();
    });
    if (!locked.isOk())
        return locked.withPrefix("The transaction could not be saved: ");
    return saved;
}

base::Status addTransaction(
    CategoryKind kind, const TransactionData& record, const std::shared_ptr<RecurringTransactions>& recurring)
{
    if (!record.amount_)
        return base::Status::other("The amount is missing");
    if (!record.accounts_)
        return base::Status::other("The transaction has no account");
    auto context = StoreContext::get();
    if (!context)
        return noContext();
    base::Status saved;
    context->performAndWait([&] {
        UnitOfWork unit(context);
        if (!store::detail::TransactionRows(kindOf(kind))
                 .add(record.amount_, record.category_, record.date_, record.notification_, record.comments_, recurring,
                     record.accounts_, std::nullopt)) {
            saved = notInserted(kind, *context);
            return;
        }
        if (saved = store::detail::FrequentTable(kind).raiseCount(record.category_); !saved)
            return;
        saved = unit.commit();
    });
    return saved;
}

base::Status updateTransaction(const std::shared_ptr<data::Object>& row)
{
    auto context = row ? row->context() : nullptr;
    if (!context)
        return base::Status::other("The transaction is not in the store");
    if (auto saved = store::detail::saveOrRollBack(context); !saved)
        return saved;
    return AccountManager().updateAccountBalance();
}

std::shared_ptr<RecurringTransactions> templateFromRow(const char* transactionType,
    const std::shared_ptr<data::Object>& row, RepeatType recurringType, const std::string& notification)
{
    if (!row)
        return nullptr;
    std::optional<base::Date> endDate;
    if (auto current = row->object("recurring")) {
        auto end = current->valueForKey("endDate"); // kept: date() points into it
        if (auto date = end.date())
            endDate = *date;
    }
    auto values = RecurringTemplateStore::TemplateValues::transaction(transactionType, row->text("category"),
        row->decimal("amount"), row->date("date"), recurringType, endDate, notification, row->text("comments"), false,
        row->date("date"));
    return RecurringTemplateStore::addRecurringTransaction(values, row->object("account"));
}

// Books one leg inside the caller's unit of work; false when the account is unknown or the insert failed.
bool addLeg(CategoryKind kind, const std::shared_ptr<AccountRecord>& account, const base::Decimal& amount,
    const std::string& category, base::Date date, const std::string& notification, const std::string& comments)
{
    if (!account)
        return false;
    return store::detail::TransactionRows(kindOf(kind))
               .add(amount, category, date, notification, comments, nullptr, account, std::nullopt)
        != nullptr;
}

TransactionData recordFromRow(const std::shared_ptr<data::Object>& row, TransactionData record)
{
    if (!row)
        return record;
    record.accounts_ = row->object("account");
    record.amount_ = row->decimal("amount");
    record.category_ = row->text("category");
    record.date_ = row->date("date");
    record.notification_ = row->text("notification");
    record.comments_ = row->text("comments");
    record.lastRecurringDate_ = row->date("date");
    auto recurring = row->object("recurring");
    record.isRecurring_ = recurring != nullptr;
    if (recurring)
        record.recurringType_ = RepeatType::fromText(recurring->text("recurringType")).value_or(RepeatType::None);
    if (recurring) {
        auto endDate = recurring->valueForKey("endDate"); // kept: date() points into it
        if (auto end = endDate.date())
            record.recurringUntil_ = *end;
        record.expired_ = recurring->integer("expired") != 0;
    }
    return record;
}

base::Status saveNewCategory(CategoryKind kind, const std::string& name, std::int64_t iconIdx)
{
    SubCategoryData record;
    record.name_ = name;
    record.iconIdx_ = iconIdx;
    record.isDelete_ = 0;
    return store::detail::CategoryTable(kind).add(record, "Others");
}

} // namespace

base::Status IncomeExpDBInterface::saveExpense(
    const ExpenseData& record, base::Status* reminder, StoredReferences::Missing* missing) const
{
    return saveTransaction(CategoryKind::Expense, record, reminder, missing);
}

base::Status IncomeExpDBInterface::saveIncome(
    const IncomeData& record, base::Status* reminder, StoredReferences::Missing* missing) const
{
    return saveTransaction(CategoryKind::Income, record, reminder, missing);
}

base::Status IncomeExpDBInterface::addExpense(
    const ExpenseData& record, const std::shared_ptr<RecurringTransactions>& recurring) const
{
    return addTransaction(CategoryKind::Expense, record, recurring);
}

base::Status IncomeExpDBInterface::addIncome(
    const IncomeData& record, const std::shared_ptr<RecurringTransactions>& recurring) const
{
    return addTransaction(CategoryKind::Income, record, recurring);
}

base::Status IncomeExpDBInterface::updateExpense(const std::shared_ptr<Expense>& row) const
{
    return updateTransaction(row);
}

base::Status IncomeExpDBInterface::updateIncome(const std::shared_ptr<Income>& row) const
{
    return updateTransaction(row);
}

base::Status IncomeExpDBInterface::updateAccountBalances() const
{
    return AccountManager().updateAccountBalance();
}

std::shared_ptr<RecurringTransactions> IncomeExpDBInterface::addExpenseRecurring(const ExpenseData& record) const
{
    return templateFromRecord(record);
}

std::shared_ptr<RecurringTransactions> IncomeExpDBInterface::addIncomeRecurring(const IncomeData& record) const
{
    return templateFromRecord(record);
}

std::shared_ptr<RecurringTransactions> IncomeExpDBInterface::addRecurringExpense(
    const std::shared_ptr<Expense>& row, RepeatType recurringType, const std::string& notification) const
{
    return templateFromRow("Expense", row, recurringType, notification);
}

std::shared_ptr<RecurringTransactions> IncomeExpDBInterface::addRecurringIncome(
    const std::shared_ptr<Income>& row, RepeatType recurringType, const std::string& notification) const
{
    return templateFromRow("Income", row, recurringType, notification);
}

base::Status IncomeExpDBInterface::bookAccountTransfer(const std::shared_ptr<AccountRecord>& from,
    const std::shared_ptr<AccountRecord>& to, const base::Decimal& amount, const std::string& category,
    base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments, StoredReferences::Missing* missing) const
{
    return bookAccountTransfer(
        from, to, amount, amount, category, startDate, recurringType, endDate, notification, comments, missing);
}

bool IncomeExpDBInterface::isCrossCurrencyTransfer(
    const std::shared_ptr<AccountRecord>& from, const std::shared_ptr<AccountRecord>& to)
{
    return from && to && from->text("currencyCode") != to->text("currencyCode");
}

base::Status IncomeExpDBInterface::bookAccountTransfer(const std::shared_ptr<AccountRecord>& from,
    const std::shared_ptr<AccountRecord>& to, const base::Decimal& amount, const base::Decimal& receivedAmount,
    const std::string& category, base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate,
    const std::string& notification, const std::string& comments, StoredReferences::Missing* missing) const
{
    if (!from || !to)
        return base::Status::other("An account of the transfer is missing");
    auto context = StoreContext::get();
    if (!context)
        return noContext();
    if (receivedAmount.isZero() || receivedAmount.isNegative())
        return base::Status::other("The amount received is not above 0");
    // One currency moves one number; two currencies move two numbers, which a template of one
    // amount cannot repeat.
    const bool crossCurrency = isCrossCurrencyTransfer(from, to);
    if (!crossCurrency && receivedAmount != amount)
        return base::Status::other("Between accounts of one currency the amount received must be the amount sent");
    if (crossCurrency && recurringType.repeats())
        return base::Status::other("A repeating transfer needs two accounts of the same currency");
    base::Status saved;
    auto locked = context->performWriting([&] {
        // Either account may have been deleted by another program since the sheet showed it.
        for (const auto& account : { from, to }) {
            if (saved = StoredReferences::checkAccount(*context, account, missing); !saved)
                return;
        }
        UnitOfWork unit(context);
        if (recurringType.repeats()
            && !addRecurringAccountTransfer(
                from, to, amount, startDate, recurringType, endDate, notification, comments, false, startDate)) {
            saved = notInsertedTemplate(*context);
            return;
        }
        if (!recurringType.isOffCycle(startDate)) {
            // One transfer, one reminder: the template's for a repetition, else the debit leg's.
            const std::string noReminder(ReminderOffsets::kNoReminder);
            const auto debitReminder = recurringType.repeats() ? noReminder : notification;
            if (!addLeg(CategoryKind::Expense, from, amount, category, startDate, debitReminder, comments)) {
                saved = notInserted(CategoryKind::Expense, *context);
                return;
            }
            if (!addLeg(CategoryKind::Income, to, receivedAmount, category, startDate, noReminder, comments)) {
                saved = notInserted(CategoryKind::Income, *context);
                return;
            }
        }
        saved = unit.commit();
    });
    if (!locked.isOk())
        return locked.withPrefix("The transfer could not be saved: ");
    return saved;
}

base::Status IncomeExpDBInterface::bookAccountTransfer(const std::string& fromAccountName,
    const std::string& toAccountName, const base::Decimal& amount, const std::string& category, base::Date startDate,
    RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments) const
{
    AccountManager accounts;
    return bookAccountTransfer(accounts.getAccountForAccountName(fromAccountName),
        accounts.getAccountForAccountName(toAccountName), amount, category, startDate, recurringType, endDate,
        notification, comments);
}

bool IncomeExpDBInterface::canAccountTransfer(
    const std::shared_ptr<AccountRecord>& fromAccount, const base::Decimal& amount) const
{
    return RecurringTemplateStore::isAllowAccountTransfer(fromAccount, amount);
}

bool IncomeExpDBInterface::canAccountTransfer(const std::string& fromAccountName, const base::Decimal& amount) const
{
    return RecurringTemplateStore::isAllowAccountTransfer(fromAccountName, amount);
}

std::shared_ptr<RecurringAccountTransfer> IncomeExpDBInterface::addRecurringAccountTransfer(
    const std::shared_ptr<AccountRecord>& from, const std::shared_ptr<AccountRecord>& to, const base::Decimal& amount,
    base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments, bool expired, base::Date lastRecurrDate) const
{
    if (!from || !to)
        return nullptr;
    auto values = RecurringTemplateStore::TemplateValues::common(
        amount, startDate, recurringType, endDate, notification, comments, expired, lastRecurrDate);
    return RecurringTemplateStore::addRecurringAccountTransfer(values, from, to);
}

std::shared_ptr<RecurringAccountTransfer> IncomeExpDBInterface::addRecurringAccountTransfer(
    const std::string& fromAccountName, const std::string& toAccountName, const base::Decimal& amount,
    base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments, bool expired, base::Date lastRecurrDate) const
{
    AccountManager accounts;
    return addRecurringAccountTransfer(accounts.getAccountForAccountName(fromAccountName),
        accounts.getAccountForAccountName(toAccountName), amount, startDate, recurringType, endDate, notification,
        comments, expired, lastRecurrDate);
}

bool IncomeExpDBInterface::isExpenseCategoryExist(const std::string& name) const
{
    return store::detail::CategoryTable(CategoryKind::Expense).exists(name, StoreContext::get());
}

bool IncomeExpDBInterface::isIncomeCategoryExist(const std::string& name) const
{
    return store::detail::CategoryTable(CategoryKind::Income).exists(name, StoreContext::get());
}

base::Status IncomeExpDBInterface::saveNewExpenseCategory(const std::string& name, std::int64_t iconIdx) const
{
    return saveNewCategory(CategoryKind::Expense, name, iconIdx);
}

base::Status IncomeExpDBInterface::saveNewIncomeCategory(const std::string& name, std::int64_t iconIdx) const
{
    return saveNewCategory(CategoryKind::Income, name, iconIdx);
}

ExpenseData IncomeExpDBInterface::getExpense(const std::shared_ptr<Expense>& row) const
{
    ExpenseData record;
    static_cast<TransactionData&>(record) = recordFromRow(row, record);
    return record;
}

IncomeData IncomeExpDBInterface::getIncome(const std::shared_ptr<Income>& row) const
{
    IncomeData record;
    static_cast<TransactionData&>(record) = recordFromRow(row, record);
    return record;
}
