#include "store/detail/Fetch.h"

#include "platform/base/Log.h"

namespace store::detail {

std::vector<std::shared_ptr<data::Object>> fetchObjects(const std::shared_ptr<data::Context>& context,
    std::string_view entity, const std::optional<data::Predicate>& predicate,
    const std::vector<data::SortDescriptor>& sort, std::size_t limit)
{
    if (!context)
        return {};
    data::FetchRequest request { std::string(entity) };
    if (predicate)
        request.setPredicate(*predicate);
    request.setSortDescriptors(sort);
    request.setFetchLimit(limit);
    base::Status error;
    auto rows = context->executeFetchEx(request, error);
    if (!error.isOk())
        base::log("Fetch of " + std::string(entity) + " failed: " + error.message());
    return rows;
}

std::shared_ptr<data::Object> fetchFirst(const std::shared_ptr<data::Context>& context, std::string_view entity,
    const std::optional<data::Predicate>& predicate, const std::vector<data::SortDescriptor>& sort)
{
    auto rows = fetchObjects(context, entity, predicate, sort, 1);
    return rows.empty() ? nullptr : rows.front();
}

} // namespace store::detail
