#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Model.h"

namespace data::detail {

// SQL text and its parameters. The text holds only names from the model, operators and `?`;
// every value is in `parameters`.
struct Query {
    std::string sql;
    std::vector<Value> parameters;
    // Of an object fetch whose last sort key is descending: the result columns of its sort keys
    // (each an attribute), and their types. The rows then come with ties (rows equal on every
    // key) newest first, the order an index on the keys serves without sorting again; the reader
    // reverses each run of ties to put them in insertion order.
    std::vector<int> tieKeyColumns;
    std::vector<AttributeType> tieKeyTypes;
};

// How to read one column of a dictionary fetch.
struct ResultColumn {
    std::string name;
    AttributeType type = AttributeType::Text;
};

// The column list of an object fetch: t0."_id", then every attribute, then every to-one key, in
// the entity's order. Object materialisation reads the columns in this order.
std::string objectColumns(const Entity& entity);

// Compiles a fetch request. Unknown entities or keys, invalid predicates and constants that can
// never match a key's type are errors with a message naming them.
[[nodiscard]] base::Status buildObjectQuery(const Model& model, const FetchRequest& request, Query& query);
[[nodiscard]] base::Status buildCountQuery(const Model& model, const FetchRequest& request, Query& query);
[[nodiscard]] base::Status buildDictionaryQuery(
    const Model& model, const FetchRequest& request, Query& query, std::vector<ResultColumn>& columns);

} // namespace data::detail
