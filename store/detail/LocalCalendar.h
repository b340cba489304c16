#pragma once

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"

// Gregorian calendar fields in the device time zone (base::Calendar), for the store's date
// helpers; steps of days and months are base::Calendar's. Any thread. Fields outside their range are carried over as
// the calendar does (month 13 is January of the next year, day 0 the last day of the previous month); the weekday is
// only read.
namespace store::detail {

base::DateComponents fieldsOf(base::Date date);
// The local date of these fields (weekday ignored). A time that the clock skips (a spring-forward
// gap) moves forward by the gap; a time that occurs twice takes its first occurrence.
base::Date dateOf(const base::DateComponents& fields);

int daysInMonth(int year, int month);

} // namespace store::detail
