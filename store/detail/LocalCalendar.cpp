#include "store/detail/LocalCalendar.h"

#include <algorithm>
#include <cmath>

namespace store::detail {

namespace {

    double fractionOf(base::Date date)
    {
        double seconds = date.timeIntervalSince1970();
        return seconds - std::floor(seconds);
    }

} // namespace

base::DateComponents fieldsOf(base::Date date)
{
    return base::Calendar::current().components(date);
}

base::Date dateOf(const base::DateComponents& fields)
{
    return base::Calendar::current().date(fields);
}

int daysInMonth(int year, int month)
{
    return base::Calendar::current().daysInMonth(dateOf({ year, month, 1, 12, 0, 0 }));
}

base::Date addingDays(base::Date date, int days)
{
    auto fields = fieldsOf(date);
    fields.day += days;
    return dateOf(fields).dateByAddingTimeInterval(fractionOf(date));
}

base::Date addingMonths(base::Date date, int months)
{
    auto fields = fieldsOf(date);
    fields.month += months;
    fields.day = std::min(fields.day, daysInMonth(fields.year, fields.month));
    return dateOf(fields).dateByAddingTimeInterval(fractionOf(date));
}

} // namespace store::detail
