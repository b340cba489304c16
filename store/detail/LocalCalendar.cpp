#include "store/detail/LocalCalendar.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Calendar.h"

namespace store::detail {

namespace {

    double fractionOf(base::Date date)
    {
        double seconds = date.timeIntervalSince1970();
        return seconds - std::floor(seconds);
    }

} // namespace

DateFields fieldsOf(base::Date date)
{
    auto components = base::Calendar::current().components(date);
    DateFields fields;
    fields.year = components.year;
    fields.month = components.month;
    fields.day = components.day;
    fields.hour = components.hour;
    fields.minute = components.minute;
    fields.second = components.second;
    fields.weekday = components.weekday;
    return fields;
}

base::Date dateOf(const DateFields& fields)
{
    return base::Calendar::current().date(
        fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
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

base::Date startOfDay(base::Date date)
{
    return base::Calendar::current().startOfDay(date);
}

} // namespace store::detail
