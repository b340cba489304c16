#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Date.h"

// One step of a repeat type given by its text (RepeatType::fromText reads it, in English or in the
// user's language): the series' next occurrence when `date` is its start (see RecurringSeries,
// which the generators use to walk a whole series from its start). Days, months and years are
// added in the local calendar, so the step keeps the wall-clock time across daylight-saving
// changes, and a day the target month lacks becomes that month's last day. "Bi-Monthly" goes to
// the next 15th or 1st at 00:00. Stateless; any thread.
class RepeatTypeCalculator {
public:
    // The date one step after `date`; `date` itself for no repetition and texts that are no repeat type.
    // For the pickers' preview of the next repeat date.
    static base::Date getNextPossibleRecurringDateFor(base::Date date, std::string_view recurringType);

    // The same step for the generators: nothing for no repetition and unknown texts, which ends a series.
    static std::optional<base::Date> getLastRecurringDate(base::Date date, std::string_view recurringType);
};
