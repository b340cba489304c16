#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

// Small fetch helpers for the store's data-access classes.
namespace store::detail {

// The objects of `entity` matching `predicate` (none: every row), sorted as given. A failed
// fetch is logged and gives no rows; no context gives no rows.
std::vector<std::shared_ptr<data::Object>> fetchObjects(const std::shared_ptr<data::Context>& context,
    std::string_view entity, const std::optional<data::Predicate>& predicate,
    const std::vector<data::SortDescriptor>& sort = {}, std::size_t limit = 0);

// The first match, or nothing.
std::shared_ptr<data::Object> fetchFirst(const std::shared_ptr<data::Context>& context, std::string_view entity,
    const std::optional<data::Predicate>& predicate, const std::vector<data::SortDescriptor>& sort = {});

// The same two for a path that deletes or saves by what it reads: the reason a fetch failed is in
// `error` (ok on success; no context is a failure too), so that the path stops there rather than
// take the failure for "no rows". Still logged.
std::vector<std::shared_ptr<data::Object>> fetchObjects(const std::shared_ptr<data::Context>& context,
    std::string_view entity, const std::optional<data::Predicate>& predicate,
    const std::vector<data::SortDescriptor>& sort, base::Status& error);
std::shared_ptr<data::Object> fetchFirst(const std::shared_ptr<data::Context>& context, std::string_view entity,
    const std::optional<data::Predicate>& predicate, base::Status& error);

} // namespace store::detail
