#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"
#include "store/RepeatType.h"

// The edits of a repeating transfer template ("RecurringAccountTransfer"), each saved at once.
// Transfers are booked only when due, so an edit never touches booked rows: a change of what the
// occurrences carry (accounts, amount, end date, reminder text, comments) shows in the
// occurrences booked after it. A change of start or of repetition re-anchors the series: it runs
// from the new start (or, for a new repetition, from the old series' next occurrence after now)
// and books nothing before now. Deleting removes the template and its calendar event. Each edit
// waits for a running recurring pass; a failed save rolls the change back and says why. Made per
// use; holds nothing. Any thread.
class RecurringTransferEdit {
public:
    // Runs `change` on the transfer under its context's lock and saves.
    [[nodiscard]] base::Status update(const std::shared_ptr<RecurringAccountTransfer>& transfer,
        const std::function<void(RecurringAccountTransfer&)>& change) const;

    // A new start date: the series runs from it; occurrences before now are not booked.
    [[nodiscard]] base::Status changeStartDate(
        const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date startDate) const;

    // A new repeat type (the stored one changes nothing): the series runs from the old series'
    // next occurrence after now (now, when there is none).
    [[nodiscard]] base::Status changeRepeatType(
        const std::shared_ptr<RecurringAccountTransfer>& transfer, RepeatType repeatType) const;

    // A new end date (nothing: Forever). The transfer's expired mark goes, and the next catch-up
    // sets it again when the new end has passed: Forever or a later end makes an expired transfer
    // active again from its next occurrence after the last one it dealt with.
    [[nodiscard]] base::Status changeEndDate(
        const std::shared_ptr<RecurringAccountTransfer>& transfer, std::optional<base::Date> endDate) const;

    // Deletes the transfer with its calendar event (when its reminder is one); its booked rows stay.
    [[nodiscard]] base::Status deleteTransfer(const std::shared_ptr<RecurringAccountTransfer>& transfer) const;
};
