#pragma once

#include "platform/base/Date.h"

// Gregorian calendar arithmetic in the device time zone (base::Calendar), for the store's date
// helpers. Any thread. Fields outside their range are carried over as the calendar does (month 13
// is January of the next year, day 0 the last day of the previous month).
namespace store::detail {

struct DateFields {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1; // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 5; // 1 = Sunday ... 7 = Saturday; read only
};

DateFields fieldsOf(base::Date date);
// The local date of these fields (weekday ignored). A time that the clock skips (a spring-forward
// gap) moves forward by the gap; a time that occurs twice takes its first occurrence.
base::Date dateOf(const DateFields& fields);

int daysInMonth(int year, int month);

// Date arithmetic that keeps the time of day, and the fraction of a second.
base::Date addingDays(base::Date date, int days);
// Keeps the day of month when the target month has it, else takes the month's last day.
base::Date addingMonths(base::Date date, int months);

base::Date startOfDay(base::Date date);

} // namespace store::detail
