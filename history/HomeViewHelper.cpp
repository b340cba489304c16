#include "history/HomeViewHelper.h"

#include "platform/base/Clock.h"
#include "store/VXDateTimeUtils.h"

namespace {

base::Date step(base::Date date, int filterType, int direction)
{
    VXDateTimeUtils utils;
    switch (filterType) {
    case 0:
        return utils.addDays(direction, date);
    case 1:
        return utils.addMonths(direction, date);
    case 2:
        return utils.addYears(direction, date);
    default:
        return date;
    }
}

} // namespace

base::Date HomeViewHelper::getNextDate(base::Date date, int filterType) const
{
    return step(date, filterType, 1);
}

base::Date HomeViewHelper::getPrevDate(base::Date date, int filterType) const
{
    return step(date, filterType, -1);
}

bool HomeViewHelper::enableButton(base::Date date, int filterType) const
{
    VXDateTimeUtils utils;
    auto now = base::Clock::now();
    switch (filterType) {
    case 0:
        return utils.stripTimeFromDate(date) != utils.stripTimeFromDate(now);
    case 1:
        return utils.getMonthFromDate(date) != utils.getMonthFromDate(now)
            || utils.getYearFromDate(date) != utils.getYearFromDate(now);
    case 2:
        return utils.getYearFromDate(date) != utils.getYearFromDate(now);
    default:
        return true;
    }
}

std::optional<std::string> HomeViewHelper::getDateString(base::Date date, int filterType) const
{
    VXDateTimeUtils utils;
    switch (filterType) {
    case 0:
        return utils.stringFromDate(date);
    case 1:
        return utils.monthStringFromDate(date);
    case 2:
        return utils.yearStringFromDate(date);
    default:
        return std::nullopt;
    }
}
