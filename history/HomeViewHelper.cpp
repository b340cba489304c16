#include "history/HomeViewHelper.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"

#include "store/VXDateTimeUtils.h"

namespace {

base::Date stepByFilter(base::Date date, int filterType, int direction)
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
    return stepByFilter(date, filterType, 1);
}

base::Date HomeViewHelper::getPrevDate(base::Date date, int filterType) const
{
    return stepByFilter(date, filterType, -1);
}

bool HomeViewHelper::enableButton(base::Date date, int filterType) const
{
    // Only a next period that has begun by today may be shown.
    VXDateTimeUtils utils;
    auto calendar = base::Calendar::current();
    const auto today = calendar.startOfDay(base::Clock::now());
    switch (filterType) {
    case 0:
        return calendar.startOfNextDay(date) <= today;
    case 1:
        return utils.getMonthStartEndForDate(date, ValidateWithCurrentDate::No).endDate <= today;
    case 2:
        return utils.getFinancialYearStartEndForDate(date, ValidateWithCurrentDate::No).endDate <= today;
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
        // The year shown is the financial year around the date (April to March when that is on).
        return utils.getFinancialYearStartEndForDate(date, ValidateWithCurrentDate::No).datestring;
    default:
        return std::nullopt;
    }
}
