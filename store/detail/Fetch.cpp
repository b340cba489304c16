#include "store/detail/Fetch.h"

#include "platform/base/Log.h"

namespace store::detail {

namespace {

    std::vector<std::shared_ptr<data::Object>> fetchLimited(const std::shared_ptr<data::Context>& context,
        std::string_view entity, const std::optional<data::Predicate>& predicate,
        const std::vector<data::SortDescriptor>& sort, std::size_t limit, base::Status& error)
    {
        if (!context) {
            error = base::Status::other("No store to read " + std::string(entity) + " from");
            return {};
        }
        data::FetchRequest request { std::string(entity) };
        if (predicate)
            request.setPredicate(*predicate);
        request.setSortDescriptors(sort);
        request.setFetchLimit(limit);
        auto rows = context->executeFetchEx(request, error);
        if (!error.isOk())
            base::log("Fetch of " + std::string(entity) + " failed: " + error.message());
        return rows;
    }

} // namespace

std::vector<std::shared_ptr<data::Object>> fetchObjects(const std::shared_ptr<data::Context>& context,
    std::string_view entity, const std::optional<data::Predicate>& predicate,
    const std::vector<data::SortDescriptor>& sort, std::size_t limit)
{
    if (!context)
        return {};
    base::Status error;
    return fetchLimited(context, entity, predicate, sort, limit, error);
}

std::vector<std::shared_ptr<data::Object>> fetchObjects(const std::shared_ptr<data::Context>& context,
    std::string_view entity, const std::optional<data::Predicate>& predicate,
    const std::vector<data::SortDescriptor>& sort, base::Status& error)
{
    return fetchLimited(context, entity, predicate, sort, 0, error);
}

std::shared_ptr<data::Object> fetchFirst(const std::shared_ptr<data::Context>& context, std::string_view entity,
    const std::optional<data::Predicate>& predicate, base::Status& error)
{
    auto rows = fetchLimited(context, entity, predicate, {}, 1, error);
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<data::Object> fetchFirst(const std::shared_ptr<data::Context>& context, std::string_view entity,
    const std::optional<data::Predicate>& predicate, const std::vector<data::SortDescriptor>& sort)
{
    auto rows = fetchObjects(context, entity, predicate, sort, 1);
    return rows.empty() ? nullptr : rows.front();
}

} // namespace store::detail
