#include "recurring/RecurringTransferEdit.h"

#include "platform/base/Clock.h"

#include "recurring/AccountTransferControl.h"
#include "recurring/RecurringSeries.h"
#include "recurring/detail/CatchUp.h"
#include "recurring/detail/RecurringSave.h"
#include "store/ReminderOffsets.h"
#include "store/VlxEventKit.h"

namespace {

// The catch-up books the occurrences after lastRecurringDate: now, so nothing before now is
// booked and the first occurrence after now is.
void reanchorTransfer(RecurringAccountTransfer& transfer, base::Date anchor, base::Date now)
{
    transfer.setValue("startDate", anchor);
    transfer.setValue("lastRecurringDate", now);
}

} // namespace

base::Status RecurringTransferEdit::update(const std::shared_ptr<RecurringAccountTransfer>& transfer,
    const std::function<void(RecurringAccountTransfer&)>& change) const
{
    return recurring::detail::editUnderGate(
        transfer, "transfer", "the edit of a repeating transfer", [&](data::Object& row, base::Date) {
            change(row);
            return true;
        });
}

base::Status RecurringTransferEdit::changeStartDate(
    const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date startDate) const
{
    return update(
        transfer, [&](RecurringAccountTransfer& row) { reanchorTransfer(row, startDate, base::Clock::now()); });
}

base::Status RecurringTransferEdit::changeRepeatType(
    const std::shared_ptr<RecurringAccountTransfer>& transfer, RepeatType repeatType) const
{
    if (!transfer || transfer->text("recurringType") == repeatType.text())
        return base::Status::ok();
    return update(transfer, [&](RecurringAccountTransfer& row) {
        auto now = base::Clock::now();
        auto old = recurring::detail::seriesOf(row, "lastRecurringDate");
        base::Date anchor = old ? old->firstAfter(now).date : now;
        row.setValue("recurringType", std::string(repeatType.text()));
        if (repeatType.repeats() && row.integer("expired") == 0)
            reanchorTransfer(row, anchor, now);
    });
}

base::Status RecurringTransferEdit::changeEndDate(
    const std::shared_ptr<RecurringAccountTransfer>& transfer, std::optional<base::Date> endDate) const
{
    return update(transfer, [&](RecurringAccountTransfer& row) {
        row.setValue("endDate", endDate ? data::Value(*endDate) : data::Value());
        // The catch-up skips an expired transfer for good, so a new end clears the mark and the
        // catch-up sets it again by the new end: it books what is due after the last occurrence
        // dealt with, up to now and never past the end's day.
        row.setValue("expired", 0);
    });
}

base::Status RecurringTransferEdit::deleteTransfer(const std::shared_ptr<RecurringAccountTransfer>& transfer) const
{
    return update(transfer, [&](RecurringAccountTransfer& row) {
        // A reminder made by the transfer popup is a calendar event; a reminder text has none.
        auto notification = row.text("notification");
        if (ReminderOffsets::namesEvent(notification)) {
            if (auto eventKit = VlxEventKit::sharedManager();
                eventKit && eventKit->getEventWithIdentifier(notification))
                eventKit->deleteEventWithIdentifier(notification, services::EventSpan::ThisEvent);
        }
        AccountTransferControl().deleteRecurringAccountTransfer(transfer);
    });
}
