#include "recurring/detail/RecurringSave.h"

#include <string>

#include "platform/base/Log.h"
#include "store/VXDateTimeUtils.h"

namespace recurring::detail {

base::Status saveOrRollBack(const std::shared_ptr<data::Context>& context, const char* what)
{
    auto status = context->save();
    if (status.isOk())
        return status;
    base::log(std::string("Could not save ") + what + ": " + status.message() + "; the change was undone");
    context->rollback();
    return status;
}

base::Date startOfNextDay(base::Date date)
{
    VXDateTimeUtils utils;
    return utils.addDays(1, utils.stripTimeFromDate(date));
}

}  // namespace recurring::detail
