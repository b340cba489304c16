#include "store/detail/LocalCalendar.h"

namespace store::detail {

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

} // namespace store::detail
