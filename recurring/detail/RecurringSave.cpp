#include "recurring/detail/RecurringSave.h"

#include <chrono>
#include <string>
#include <thread>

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

void letOthersIn()
{
    // The context's lock is not fair: released and taken again at once, it would keep a waiting
    // thread out for the whole catch-up. A short pause lets the waiter win.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

base::Date startOfNextDay(base::Date date)
{
    VXDateTimeUtils utils;
    return utils.addDays(1, utils.stripTimeFromDate(date));
}

}  // namespace recurring::detail
