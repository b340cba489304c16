#include "store/detail/LocalCalendar.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace store::detail {

namespace {

double fractionOf(base::Date date)
{
    double seconds = date.timeIntervalSince1970();
    return seconds - std::floor(seconds);
}

}  // namespace

DateFields fieldsOf(base::Date date)
{
    auto seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
    std::tm local {};
    localtime_r(&seconds, &local);
    DateFields fields;
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = local.tm_sec;
    fields.weekday = local.tm_wday + 1;
    return fields;
}

base::Date dateOf(const DateFields& fields)
{
    std::tm local {};
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    return base::Date(static_cast<double>(seconds));
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Normalise the month first, so that month 13 is January of the next year.
    int monthIndex = ((month - 1) % 12 + 12) % 12;
    year += (month - 1 - monthIndex) / 12;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return monthIndex == 1 && leap ? 29 : kDays[monthIndex];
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
    auto fields = fieldsOf(date);
    fields.hour = fields.minute = fields.second = 0;
    return dateOf(fields);
}

}  // namespace store::detail
