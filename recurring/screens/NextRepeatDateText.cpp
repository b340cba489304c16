#include "recurring/screens/NextRepeatDateText.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"

#include "recurring/RepeatTypeCalculator.h"

std::string nextRepeatDateText(base::Date startDate, std::string_view repeatType)
{
    if (!RepeatTypeCalculator::getLastRecurringDate(startDate, repeatType))
        return {};
    auto next = RepeatTypeCalculator::getNextPossibleRecurringDateFor(startDate, repeatType);
    std::string date = base::DateFormatter("d-MMM-yyyy, EEEE").stringFromDate(next);
    return base::L("Next repeat date\n %@", { date });
}
