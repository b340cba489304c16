#include "store/DuplicateCategoryRemover.h"

#include <algorithm>

#include "platform/base/Log.h"

#include "store/StoreContext.h"
#include "store/detail/FrequentTable.h"
#include "store/detail/UnitOfWork.h"

namespace {

// The digits of a stamp without leading zeros, or nothing when the text is not a whole number.
std::optional<std::string> stampNumber(const std::string& stamp)
{
    if (stamp.empty() || !std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto first = stamp.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : stamp.substr(first);
}

// Whether stamp `a` is smaller than stamp `b` as numbers; a stamp that is no number is the smallest.
bool isOlderStamp(const std::string& a, const std::string& b)
{
    auto numberA = stampNumber(a);
    auto numberB = stampNumber(b);
    if (!numberA)
        return true;
    if (!numberB)
        return false;
    if (numberA->size() != numberB->size())
        return numberA->size() < numberB->size();
    return *numberA < *numberB;
}

base::Status rebuild(std::initializer_list<store::detail::CategoryKind> kinds)
{
    auto context = StoreContext::get();
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        store::detail::UnitOfWork unit(context);
        for (auto kind : kinds) {
            if (status = store::detail::FrequentTable(kind).rebuildWithoutDuplicates(); !status.isOk())
                return;
        }
        status = unit.commit();
    });
    return status;
}

} // namespace

base::Status DuplicateCategoryRemover::remove(const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        // Both tables are read before anything goes, so that a failed read stops the whole removal.
        std::optional<std::vector<std::shared_ptr<data::Object>>> found[2];
        const char* const entities[2] = { "ExpenseCategory", "IncomeCategory" };
        for (int i = 0; i < 2; ++i) {
            found[i] = getDuplicateFrom(entities[i], "name", context);
            if (!found[i]) {
                status = base::Status::other(std::string("The duplicates in ") + entities[i] + " could not be read");
                return;
            }
        }
        for (int i = 0; i < 2; ++i) {
            const char* entity = entities[i];
            const auto& duplicates = found[i];
            if (duplicates->empty())
                continue;
            base::trace(std::string("fetched ") + (entity[0] == 'E' ? "expense" : "income")
                + " dupes count = " + std::to_string(duplicates->size()));
            std::shared_ptr<data::Object> survivor;
            for (const auto& row : *duplicates) {
                if (!survivor || row->text("name") != survivor->text("name")) {
                    survivor = row;
                    continue;
                }
                if (isOlderStamp(row->text("unixTimeStamp"), survivor->text("unixTimeStamp"))) {
                    context->deleteObject(row);
                } else {
                    context->deleteObject(survivor);
                    survivor = row;
                }
            }
        }
    });
    return status;
}

std::optional<std::vector<std::shared_ptr<data::Object>>> DuplicateCategoryRemover::getDuplicateFrom(
    const std::string& entity, const std::string& field, const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return std::nullopt;
    data::FetchRequest counts { entity };
    counts.setIncludesPendingChanges(false);
    counts.setPropertiesToFetch({ field, { "count", data::Expression::count(field) } });
    counts.setPropertiesToGroupBy({ field });
    base::Status error;
    auto groups = context->executeDictionaryFetchEx(counts, error);
    if (!error.isOk()) {
        base::log("Duplicate search in " + entity + " failed: " + error.message());
        return std::nullopt;
    }
    data::Array repeated;
    for (const auto& group : groups) {
        auto count = group.find("count");
        auto value = group.find(field);
        if (count != group.end() && count->second.integer() && *count->second.integer() > 1 && value != group.end())
            repeated.push_back(value->second);
    }
    data::FetchRequest rows { entity };
    rows.setIncludesPendingChanges(false);
    rows.setPredicate(data::Predicate::format(field + " IN %@", { data::Value(std::move(repeated)) }));
    rows.setSortDescriptors({ { field, true } });
    auto found = context->executeFetchEx(rows, error);
    if (!error.isOk()) {
        base::log("Duplicate search in " + entity + " failed: " + error.message());
        return std::nullopt;
    }
    return found;
}

base::Status DuplicateCategoryRemover::removeFrequentCategoryDuplicates() const
{
    return rebuild({ store::detail::CategoryKind::Income, store::detail::CategoryKind::Expense });
}

base::Status DuplicateCategoryRemover::removeFreqIncomeCategoryDuplicates() const
{
    return rebuild({ store::detail::CategoryKind::Income });
}

base::Status DuplicateCategoryRemover::removeFreqExpenseCategoryDuplicates() const
{
    return rebuild({ store::detail::CategoryKind::Expense });
}
