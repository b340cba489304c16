#include "store/VXDateTimeUtils.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"

#include "store/StorePreferences.h"
#include "store/detail/DateText.h"
#include "store/detail/LocalCalendar.h"
#include "store/detail/NewUUID.h"

using store::detail::dateOf;
using store::detail::fieldsOf;
using store::detail::formatDate;

namespace {

// Ends a running period at the current instant when asked to.
base::Date capped(base::Date end, ValidateWithCurrentDate validate)
{
    auto now = base::Clock::now();
    if (validate == ValidateWithCurrentDate::Yes && end > now)
        return now;
    return end;
}

base::DateComponents firstOfMonth(int year, int month)
{
    base::DateComponents fields;
    fields.year = year;
    fields.month = month;
    fields.day = 1;
    return fields;
}

// The leading integer of a text, as a plain "intValue" reads it: blanks, a sign, digits.
int leadingInteger(std::string_view text)
{
    std::string copy(text);
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
}

} // namespace

PeriodBounds VXDateTimeUtils::getWeekStartDateAndEndDateForDate(base::Date date, ValidateWithCurrentDate validate) const
{
    auto day = base::Calendar::current().startOfDay(date);
    int weekday = fieldsOf(day).weekday;
    auto start = addDays(1 - weekday, day);
    auto saturday = addDays(7 - weekday, day);
    auto end = capped(addDays(8 - weekday, day), validate);
    // The caption's year is the calendar year of the week's last day, so a week that runs into
    // January reads as the new year and one that ends in December as the old one.
    return { start, end,
        formatDate(start, "dd-MMM") + " to " + formatDate(saturday, "dd-MMM") + ", " + formatDate(saturday, "yyyy") };
}

PeriodBounds VXDateTimeUtils::getShortWeekStartDateEndDateForDate(
    base::Date date, ValidateWithCurrentDate validate) const
{
    auto bounds = getWeekStartDateAndEndDateForDate(date, validate);
    auto saturday = addDays(6, bounds.startDate);
    bounds.datestring = formatDate(bounds.startDate, "dd") + " to " + formatDate(saturday, "dd-MMM") + ", "
        + formatDate(saturday, "yyyy");
    return bounds;
}

PeriodBounds VXDateTimeUtils::getMonthStartEndForDate(base::Date date, ValidateWithCurrentDate validate) const
{
    auto fields = fieldsOf(date);
    auto start = dateOf(firstOfMonth(fields.year, fields.month));
    auto end = capped(dateOf(firstOfMonth(fields.year, fields.month + 1)), validate);
    return { start, end, formatDate(date, "MMMM - yyyy") };
}

PeriodBounds VXDateTimeUtils::getYearStartEndForDate(base::Date date, ValidateWithCurrentDate validate) const
{
    int year = getYearFromDate(date);
    auto start = dateOf(firstOfMonth(year, 1));
    auto end = capped(dateOf(firstOfMonth(year + 1, 1)), validate);
    return { start, end, std::to_string(year) };
}

PeriodBounds VXDateTimeUtils::getFinancialYearStartEndForDate(base::Date date, ValidateWithCurrentDate validate) const
{
    if (!StorePreferences::isFinacialYearAprilToMarch())
        return getYearStartEndForDate(date, validate);
    auto fields = fieldsOf(date);
    int year = fields.month <= 3 ? fields.year - 1 : fields.year;
    auto start = dateOf(firstOfMonth(year, 4));
    auto end = capped(dateOf(firstOfMonth(year + 1, 4)), validate);
    return { start, end, "April, " + std::to_string(year) + " to March, " + std::to_string(year + 1) };
}

base::Date VXDateTimeUtils::addDays(int days, base::Date date) const
{
    return base::Calendar::current().addingDays(days, date);
}

base::Date VXDateTimeUtils::addMonths(int months, base::Date date) const
{
    return base::Calendar::current().addingMonths(months, date);
}

base::Date VXDateTimeUtils::addYears(int years, base::Date date) const
{
    return base::Calendar::current().addingYears(years, date);
}

base::Date VXDateTimeUtils::resetDayForDate(base::Date date) const
{
    auto fields = fieldsOf(date);
    return dateOf(firstOfMonth(fields.year, fields.month));
}

base::Date VXDateTimeUtils::resetMonthDayForDate(base::Date date) const
{
    return dateOf(firstOfMonth(fieldsOf(date).year, 1));
}

int VXDateTimeUtils::getDayFromDate(base::Date date) const
{
    return fieldsOf(date).day;
}

int VXDateTimeUtils::getMonthFromDate(base::Date date) const
{
    return fieldsOf(date).month;
}

int VXDateTimeUtils::getYearFromDate(base::Date date) const
{
    return fieldsOf(date).year;
}

int VXDateTimeUtils::getMaximumDaysInMonth(base::Date date) const
{
    auto fields = fieldsOf(date);
    return store::detail::daysInMonth(fields.year, fields.month);
}

bool VXDateTimeUtils::isSameDay(base::Date date, base::Date otherDay) const
{
    auto a = fieldsOf(date);
    auto b = fieldsOf(otherDay);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::array<base::Date, 2> VXDateTimeUtils::startAndEndOfDay(base::Date date) const
{
    auto start = base::Calendar::current().startOfDay(date);
    auto fields = fieldsOf(date);
    fields.hour = 23;
    fields.minute = fields.second = 59;
    return { start, dateOf(fields) };
}

base::Date VXDateTimeUtils::getBiMonthlyDateForDate(base::Date date) const
{
    return base::Calendar::current().startOfHalfMonth(1, date);
}

base::Date VXDateTimeUtils::addTime(std::string_view time, base::Date date) const
{
    auto fields = fieldsOf(date);
    fields.hour = fields.minute = fields.second = 0;
    auto colon = time.find(':');
    if (colon != std::string_view::npos && time.find(':', colon + 1) == std::string_view::npos) {
        fields.hour = leadingInteger(time.substr(0, colon));
        fields.minute = leadingInteger(time.substr(colon + 1));
    }
    return dateOf(fields);
}

base::Date VXDateTimeUtils::dateWithYear(int year, int month, int day, int hour, int minute, int second) const
{
    base::DateComponents fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    return dateOf(fields);
}

std::optional<std::string> VXDateTimeUtils::timeIntervalFromDate(std::optional<base::Date> date) const
{
    if (!date)
        return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", date->timeIntervalSince1970());
    return std::string(text);
}

base::Date VXDateTimeUtils::dateFromTimeInterval(double seconds) const
{
    return base::Date(seconds);
}

base::Date VXDateTimeUtils::dateFromTimeInterval(std::string_view seconds) const
{
    std::string copy(seconds);
    return base::Date(std::strtod(copy.c_str(), nullptr));
}

std::string VXDateTimeUtils::stringFromDate(base::Date date) const
{
    return formatDate(date, "dd-MMM-yyyy");
}

std::string VXDateTimeUtils::stringFromDateWithTime(base::Date date) const
{
    return formatDate(date, "dd-MMM-yyyy HH:mm");
}

std::string VXDateTimeUtils::timeStringFromDate(base::Date date) const
{
    return formatDate(date, "h:mm a");
}

std::string VXDateTimeUtils::monthStringFromDate(base::Date date) const
{
    return formatDate(date, "MMM yyyy");
}

std::string VXDateTimeUtils::weekStringFromDate(base::Date date) const
{
    return formatDate(date, "MMM yyyy");
}

std::string VXDateTimeUtils::yearStringFromDate(base::Date date) const
{
    return formatDate(date, "yyyy");
}

std::string VXDateTimeUtils::logStringFromDate(base::Date date) const
{
    return formatDate(date, "yyyy-MM-dd HH:mm:ss.SSS");
}

std::optional<base::Date> VXDateTimeUtils::getDateFromString(std::string_view text) const
{
    return store::detail::parseMediumDate(text);
}

std::string VXDateTimeUtils::getGUID() const
{
    if (auto guid = StorePreferences::guid(); guid && !guid->empty())
        return *guid;
    StorePreferences::setGUID(store::detail::newUUIDText());
    return StorePreferences::guid().value_or("");
}

std::string VXDateTimeUtils::mediumStringFromDate(base::Date date) const
{
    return store::detail::mediumDate(date);
}
