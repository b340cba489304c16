#include "store/TransactionControl.h"

#include "store/detail/TransactionRows.h"
#include "store/detail/UnitOfWork.h"

namespace {

// The table of a side: its entity, the account's cached total and the name of its sums.
template <TransactionSide Side>
constexpr store::detail::TransactionRows kTransactionRows {
    Side == TransactionSide::Expense ? store::detail::kExpenseKind : store::detail::kIncomeKind
};

} // namespace

template <TransactionSide Side>
auto TransactionControl<Side>::fetch(
    const ContextPtr& context, const data::Predicate& predicate, const Sorts& sortDescriptors) const -> Rows
{
    return kTransactionRows<Side>.fetch(context, predicate, sortDescriptors);
}

template <TransactionSide Side>
auto TransactionControl<Side>::fetch(const ContextPtr& context, const data::Predicate& predicate,
    const Sorts& sortDescriptors, base::Status& error) const -> Rows
{
    return kTransactionRows<Side>.fetch(context, predicate, sortDescriptors, error);
}

template <TransactionSide Side>
base::Decimal TransactionControl<Side>::totalForCategory(
    std::string_view category, const AccountPtr& account, base::Date startDate, base::Date endDate) const
{
    return kTransactionRows<Side>.totalForCategory(category, account, startDate, endDate);
}

template <TransactionSide Side>
base::Decimal TransactionControl<Side>::getAmountForCategory(std::string_view category, const AccountPtr& account) const
{
    return kTransactionRows<Side>.amountForCategory(category, account);
}

template <TransactionSide Side>
auto TransactionControl<Side>::newestForCategory(std::string_view category, const AccountPtr& account) const -> RowPtr
{
    return kTransactionRows<Side>.newestForCategory(category, account);
}

template <TransactionSide Side> base::Decimal TransactionControl<Side>::totalForAccount(const AccountPtr& account) const
{
    return kTransactionRows<Side>.totalForAccount(account);
}

template <TransactionSide Side>
auto TransactionControl<Side>::recentForAccount(const AccountPtr& account, std::size_t limit) const -> Rows
{
    return kTransactionRows<Side>.recentForAccount(account, limit);
}

template <TransactionSide Side>
auto TransactionControl<Side>::add(const Amount& amount, const std::string& category, base::Date date,
    const std::string& notification, const std::string& comments, const TemplatePtr& recurring,
    const AccountPtr& account) const -> RowPtr
{
    return kTransactionRows<Side>.add(amount, category, date, notification, comments, recurring, account, std::nullopt);
}

template <TransactionSide Side>
auto TransactionControl<Side>::add(const Amount& amount, const std::string& category, base::Date date,
    const std::string& notification, const std::string& comments, const std::string& unixTimeStamp,
    const std::string& modifiedTime, const TemplatePtr& recurring, const AccountPtr& account) const -> RowPtr
{
    return kTransactionRows<Side>.add(amount, category, date, notification, comments, recurring, account,
        store::detail::RowStampTexts { unixTimeStamp, modifiedTime });
}

template <TransactionSide Side> void TransactionControl<Side>::remove(const RowPtr& row) const
{
    kTransactionRows<Side>.remove(row);
}

template <TransactionSide Side> base::Status TransactionControl<Side>::saveContext(const ContextPtr& context) const
{
    return store::detail::saveOrRollBack(context);
}

template <TransactionSide Side> base::Status TransactionControl<Side>::updateChangesToDB(const RowPtr& row) const
{
    if (!row)
        return base::Status::other("No row to save");
    return store::detail::saveOrRollBack(row->context());
}

template class TransactionControl<TransactionSide::Income>;
template class TransactionControl<TransactionSide::Expense>;
