#include "history/HomeViewHelper.h"

#include "reports/ReportPeriod.h"
#include "store/VXDateTimeUtils.h"

namespace {

// The report period of a dashboard kind; nothing for other kinds.
std::optional<ReportPeriodKind> dashboardPeriod(int filterType)
{
    switch (filterType) {
    case 0:
        return ReportPeriodKind::Day;
    case 1:
        return ReportPeriodKind::Month;
    case 2:
        return ReportPeriodKind::FinancialYear;
    default:
        return std::nullopt;
    }
}

base::Date stepByFilter(base::Date date, int filterType, int direction)
{
    auto period = dashboardPeriod(filterType);
    return period ? ReportPeriod::step(*period, date, direction) : date;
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
    auto period = dashboardPeriod(filterType);
    return !period || ReportPeriod::canStepForward(*period, date);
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
