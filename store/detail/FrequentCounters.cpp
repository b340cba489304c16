#include "store/detail/FrequentCounters.h"

#include "store/StoreContext.h"
#include "store/detail/FrequentTable.h"
#include "store/detail/UnitOfWork.h"

namespace store::detail {

namespace {

    const FrequentTable& tableFor(CategoryKind kind)
    {
        static const FrequentTable expense(CategoryKind::Expense);
        static const FrequentTable income(CategoryKind::Income);
        return kind == CategoryKind::Expense ? expense : income;
    }

} // namespace

FrequentCounters::FrequentCounters(CategoryKind kind)
    : kind_(kind)
{
}

base::Status FrequentCounters::updateCount(const std::string& name) const
{
    return performAndSave(StoreContext::get(), [&] { return tableFor(kind_).raiseCount(name); });
}

base::Status FrequentCounters::insert(const FrequentCategory& record) const
{
    return performAndSave(StoreContext::get(), [&] { tableFor(kind_).insert(record); });
}

base::Status FrequentCounters::update(const FrequentCategory& record) const
{
    return performAndSave(StoreContext::get(), [&] { tableFor(kind_).update(record); });
}

base::Status FrequentCounters::remove(const FrequentCategory& record) const
{
    return performAndSave(StoreContext::get(), [&] { tableFor(kind_).remove(record); });
}

bool FrequentCounters::isExist(std::string_view name) const
{
    return tableFor(kind_).firstRow(name) != nullptr;
}

std::optional<FrequentCategory> FrequentCounters::get(std::string_view name) const
{
    return tableFor(kind_).get(name);
}

std::optional<std::vector<FrequentCategory>> FrequentCounters::getAll() const
{
    return tableFor(kind_).all();
}

std::optional<std::vector<FrequentCategory>> FrequentCounters::starterList() const
{
    return tableFor(kind_).starterList();
}

base::Status FrequentCounters::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return saveOrRollBack(context);
}

} // namespace store::detail
