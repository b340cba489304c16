#include "recurring/detail/RecurringSave.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "recurring/RecurringPassGate.h"
#include "store/ReminderOffsets.h"
#include "store/RowStamps.h"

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

base::Status editUnderGate(const std::shared_ptr<data::Object>& row, const char* noun, const char* what,
    const std::function<bool(data::Object& row, base::Date now)>& change)
{
    return editUnderGate(row, noun, what, change, nullptr);
}

base::Status editUnderGate(const std::shared_ptr<data::Object>& row, const char* noun, const char* what,
    const std::function<bool(data::Object& row, base::Date now)>& change,
    const std::function<base::Status(data::Context& context)>& check)
{
    auto context = row ? row->context() : nullptr;
    if (!context)
        return base::Status::other(std::string("The ") + noun + " has no store");
    auto pass = RecurringPassGate::enter();
    base::Status status;
    const auto work = [&] {
        if (row->isDeleted()) {
            status = base::Status::notFound(std::string("The ") + noun + " was deleted");
            return;
        }
        if (check) {
            if (status = check(*context); !status.isOk())
                return;
        }
        if (!change(*row, base::Clock::now())) {
            context->rollback();
            status = base::Status::other(std::string("Could not book the rows of ") + what);
            return;
        }
        if (!row->isDeleted())
            row->setValue("modifiedTime", RowStamps::modifiedTimeNow());
        status = saveOrRollBack(context, what);
    };
    if (!check) {
        context->performAndWait(work);
        return status;
    }
    if (auto locked = context->performWriting(work); !locked.isOk())
        return locked.withPrefix(std::string("Could not write ") + what + ": ");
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
    row.setValue("notification", std::string(ReminderOffsets::kNoReminder));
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

} // namespace recurring::detail
