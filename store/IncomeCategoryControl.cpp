#include "store/IncomeCategoryControl.h"

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "store/detail/CategoryTable.h"
#include "store/detail/Fetch.h"
#include "store/detail/UnitOfWork.h"

namespace {

const store::detail::CategoryTable& incomeTable()
{
    static const store::detail::CategoryTable shared(store::detail::CategoryKind::Income);
    return shared;
}

} // namespace

std::vector<std::shared_ptr<IncomeCategory>> IncomeCategoryControl::getIncomeCategoryFromContext(
    const std::shared_ptr<data::Context>& context) const
{
    return incomeTable().rows(context);
}

std::optional<std::vector<IncomeCategoryData>> IncomeCategoryControl::getAll() const
{
    return incomeTable().groups();
}

std::shared_ptr<IncomeCategory> IncomeCategoryControl::get(std::string_view name) const
{
    return incomeTable().get(name);
}

bool IncomeCategoryControl::isCategoryAlreadyExists(
    std::string_view name, const std::shared_ptr<data::Context>& context) const
{
    return incomeTable().exists(name, context);
}

base::Status IncomeCategoryControl::add(IncomeSubCategoryData& record, const std::string& group) const
{
    return incomeTable().add(record, group);
}

std::optional<IncomeSubCategoryData> IncomeCategoryControl::update(
    IncomeSubCategoryData record, const std::string& group) const
{
    return incomeTable().update(std::move(record), group);
}

RenameOutcome IncomeCategoryControl::renameCategory(
    const std::string& oldName, const std::string& newName, std::int64_t iconIdx, RenameTransactions transactions) const
{
    return incomeTable().rename(oldName, newName, iconIdx, transactions);
}

base::Status IncomeCategoryControl::deleteCategory(const std::string& name) const
{
    return incomeTable().removeWithCounter(name);
}

std::int64_t IncomeCategoryControl::transactionCountForCategory(const std::string& name) const
{
    return incomeTable().transactionCount(name);
}

void IncomeCategoryControl::remove(const IncomeSubCategoryData& record) const
{
    incomeTable().remove(record);
}

base::Status IncomeCategoryControl::updateCategoryWithArray(const std::vector<IncomeCategoryData>& groups) const
{
    return incomeTable().merge(groups);
}

std::vector<TopReportRecord> IncomeCategoryControl::getTopIncomeCategoryForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    return getTopIncomeCategoryForAccount(account, base::Clock::now(), 3);
}

std::vector<TopReportRecord> IncomeCategoryControl::getTopIncomeCategoryForAccount(
    const std::shared_ptr<AccountRecord>& account, base::Date date) const
{
    return getTopIncomeCategoryForAccount(account, date, 3);
}

std::vector<TopReportRecord> IncomeCategoryControl::getTopIncomeCategoryForAccount(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int dayWeekMonthYearFlag) const
{
    return incomeTable().top(account, date, dayWeekMonthYearFlag, false);
}

base::Status IncomeCategoryControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}

void IncomeCategoryControl::createDefaultsForContext(const std::shared_ptr<data::Context>& context) const
{
    incomeTable().createDefaults(context);
}

void IncomeCategoryControl::deleteIncomeCategory(const std::shared_ptr<IncomeCategory>& row) const
{
    auto context = row ? row->context() : nullptr;
    if (!context)
        return;
    base::trace("context= " + std::string(row->entityName()));
    context->deleteObject(row);
}

std::shared_ptr<IncomeCategory> IncomeCategoryControl::addIncomeCategoryWithName(const std::string& name,
    const std::string& unixTimeStamp, const std::string& modifiedTime, const std::string& uuid,
    const std::shared_ptr<data::Context>& context) const
{
    return incomeTable().addRow(name, unixTimeStamp, modifiedTime, uuid, context);
}
