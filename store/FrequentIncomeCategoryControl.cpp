#include "store/FrequentIncomeCategoryControl.h"

#include "store/StoreContext.h"
#include "store/detail/FrequentTable.h"
#include "store/detail/UnitOfWork.h"

namespace {

const store::detail::FrequentTable& table()
{
    static const store::detail::FrequentTable shared(store::detail::CategoryKind::Income);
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

base::Status FrequentIncomeCategoryControl::updateCount(const std::string& name) const
{
    return saved([&] { table().raiseCount(name); });
}

base::Status FrequentIncomeCategoryControl::insert(const FrequentCategory& record) const
{
    return saved([&] { table().insert(record); });
}

base::Status FrequentIncomeCategoryControl::update(const FrequentCategory& record) const
{
    return saved([&] { table().update(record); });
}

base::Status FrequentIncomeCategoryControl::remove(const FrequentCategory& record) const
{
    return saved([&] { table().remove(record); });
}

bool FrequentIncomeCategoryControl::isExist(std::string_view name) const
{
    return table().firstRow(name) != nullptr;
}

std::optional<FrequentCategory> FrequentIncomeCategoryControl::get(std::string_view name) const
{
    return table().get(name);
}

std::optional<std::vector<FrequentCategory>> FrequentIncomeCategoryControl::getAll() const
{
    return table().all();
}

std::optional<std::vector<FrequentCategory>> FrequentIncomeCategoryControl::getFrequentFromIncomeCategory() const
{
    return table().starterList();
}

base::Status FrequentIncomeCategoryControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}
