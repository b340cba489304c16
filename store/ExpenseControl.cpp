#include "store/ExpenseControl.h"

#include "store/detail/TransactionRows.h"
#include "store/detail/UnitOfWork.h"

namespace {

constexpr store::detail::TransactionRows kExpenseRows { store::detail::kExpenseKind };

} // namespace

std::vector<std::shared_ptr<Expense>> ExpenseControl::getExpenseFromContext(
    const std::shared_ptr<data::Context>& context, const data::Predicate& predicate,
    const std::vector<data::SortDescriptor>& sortDescriptors) const
{
    return kExpenseRows.fetch(context, predicate, sortDescriptors);
}

std::vector<std::shared_ptr<Expense>> ExpenseControl::getExpenseFromContext(
    const std::shared_ptr<data::Context>& context, const data::Predicate& predicate,
    const std::vector<data::SortDescriptor>& sortDescriptors, base::Status& error) const
{
    return kExpenseRows.fetch(context, predicate, sortDescriptors, error);
}

base::Decimal ExpenseControl::getExpenseTotalForCategory(std::string_view category,
    const std::shared_ptr<AccountRecord>& account, base::Date startDate, base::Date endDate) const
{
    return kExpenseRows.totalForCategory(category, account, startDate, endDate);
}

base::Decimal ExpenseControl::getAmountForCategory(
    std::string_view category, const std::shared_ptr<AccountRecord>& account) const
{
    return kExpenseRows.amountForCategory(category, account);
}

std::shared_ptr<Expense> ExpenseControl::getExpenseForCategory(
    std::string_view category, const std::shared_ptr<AccountRecord>& account) const
{
    return kExpenseRows.newestForCategory(category, account);
}

base::Decimal ExpenseControl::getExpenseTotalForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    return kExpenseRows.totalForAccount(account);
}

std::vector<std::shared_ptr<Expense>> ExpenseControl::getRecentExpenseTransactionsForAccount(
    const std::shared_ptr<AccountRecord>& account, std::size_t limit) const
{
    return kExpenseRows.recentForAccount(account, limit);
}

std::shared_ptr<Expense> ExpenseControl::addNewExpenseWithAmount(const std::optional<base::Decimal>& amount,
    const std::string& category, base::Date date, const std::string& notification, const std::string& comments,
    const std::shared_ptr<RecurringTransactions>& recurringTrans, const std::shared_ptr<AccountRecord>& account) const
{
    return kExpenseRows.add(amount, category, date, notification, comments, recurringTrans, account, std::nullopt);
}

std::shared_ptr<Expense> ExpenseControl::addNewExpenseWithAmount(const std::optional<base::Decimal>& amount,
    const std::string& category, base::Date date, const std::string& notification, const std::string& comments,
    const std::string& unixTimeStamp, const std::string& modifiedTime,
    const std::shared_ptr<RecurringTransactions>& recurringTrans, const std::shared_ptr<AccountRecord>& account) const
{
    return kExpenseRows.add(amount, category, date, notification, comments, recurringTrans, account,
        store::detail::RowStampTexts { unixTimeStamp, modifiedTime });
}

void ExpenseControl::deleteExpense(const std::shared_ptr<Expense>& row) const
{
    kExpenseRows.remove(row);
}

base::Status ExpenseControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}

base::Status ExpenseControl::saveExpense(const std::shared_ptr<Expense>& row) const
{
    return updateChangesToDB(row);
}

base::Status ExpenseControl::updateChangesToDB(const std::shared_ptr<Expense>& row) const
{
    if (!row)
        return base::Status::other("No row to save");
    return store::detail::saveOrRollBack(row->context());
}
