#include "store/ExpenseCategoryControl.h"

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "store/detail/CategoryTable.h"
#include "store/detail/Fetch.h"
#include "store/detail/UnitOfWork.h"

namespace {

const store::detail::CategoryTable& expenseTable()
{
    static const store::detail::CategoryTable shared(store::detail::CategoryKind::Expense);
    return shared;
}

} // namespace

std::vector<std::shared_ptr<ExpenseCategory>> ExpenseCategoryControl::getExpenseCategoryFromContext(
    const std::shared_ptr<data::Context>& context) const
{
    return expenseTable().rows(context);
}

std::optional<std::vector<ExpenseCategoryData>> ExpenseCategoryControl::getAll() const
{
    return expenseTable().groups();
}

std::shared_ptr<ExpenseCategory> ExpenseCategoryControl::get(std::string_view name) const
{
    return expenseTable().get(name);
}

bool ExpenseCategoryControl::isCategoryAlreadyExists(
    std::string_view name, const std::shared_ptr<data::Context>& context) const
{
    return expenseTable().exists(name, context);
}

base::Status ExpenseCategoryControl::add(ExpenseSubCategoryData& record, const std::string& group) const
{
    return expenseTable().add(record, group);
}

std::optional<ExpenseSubCategoryData> ExpenseCategoryControl::update(
    ExpenseSubCategoryData record, const std::string& group) const
{
    return expenseTable().update(std::move(record), group);
}

RenameOutcome ExpenseCategoryControl::renameCategory(
    const std::string& oldName, const std::string& newName, std::int64_t iconIdx, RenameTransactions transactions) const
{
    return expenseTable().rename(oldName, newName, iconIdx, transactions);
}

base::Status ExpenseCategoryControl::deleteCategory(const std::string& name) const
{
    return expenseTable().removeWithCounter(name);
}

std::int64_t ExpenseCategoryControl::transactionCountForCategory(const std::string& name) const
{
    return expenseTable().transactionCount(name);
}

void ExpenseCategoryControl::remove(const ExpenseSubCategoryData& record) const
{
    expenseTable().remove(record);
}

base::Status ExpenseCategoryControl::updateCategoryWithArray(const std::vector<ExpenseCategoryData>& groups) const
{
    return expenseTable().merge(groups);
}

std::vector<TopReportRecord> ExpenseCategoryControl::getTopExpenseCategoryForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    return getTopExpenseCategoryForAccount(account, base::Clock::now(), 3);
}

std::vector<TopReportRecord> ExpenseCategoryControl::getTopExpenseCategoryForAccount(
    const std::shared_ptr<AccountRecord>& account, base::Date date) const
{
    return getTopExpenseCategoryForAccount(account, date, 3);
}

std::vector<TopReportRecord> ExpenseCategoryControl::getTopExpenseCategoryForAccount(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int dayWeekMonthYearFlag) const
{
    return expenseTable().top(account, date, dayWeekMonthYearFlag, true);
}

base::Status ExpenseCategoryControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}

void ExpenseCategoryControl::createDefaultsForContext(const std::shared_ptr<data::Context>& context) const
{
    expenseTable().createDefaults(context);
}

void ExpenseCategoryControl::deleteExpenseCategory(const std::shared_ptr<ExpenseCategory>& row) const
{
    auto context = row ? row->context() : nullptr;
    if (!context)
        return;
    context->deleteObject(row);
}

std::shared_ptr<ExpenseCategory> ExpenseCategoryControl::addExpenseCategoryWithName(const std::string& name,
    const std::string& unixTimeStamp, const std::string& modifiedTime, const std::string& uuid,
    const std::shared_ptr<data::Context>& context) const
{
    return expenseTable().addRow(name, unixTimeStamp, modifiedTime, uuid, context);
}

std::vector<std::string> ExpenseCategoryControl::getDistinctExpenseCategoryFromAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    data::FetchRequest request { "Expense" };
    request.setPredicate(data::Predicate::format("date < %@ and account = %@", { base::Clock::now(), account }));
    request.setPropertiesToFetch({ "category" });
    request.setReturnsDistinctResults(true);
    base::Status error;
    std::vector<std::string> names;
    for (const auto& result : context->executeDictionaryFetchEx(request, error)) {
        auto found = result.find("category");
        if (found != result.end() && found->second.text())
            names.push_back(*found->second.text());
    }
    return names;
}
