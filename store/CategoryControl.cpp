#include "store/CategoryControl.h"

#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"

#include "store/detail/CategoryTable.h"
#include "store/detail/UnitOfWork.h"

namespace {

template <TransactionSide Side> const store::detail::CategoryTable& categoryTable()
{
    static const base::NoDestructor<store::detail::CategoryTable> shared(
        Side == TransactionSide::Expense ? store::detail::CategoryKind::Expense : store::detail::CategoryKind::Income);
    return *shared;
}

} // namespace

template <TransactionSide Side> auto CategoryControl<Side>::rows(const ContextPtr& context) const -> std::vector<RowPtr>
{
    return categoryTable<Side>().rows(context);
}

template <TransactionSide Side> std::optional<std::vector<CategoryGroupData>> CategoryControl<Side>::getAll() const
{
    return categoryTable<Side>().groups();
}

template <TransactionSide Side> auto CategoryControl<Side>::get(std::string_view name) const -> RowPtr
{
    return categoryTable<Side>().get(name);
}

template <TransactionSide Side>
bool CategoryControl<Side>::isCategoryAlreadyExists(std::string_view name, const ContextPtr& context) const
{
    return categoryTable<Side>().exists(name, context);
}

template <TransactionSide Side>
base::Status CategoryControl<Side>::add(SubCategoryData& record, const std::string& group) const
{
    return categoryTable<Side>().add(record, group);
}

template <TransactionSide Side>
std::optional<SubCategoryData> CategoryControl<Side>::update(SubCategoryData record, const std::string& group) const
{
    return categoryTable<Side>().update(std::move(record), group);
}

template <TransactionSide Side>
RenameOutcome CategoryControl<Side>::renameCategory(
    const std::string& oldName, const std::string& newName, std::int64_t iconIdx, RenameTransactions transactions) const
{
    return categoryTable<Side>().rename(oldName, newName, iconIdx, transactions);
}

template <TransactionSide Side> base::Status CategoryControl<Side>::deleteCategory(const std::string& name) const
{
    return categoryTable<Side>().removeWithCounter(name);
}

template <TransactionSide Side>
std::int64_t CategoryControl<Side>::transactionCountForCategory(const std::string& name) const
{
    return categoryTable<Side>().transactionCount(name);
}

template <TransactionSide Side> void CategoryControl<Side>::remove(const SubCategoryData& record) const
{
    categoryTable<Side>().remove(record);
}

template <TransactionSide Side>
base::Status CategoryControl<Side>::updateCategoryWithArray(const std::vector<CategoryGroupData>& groups) const
{
    return categoryTable<Side>().merge(groups);
}

template <TransactionSide Side> auto CategoryControl<Side>::top(const AccountPtr& account) const -> TopRecords
{
    return top(account, base::Clock::now());
}

template <TransactionSide Side>
auto CategoryControl<Side>::top(const AccountPtr& account, base::Date date, int dayWeekMonthYearFlag) const
    -> TopRecords
{
    // Only the expense lists show their categories' icons.
    return categoryTable<Side>().top(account, date, dayWeekMonthYearFlag, kIsExpense<Side>);
}

template <TransactionSide Side> base::Status CategoryControl<Side>::saveContext(const ContextPtr& context) const
{
    return store::detail::saveOrRollBack(context);
}

template <TransactionSide Side> void CategoryControl<Side>::createDefaultsForContext(const ContextPtr& context) const
{
    categoryTable<Side>().createDefaults(context);
}

template <TransactionSide Side> void CategoryControl<Side>::deleteRow(const RowPtr& row) const
{
    auto context = row ? row->context() : nullptr;
    if (!context)
        return;
    context->deleteObject(row);
}

template <TransactionSide Side>
auto CategoryControl<Side>::addRow(const std::string& name, const std::string& unixTimeStamp,
    const std::string& modifiedTime, const std::string& uuid, const ContextPtr& context) const -> RowPtr
{
    return categoryTable<Side>().addRow(name, unixTimeStamp, modifiedTime, uuid, context);
}

template class CategoryControl<TransactionSide::Income>;
template class CategoryControl<TransactionSide::Expense>;
