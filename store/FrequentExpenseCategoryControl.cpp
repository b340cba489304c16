#include "store/FrequentExpenseCategoryControl.h"

#include "store/StoreContext.h"
#include "store/detail/FrequentTable.h"
#include "store/detail/UnitOfWork.h"

namespace {

const store::detail::FrequentTable& table()
{
    static const store::detail::FrequentTable shared(store::detail::CategoryKind::Expense);
    return shared;
}

// Runs a change and saves it as one unit.
template <typename Change>
base::Status saved(Change change)
{
    auto context = StoreContext::get();
    if (!context)
        return base::Status::error("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        change();
        status = store::detail::saveOrRollBack(context);
    });
    return status;
}

}  // namespace

base::Status FrequentExpenseCategoryControl::updateCount(const std::string& name) const
{
    return saved([&] { table().raiseCount(name); });
}

base::Status FrequentExpenseCategoryControl::insert(const FrequentCategory& record) const
{
    return saved([&] { table().insert(record); });
}

base::Status FrequentExpenseCategoryControl::update(const FrequentCategory& record) const
{
    return saved([&] { table().update(record); });
}

base::Status FrequentExpenseCategoryControl::remove(const FrequentCategory& record) const
{
    return saved([&] { table().remove(record); });
}

bool FrequentExpenseCategoryControl::isExist(std::string_view name) const
{
    return table().firstRow(name) != nullptr;
}

std::optional<FrequentCategory> FrequentExpenseCategoryControl::get(std::string_view name) const
{
    return table().get(name);
}

std::optional<std::vector<FrequentCategory>> FrequentExpenseCategoryControl::getAll() const
{
    return table().all();
}

std::optional<std::vector<FrequentCategory>> FrequentExpenseCategoryControl::getFrequentFromExpenseCategory() const
{
    return table().starterList();
}

base::Status FrequentExpenseCategoryControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}
