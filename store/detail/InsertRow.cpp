#include "store/detail/InsertRow.h"

#include <string>

#include "platform/base/Log.h"

namespace store::detail {

std::shared_ptr<data::Object> insertRow(data::Context& context, std::string_view entity, const data::Dictionary& values)
{
    base::Status error;
    auto row = context.insertNewObject(entity, values, error);
    if (!row)
        base::log("Could not add a " + std::string(entity) + " to the store: " + error.message());
    return row;
}

} // namespace store::detail
