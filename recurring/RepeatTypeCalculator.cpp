#include "recurring/RepeatTypeCalculator.h"

#include "recurring/RecurringSeries.h"

base::Date RepeatTypeCalculator::getNextPossibleRecurringDateFor(base::Date date, std::string_view recurringType)
{
    return getLastRecurringDate(date, recurringType).value_or(date);
}

std::optional<base::Date> RepeatTypeCalculator::getLastRecurringDate(base::Date date, std::string_view recurringType)
{
    auto series = RecurringSeries::make(date, recurringType);
    if (!series)
        return std::nullopt;
    return series->occurrence(1);
}
