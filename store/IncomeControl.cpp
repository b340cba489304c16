#include "store/IncomeControl.h"

#include "store/detail/TransactionRows.h"
#include "store/detail/UnitOfWork.h"

namespace {

constexpr store::detail::TransactionRows kIncomeRows { store::detail::kIncomeKind };

} // namespace

std::vector<std::shared_ptr<Income>> IncomeControl::getIncomeFromContext(const std::shared_ptr<data::Context>& context,
    const data::Predicate& predicate, const std::vector<data::SortDescriptor>& sortDescriptors) const
{
    return kIncomeRows.fetch(context, predicate, sortDescriptors);
}

std::vector<std::shared_ptr<Income>> IncomeControl::getIncomeFromContext(const std::shared_ptr<data::Context>& context,
    const data::Predicate& predicate, const std::vector<data::SortDescriptor>& sortDescriptors,
    base::Status& error) const
{
    return kIncomeRows.fetch(context, predicate, sortDescriptors, error);
}

base::Decimal IncomeControl::getIncomeTotalForCategory(std::string_view category,
    const std::shared_ptr<AccountRecord>& account, base::Date startDate, base::Date endDate) const
{
    return kIncomeRows.totalForCategory(category, account, startDate, endDate);
}

base::Decimal IncomeControl::getAmountForCategory(
    std::string_view category, const std::shared_ptr<AccountRecord>& account) const
{
    return kIncomeRows.amountForCategory(category, account);
}

std::shared_ptr<Income> IncomeControl::getIncomeForCategory(
    std::string_view category, const std::shared_ptr<AccountRecord>& account) const
{
    return kIncomeRows.newestForCategory(category, account);
}

base::Decimal IncomeControl::getIncomeTotalForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    return kIncomeRows.totalForAccount(account);
}

std::vector<std::shared_ptr<Income>> IncomeControl::getRecentIncomeTransactionsForAccount(
    const std::shared_ptr<AccountRecord>& account, std::size_t limit) const
{
    return kIncomeRows.recentForAccount(account, limit);
}

std::shared_ptr<Income> IncomeControl::addNewIncomeWithAmount(const std::optional<base::Decimal>& amount,
    const std::string& category, base::Date date, const std::string& notification, const std::string& comments,
    const std::shared_ptr<RecurringTransactions>& recurringTrans, const std::shared_ptr<AccountRecord>& account) const
{
    return kIncomeRows.add(amount, category, date, notification, comments, recurringTrans, account, std::nullopt);
}

std::shared_ptr<Income> IncomeControl::addNewIncomeWithAmount(const std::optional<base::Decimal>& amount,
    const std::string& category, base::Date date, const std::string& notification, const std::string& comments,
    const std::string& unixTimeStamp, const std::string& modifiedTimeStamp,
    const std::shared_ptr<RecurringTransactions>& recurringTrans, const std::shared_ptr<AccountRecord>& account) const
{
    return kIncomeRows.add(amount, category, date, notification, comments, recurringTrans, account,
        store::detail::RowStampTexts { unixTimeStamp, modifiedTimeStamp });
}

void IncomeControl::deleteIncome(const std::shared_ptr<Income>& row) const
{
    kIncomeRows.remove(row);
}

base::Status IncomeControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}

base::Status IncomeControl::saveIncome(const std::shared_ptr<Income>& row) const
{
    return updateChangesToDB(row);
}

base::Status IncomeControl::updateChangesToDB(const std::shared_ptr<Income>& row) const
{
    if (!row)
        return base::Status::other("No row to save");
    return store::detail::saveOrRollBack(row->context());
}
