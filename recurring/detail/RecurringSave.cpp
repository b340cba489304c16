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

std::optional<base::Date> endDateOf(const data::Object& row)
{
    if (row.valueForKey("endDate").isNull())
        return std::nullopt;
    return row.date("endDate");
}

bool fillMissingNotification(data::Object& row)
{
    if (!row.valueForKey("notification").isNull())
        return false;
    row.setValue("notification", "None");
    return true;
}

bool bookInSlices(const std::shared_ptr<data::Context>& context, const std::function<SliceOutcome()>& slice)
{
    for (;;) {
        SliceOutcome outcome;
        context->performAndWait([&] { outcome = slice(); });
        if (!outcome.saved)
            return false;
        if (!outcome.more)
            return true;
        letOthersIn();
    }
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

} // namespace recurring::detail
