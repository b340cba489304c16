#include "reports/ReportPeriod.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"

#include "store/VXDateTimeUtils.h"

base::Date ReportPeriod::step(ReportPeriodKind kind, base::Date date, int units)
{
    VXDateTimeUtils utils;
    switch (kind) {
    case ReportPeriodKind::Day:
        return utils.addDays(units, date);
    case ReportPeriodKind::Week:
        return utils.addDays(7 * units, date);
    case ReportPeriodKind::Month:
        return utils.addMonths(units, date);
    case ReportPeriodKind::Year:
    case ReportPeriodKind::FinancialYear:
        return utils.addYears(units, date);
    }
    return date;
}

base::Date ReportPeriod::nextPeriodStart(ReportPeriodKind kind, base::Date date)
{
    VXDateTimeUtils utils;
    const auto open = ValidateWithCurrentDate::No;
    switch (kind) {
    case ReportPeriodKind::Day:
        return base::Calendar::current().startOfNextDay(date);
    case ReportPeriodKind::Week:
        return base::Calendar::current().startOfDay(
            utils.addDays(7, utils.getWeekStartDateAndEndDateForDate(date, open).startDate));
    case ReportPeriodKind::Month:
        return utils.getMonthStartEndForDate(date, open).endDate;
    case ReportPeriodKind::Year:
        return utils.getYearStartEndForDate(date, open).endDate;
    case ReportPeriodKind::FinancialYear:
        return utils.getFinancialYearStartEndForDate(date, open).endDate;
    }
    return date;
}

bool ReportPeriod::canStepForward(ReportPeriodKind kind, base::Date date)
{
    auto calendar = base::Calendar::current();
    return calendar.startOfDay(nextPeriodStart(kind, date)) <= calendar.startOfDay(base::Clock::now());
}

base::Date ReportPeriod::capAtToday(base::Date date)
{
    auto calendar = base::Calendar::current();
    const auto today = calendar.startOfDay(base::Clock::now());
    return calendar.startOfDay(date) > today ? today : date;
}

bool ReportPeriod::isToday(base::Date date)
{
    auto calendar = base::Calendar::current();
    return calendar.startOfDay(date) == calendar.startOfDay(base::Clock::now());
}
