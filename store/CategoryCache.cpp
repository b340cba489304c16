#include "store/CategoryCache.h"

#include "platform/base/Log.h"
#include "platform/data/FetchRequest.h"

#include "store/StoreContext.h"
#include "store/StoreEvents.h"

namespace {

const char* entityOf(TransactionSide side)
{
    return side == TransactionSide::Income ? "IncomeCategory" : "ExpenseCategory";
}

std::size_t slotOf(TransactionSide side)
{
    return side == TransactionSide::Income ? 0 : 1;
}

std::string textAt(const data::ValueRows& rows, std::size_t row, std::size_t column)
{
    const auto* text = rows.at(row, column).text();
    return text ? *text : std::string();
}

std::int64_t integerAt(const data::ValueRows& rows, std::size_t row, std::size_t column)
{
    const auto* integer = rows.at(row, column).integer();
    return integer ? *integer : 0;
}

} // namespace

const CategoryCache::Category* CategoryCache::Table::find(std::string_view name) const
{
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &found->second;
}

CategoryCache& CategoryCache::shared()
{
    static base::NoDestructor<CategoryCache> cache;
    return *cache;
}

std::optional<CategoryCache::Category> CategoryCache::find(TransactionSide side, std::string_view name)
{
    auto categories = table(side);
    const auto* found = categories ? categories->find(name) : nullptr;
    if (!found)
        return std::nullopt;
    return *found;
}

CategoryCache::TablePtr CategoryCache::table(TransactionSide side)
{
    auto context = StoreContext::get();
    if (!context)
        return nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto& kept = tables_[slotOf(side)];
        if (kept && isCurrent(*kept, context))
            return kept;
    }
    // Read without the cache's lock: a caller on another thread may hold the context's lock and
    // wait for this one.
    auto fresh = read(side, context);
    std::lock_guard lock(mutex_);
    auto& kept = tables_[slotOf(side)];
    // Of two readers racing, the one that counted the later save stays.
    if (fresh->keep_ && (!kept || kept->context_.lock() != context || kept->saves_ <= fresh->saves_))
        kept = fresh;
    return fresh;
}

CategoryCache::TablePtr CategoryCache::table(TransactionSide side, const std::shared_ptr<data::Context>& context)
{
    if (context && context == StoreContext::get() && !context->hasChanges())
        return table(side);
    return read(side, context);
}

void CategoryCache::load()
{
    for (auto side : { TransactionSide::Income, TransactionSide::Expense })
        (void)table(side);
}

bool CategoryCache::isCurrent(const Table& table, const std::shared_ptr<data::Context>& context)
{
    return table.keep_ && table.saves_ == StoreEvents::announcedSaves() && table.context_.lock() == context;
}

CategoryCache::TablePtr CategoryCache::read(TransactionSide side, const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return nullptr;
    auto table = std::make_shared<Table>();
    table->context_ = context;
    // Counted before the read: a save made while the rows are read leaves the table stale, never
    // current.
    table->saves_ = StoreEvents::announcedSaves();
    data::FetchRequest request { entityOf(side) };
    request.setPropertiesToFetch({ data::FetchProperty::rowKey("key"), "name", "category", "iconIdx" });
    base::Status error;
    data::ValueRows rows;
    context->performAndWait([&] {
        table->keep_ = !context->hasChanges();
        rows = context->executeValueRowsFetchEx(request, error);
    });
    if (!error.isOk()) {
        base::log(std::string("The categories could not be read (") + entityOf(side) + "): " + error.message());
        table->keep_ = false;
        return table;
    }
    std::map<std::string, std::int64_t, std::less<>> keys; // the row key each name's category came from
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto key = integerAt(rows, row, 0);
        auto name = textAt(rows, row, 1);
        auto [at, added] = keys.try_emplace(name, key);
        if (!added && key > at->second)
            continue;
        at->second = key;
        table->byName_[name] = { name, textAt(rows, row, 2), integerAt(rows, row, 3) };
    }
    return table;
}
