#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Predicate.h"

namespace data {

struct SortDescriptor {
    std::string key; // an attribute, or a key path through to-one relationships
    bool ascending = true;
};

// An aggregate over the matching rows, for dictionary fetches.
struct Expression {
    enum class Function { Sum, Count, Digest };

    Function function = Function::Sum;
    std::string keyPath; // none for a digest
    std::vector<std::string> keyPaths; // a digest's

    static Expression sum(std::string keyPath) { return { Function::Sum, std::move(keyPath), {} }; }
    static Expression count(std::string keyPath) { return { Function::Count, std::move(keyPath), {} }; }
    // An integer that stands for the matching rows as they are: the key of each and its values of
    // `keyPaths` (attributes and to-one relationships), in whatever order the rows come. Two digests
    // of the same rows holding the same values are equal; a row added or removed, or a change of
    // one of those values, changes the digest (but for a chance of one in 2^64). 0 over no rows.
    // Digests of rows apart add up (wrapping around) to the digest of them together. For a reader
    // that keeps figures derived from rows and looks for rows changed since, without reading them
    // into memory.
    static Expression digest(std::vector<std::string> keyPaths)
    {
        return { Function::Digest, {}, std::move(keyPaths) };
    }
    // Reads "sum:(amount)" or "count:(name)"; std::nullopt for anything else.
    static std::optional<Expression> format(std::string_view text);
};

// One column of a dictionary fetch: an attribute under its own name, a named expression, or the
// row's key (an integer, as Object::id() gives it; Context::existingObject() finds the object).
// The sum of a decimal attribute is an exact base::Decimal (0 over no rows); of an integer
// attribute an integer, of a double attribute a double; a count is an integer.
struct FetchProperty {
    std::string name; // the key in each result Dictionary
    std::optional<Expression> expression; // none: `name` is an attribute
    bool isRowKey = false; // the row's key under `name`; not with a group-by

    static FetchProperty rowKey(std::string resultName)
    {
        FetchProperty property(std::move(resultName));
        property.isRowKey = true;
        return property;
    }

    FetchProperty(std::string attribute) // NOLINT: implicit, so {"name", "count"} reads naturally
        : name(std::move(attribute))
    {
    }
    FetchProperty(const char* attribute) // NOLINT
        : name(attribute)
    {
    }
    FetchProperty(std::string resultName, Expression expression)
        : name(std::move(resultName))
        , expression(std::move(expression))
    {
    }
};

// What to fetch from one entity. A plain settings object; build it on one thread, then hand it to
// Context::executeFetchEx (objects) or Context::executeDictionaryFetchEx (dictionaries).
//
//     auto request = data::FetchRequest::make("Expense");
//     request->setPredicate(data::Predicate::format("account = %@", {account}));
//     request->setSortDescriptors({{"date", false}});   // newest first
//     request->setFetchLimit(10);
//
//     auto sum = data::FetchRequest::make("Expense");    // one dictionary {"sumExpense": Decimal}
//     sum->setPropertiesToFetch({{"sumExpense", data::Expression::sum("amount")}});
class FetchRequest {
public:
    explicit FetchRequest(std::string entityName);
    static std::shared_ptr<FetchRequest> make(std::string entityName);

    const std::string& entityName() const { return entityName_; }

    void setPredicate(Predicate predicate) { predicate_ = std::move(predicate); }
    void clearPredicate() { predicate_.reset(); }
    const std::optional<Predicate>& predicate() const { return predicate_; }

    // Applied in order: the first key decides, later keys break ties. Rows equal on every key
    // come in insertion order.
    void setSortDescriptors(std::vector<SortDescriptor> sortDescriptors)
    {
        sortDescriptors_ = std::move(sortDescriptors);
    }
    const std::vector<SortDescriptor>& sortDescriptors() const { return sortDescriptors_; }

    void setFetchLimit(std::size_t limit) { fetchLimit_ = limit; } // 0: no limit
    std::size_t fetchLimit() const { return fetchLimit_; }

    // Dictionary fetches: the columns of each result: attributes, expressions, and to-one
    // relationships as the row key they hold (an integer, null when they point nowhere). Empty
    // means every attribute. Object fetches always return whole objects and ignore this.
    void setPropertiesToFetch(std::vector<FetchProperty> properties) { propertiesToFetch_ = std::move(properties); }
    const std::vector<FetchProperty>& propertiesToFetch() const { return propertiesToFetch_; }

    // Dictionary fetches: one result per distinct combination of these attributes.
    void setPropertiesToGroupBy(std::vector<std::string> keys) { propertiesToGroupBy_ = std::move(keys); }
    const std::vector<std::string>& propertiesToGroupBy() const { return propertiesToGroupBy_; }

    // Dictionary fetches: drop results equal to an earlier one.
    void setReturnsDistinctResults(bool distinct) { returnsDistinctResults_ = distinct; }
    bool returnsDistinctResults() const { return returnsDistinctResults_; }

    // Only rows whose key (Object::id()) is above this one: for a reader that follows the rows
    // appended since it last looked (row keys grow as rows are inserted). Nothing: every row.
    void setRowKeysAbove(std::optional<std::int64_t> key) { rowKeysAbove_ = key; }
    const std::optional<std::int64_t>& rowKeysAbove() const { return rowKeysAbove_; }

    // false: see only what was last saved, ignoring the context's unsaved inserts, changes and
    // deletions. true (the default): see the context as it is now.
    void setIncludesPendingChanges(bool include) { includesPendingChanges_ = include; }
    bool includesPendingChanges() const { return includesPendingChanges_; }

private:
    const std::string entityName_;
    std::optional<Predicate> predicate_;
    std::vector<SortDescriptor> sortDescriptors_;
    std::size_t fetchLimit_ = 0;
    std::vector<FetchProperty> propertiesToFetch_;
    std::vector<std::string> propertiesToGroupBy_;
    bool returnsDistinctResults_ = false;
    std::optional<std::int64_t> rowKeysAbove_;
    bool includesPendingChanges_ = true;
};

} // namespace data
