#include "recurring/RepeatTypeCalculator.h"

#include "store/RepeatType.h"

base::Date RepeatTypeCalculator::getNextPossibleRecurringDateFor(base::Date date, std::string_view recurringType)
{
    return getLastRecurringDate(date, recurringType).value_or(date);
}

std::optional<base::Date> RepeatTypeCalculator::getLastRecurringDate(base::Date date, std::string_view recurringType)
{
    return RepeatType::fromText(recurringType).value_or(RepeatType::None).next(date);
}
