#include "store/detail/FrequentTable.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/Clock.h"
#include "platform/base/Counting.h"

#include "store/StoreContext.h"
#include "store/detail/Fetch.h"
#include "store/detail/InsertRow.h"

namespace store::detail {

namespace {

    constexpr std::size_t kStarterListLength = 12;

    FrequentCategory frequentFromRow(const data::Object& row)
    {
        return { row.text("name"), row.date("lastAccessedDate"), row.integer("count"), row.integer("iconIdx") };
    }

    void write(data::Object& row, const FrequentCategory& record)
    {
        row.setValue("name", record.name_);
        row.setValue("lastAccessedDate", record.lastAccessedDate_);
        row.setValue("iconIdx", record.iconIdx_);
        row.setValue("count", record.count_);
    }

} // namespace

FrequentTable::FrequentTable(CategoryKind kind)
    : kind_(kind)
    , entity_(kind == CategoryKind::Income ? "FrequentIncomeCategoryRecord" : "FrequentExpenseCategoryRecord")
{
}

std::shared_ptr<data::Object> FrequentTable::firstRow(std::string_view name) const
{
    return fetchFirst(StoreContext::get(), entity_, data::Predicate::format("(name == %@)", { name }));
}

void FrequentTable::insert(const FrequentCategory& record) const
{
    auto context = StoreContext::get();
    if (!context)
        return;
    context->performAndWait([&] {
        (void)insertRow(*context, entity_,
            { { "name", record.name_ }, { "lastAccessedDate", record.lastAccessedDate_ },
                { "iconIdx", record.iconIdx_ }, { "count", record.count_ } });
    });
}

bool FrequentTable::update(const FrequentCategory& record) const
{
    auto row = firstRow(record.name_);
    if (!row)
        return false;
    write(*row, record);
    return true;
}

bool FrequentTable::remove(const FrequentCategory& record) const
{
    auto row = firstRow(record.name_);
    auto context = row ? row->context() : nullptr;
    if (!context)
        return false;
    context->deleteObject(row);
    return true;
}

std::optional<FrequentCategory> FrequentTable::get(std::string_view name) const
{
    auto row = firstRow(name);
    if (!row)
        return std::nullopt;
    return frequentFromRow(*row);
}

std::optional<std::vector<FrequentCategory>> FrequentTable::stored() const
{
    auto rows = fetchObjects(
        StoreContext::get(), entity_, std::nullopt, { { "count", false }, { "lastAccessedDate", false } });
    if (rows.empty())
        return std::nullopt;
    std::vector<FrequentCategory> records;
    for (const auto& row : rows)
        records.push_back(frequentFromRow(*row));
    return records;
}

std::optional<std::vector<FrequentCategory>> FrequentTable::starterList() const
{
    auto categories = CategoryTable(kind_).rows(StoreContext::get());
    if (categories.empty())
        return std::nullopt;
    std::stable_sort(categories.begin(), categories.end(),
        [](const auto& a, const auto& b) { return a->text("modifiedTime") > b->text("modifiedTime"); });
    if (categories.size() > kStarterListLength)
        categories.resize(kStarterListLength);
    auto now = base::Clock::now();
    std::vector<FrequentCategory> records;
    for (const auto& category : categories)
        records.push_back({ category->text("name"), now, 0, category->integer("iconIdx") });
    return records;
}

std::optional<std::vector<FrequentCategory>> FrequentTable::all() const
{
    if (auto records = stored())
        return records;
    return starterList();
}

base::Status FrequentTable::raiseCount(const std::string& name) const
{
    // Unread, the counter would be taken for missing and a second one started beside it.
    base::Status error;
    auto row = fetchFirst(StoreContext::get(), entity_, data::Predicate::format("(name == %@)", { name }), error);
    if (!error.isOk())
        return error.withPrefix("The use counter of " + name + " could not be read: ");
    if (row) {
        auto record = frequentFromRow(*row);
        record.count_ = base::countedOnceMore(record.count_);
        record.lastAccessedDate_ = base::Clock::now();
        write(*row, record);
        return {};
    }
    // A name without a category row (such as "Account Transfer") is counted under its own name.
    std::int64_t iconIdx = 0;
    if (auto category = CategoryTable(kind_).get(name))
        iconIdx = category->integer("iconIdx");
    insert({ name, base::Clock::now(), 1, iconIdx });
    return {};
}

base::Status FrequentTable::rebuildWithoutDuplicates() const
{
    // The counters are read once, to rebuild from and to delete: unread, they would be taken for
    // none, and the starter list added beside them.
    auto context = StoreContext::get();
    base::Status error;
    auto rows
        = fetchObjects(context, entity_, std::nullopt, { { "count", false }, { "lastAccessedDate", false } }, error);
    if (!error.isOk())
        return error.withPrefix("The frequent categories could not be read: ");
    std::optional<std::vector<FrequentCategory>> list;
    if (rows.empty()) {
        list = starterList();
    } else {
        list.emplace();
        for (const auto& row : rows)
            list->push_back(frequentFromRow(*row));
    }
    if (!list)
        return {};
    // The list is sorted by count, then last use, so the first record of a name is the one kept.
    std::unordered_set<FrequentCategory> seen;
    std::vector<FrequentCategory> distinct;
    for (const auto& record : *list) {
        if (seen.insert(record).second)
            distinct.push_back(record);
    }
    for (const auto& row : rows)
        context->deleteObject(row);
    for (const auto& record : distinct)
        insert(record);
    return {};
}

} // namespace store::detail
