#include "platform/base/Calendar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace base {

namespace {

    constexpr double kMillisecondsPerSecond = 1000.0;

    UDate toUDate(Date date)
    {
        return date.timeIntervalSince1970() * kMillisecondsPerSecond;
    }
    Date fromUDate(UDate date)
    {
        return Date(date / kMillisecondsPerSecond);
    }

    std::unique_ptr<icu::Calendar> makeGregorian(const TimeZone& zone)
    {
        const auto& id = zone.identifier();
        auto* icuZone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id));
        UErrorCode status = U_ZERO_ERROR;
        auto calendar = std::make_unique<icu::GregorianCalendar>(icuZone, icu::Locale::getRoot(), status);
        calendar->setFirstDayOfWeek(UCAL_SUNDAY);
        calendar->setMinimalDaysInFirstWeek(1);
        // A wall time that occurs twice means its first occurrence, so a day starts at its first
        // midnight; a skipped one moves forward by the gap.
        calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
        return calendar;
    }

    void resetTimeOfDay(icu::Calendar& calendar)
    {
        calendar.set(UCAL_HOUR_OF_DAY, 0);
        calendar.set(UCAL_MINUTE, 0);
        calendar.set(UCAL_SECOND, 0);
        calendar.set(UCAL_MILLISECOND, 0);
    }

    double fractionOfSecond(Date date)
    {
        double seconds = date.timeIntervalSince1970();
        return seconds - std::floor(seconds);
    }

    // The quotient rounded towards minus infinity, so that month -1 is December of the year before.
    long long floorDivide(long long dividend, long long divisor)
    {
        long long quotient = dividend / divisor;
        return dividend % divisor != 0 && (dividend < 0) != (divisor < 0) ? quotient - 1 : quotient;
    }

    // Steps that reach further than this many years either way answer the date given: ICU's
    // calendar ends a little beyond 5.8 million years.
    constexpr long long kYearLimit = 5'000'000;

    // The local day and the wall-clock time within it: seconds since the day's midnight by the
    // clock, fraction of a second included.
    struct DayAndClock {
        int julianDay = 0;
        double clockSeconds = 0;
    };

    UCalendarDateFields fieldOf(CalendarUnit unit)
    {
        switch (unit) {
        case CalendarUnit::Second:
            return UCAL_SECOND;
        case CalendarUnit::Minute:
            return UCAL_MINUTE;
        case CalendarUnit::Hour:
            return UCAL_HOUR_OF_DAY;
        case CalendarUnit::Day:
            return UCAL_DATE;
        case CalendarUnit::Week:
            return UCAL_WEEK_OF_YEAR;
        case CalendarUnit::Month:
            return UCAL_MONTH;
        case CalendarUnit::Year:
            return UCAL_YEAR;
        }
        return UCAL_DATE;
    }

} // namespace

// Making an ICU calendar (and loading its zone) costs far more than any computation with it, so
// each thread keeps one per zone and every Calendar object of that zone borrows it for a call.
// Each call sets every field it reads, so what an earlier call left behind never matters.
namespace {

    icu::Calendar& threadCalendar(const TimeZone& zone)
    {
        thread_local std::unordered_map<std::string, std::unique_ptr<icu::Calendar>> calendars;
        auto& calendar = calendars[zone.identifier()];
        if (!calendar)
            calendar = makeGregorian(zone);
        return *calendar;
    }

} // namespace

struct Calendar::Impl {
    explicit Impl(const TimeZone& zone)
        : zone(zone)
    {
    }

    const TimeZone& zone;

    icu::Calendar& calendar() const { return threadCalendar(zone); }

    // Runs `work` on this thread's ICU calendar of the zone, set to `date`.
    template <typename Work> auto at(Date date, Work work)
    {
        auto& calendar = this->calendar();
        UErrorCode status = U_ZERO_ERROR;
        calendar.setTime(toUDate(date), status);
        return work(calendar);
    }

    // The moment of these fields (fractions of a second zero); nothing beyond ICU's range.
    std::optional<Date> dateOf(const DateComponents& components) const
    {
        auto& calendar = this->calendar();
        calendar.clear();
        calendar.set(components.year, components.month - 1, components.day, components.hour, components.minute,
            components.second);
        UErrorCode status = U_ZERO_ERROR;
        UDate result = calendar.getTime(status);
        if (U_FAILURE(status))
            return std::nullopt;
        return fromUDate(result);
    }

    // The calendar's own leap-year rule with the fixed lengths of the other months: ICU's
    // getActualMaximum answers the same but costs some twenty times a whole step.
    int daysInMonth(int year, int month) const
    {
        static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        if (month != 2)
            return kDays[month - 1];
        return static_cast<icu::GregorianCalendar&>(calendar()).isLeapYear(year) ? 29 : 28;
    }

    // Runs `change` on the calendar set to `date` and answers the moment it leads to.
    template <typename Change> Date changed(Date date, Change change)
    {
        return at(date, [&](icu::Calendar& calendar) {
            UErrorCode status = U_ZERO_ERROR;
            change(calendar, status);
            UDate result = calendar.getTime(status);
            return U_SUCCESS(status) ? fromUDate(result) : date;
        });
    }
};

Calendar::Calendar(TimeZone zone)
    : zone_(std::move(zone))
    , impl_(std::make_unique<Impl>(zone_))
{
}

Calendar::Calendar(const Calendar& other)
    : Calendar(other.zone_)
{
}

Calendar& Calendar::operator=(const Calendar& other)
{
    if (this != &other)
        zone_ = other.zone_; // impl_ refers to zone_
    return *this;
}

Calendar::~Calendar() = default;

DateComponents Calendar::components(Date date) const
{
    return impl_->at(date, [](icu::Calendar& calendar) {
        UErrorCode status = U_ZERO_ERROR;
        DateComponents result;
        result.year = calendar.get(UCAL_YEAR, status);
        result.month = calendar.get(UCAL_MONTH, status) + 1;
        result.day = calendar.get(UCAL_DATE, status);
        result.hour = calendar.get(UCAL_HOUR_OF_DAY, status);
        result.minute = calendar.get(UCAL_MINUTE, status);
        result.second = calendar.get(UCAL_SECOND, status);
        result.weekday = calendar.get(UCAL_DAY_OF_WEEK, status);
        return result;
    });
}

Date Calendar::date(const DateComponents& components) const
{
    return impl_->dateOf(components).value_or(Date());
}

Date Calendar::date(int year, int month, int day, int hour, int minute, int second) const
{
    return date(DateComponents { year, month, day, hour, minute, second, 0 });
}

Date Calendar::adding(CalendarUnit unit, int amount, Date date) const
{
    switch (unit) {
    case CalendarUnit::Day:
        return steppedOnTheWallClock(date, 0, amount);
    case CalendarUnit::Week:
        return steppedOnTheWallClock(date, 0, 7LL * amount);
    case CalendarUnit::Month:
        return steppedOnTheWallClock(date, amount, 0);
    case CalendarUnit::Year:
        return steppedOnTheWallClock(date, 12LL * amount, 0);
    case CalendarUnit::Second:
    case CalendarUnit::Minute:
    case CalendarUnit::Hour:
        break;
    }
    // Seconds, minutes and hours are elapsed time.
    return impl_->changed(
        date, [&](icu::Calendar& calendar, UErrorCode& status) { calendar.add(fieldOf(unit), amount, status); });
}

Date Calendar::steppedOnTheWallClock(Date date, long long months, long long days) const
{
    // The fields are set again, so the rules for skipped and repeated wall times apply to the
    // moment reached alone, and a later step from the same date does not inherit a shift.
    auto fields = components(date);
    long long month = fields.month - 1 + months;
    long long year = fields.year + floorDivide(month, 12);
    long long day = fields.day + days;
    if (year < -kYearLimit || year > kYearLimit || day < -kYearLimit * 366 || day > kYearLimit * 366)
        return date;
    fields.year = static_cast<int>(year);
    fields.month = static_cast<int>(month - floorDivide(month, 12) * 12) + 1;
    if (months != 0)
        fields.day = std::min(fields.day, impl_->daysInMonth(fields.year, fields.month));
    fields.day += static_cast<int>(days);
    auto stepped = impl_->dateOf(fields);
    if (!stepped)
        return date;
    return stepped->dateByAddingTimeInterval(fractionOfSecond(date));
}

Date Calendar::startOfHalfMonth(int halves, Date date) const
{
    auto fields = components(date);
    long long half = (fields.month - 1) * 2LL + (fields.day >= 15 ? 1 : 0) + halves;
    long long year = fields.year + floorDivide(half, 24);
    long long halfOfYear = half - floorDivide(half, 24) * 24;
    if (year < -kYearLimit || year > kYearLimit)
        return date;
    DateComponents start;
    start.year = static_cast<int>(year);
    start.month = static_cast<int>(halfOfYear / 2) + 1;
    start.day = halfOfYear % 2 == 0 ? 1 : 15;
    return impl_->dateOf(start).value_or(date);
}

Date Calendar::startOfDay(Date date) const
{
    return impl_->changed(date, [](icu::Calendar& calendar, UErrorCode&) { resetTimeOfDay(calendar); });
}

Date Calendar::startOfNextDay(Date date) const
{
    return impl_->changed(date, [](icu::Calendar& calendar, UErrorCode& status) {
        int year = calendar.get(UCAL_EXTENDED_YEAR, status);
        int dayOfYear = calendar.get(UCAL_DAY_OF_YEAR, status);
        // The next day's midnight, set afresh: a midnight the clocks skip resolves to where that
        // day's clock starts, whatever time the date's own day started at.
        calendar.clear();
        calendar.set(UCAL_EXTENDED_YEAR, year);
        calendar.set(UCAL_DAY_OF_YEAR, dayOfYear + 1);
    });
}

Date Calendar::startOfWeek(Date date) const
{
    return impl_->changed(date, [](icu::Calendar& calendar, UErrorCode& status) {
        int weekday = calendar.get(UCAL_DAY_OF_WEEK, status);
        calendar.add(UCAL_DATE, UCAL_SUNDAY - weekday, status);
        resetTimeOfDay(calendar);
    });
}

Date Calendar::startOfMonth(Date date) const
{
    return impl_->changed(date, [](icu::Calendar& calendar, UErrorCode&) {
        calendar.set(UCAL_DATE, 1);
        resetTimeOfDay(calendar);
    });
}

Date Calendar::startOfYear(Date date) const
{
    return impl_->changed(date, [](icu::Calendar& calendar, UErrorCode&) {
        calendar.set(UCAL_DAY_OF_YEAR, 1);
        resetTimeOfDay(calendar);
    });
}

int Calendar::daysInMonth(Date date) const
{
    return impl_->at(date, [](icu::Calendar& calendar) {
        UErrorCode status = U_ZERO_ERROR;
        return calendar.getActualMaximum(UCAL_DATE, status);
    });
}

bool Calendar::isSameDay(Date left, Date right) const
{
    auto a = components(left);
    auto b = components(right);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

int Calendar::daysBetween(Date start, Date end) const
{
    auto dayAndClock = [this](Date date) {
        return impl_->at(date, [&](icu::Calendar& calendar) {
            UErrorCode status = U_ZERO_ERROR;
            double seconds = date.timeIntervalSince1970();
            int wholeSeconds = calendar.get(UCAL_MILLISECONDS_IN_DAY, status) / 1000;
            return DayAndClock { calendar.get(UCAL_JULIAN_DAY, status),
                wholeSeconds + (seconds - std::floor(seconds)) };
        });
    };
    auto from = dayAndClock(start);
    auto to = dayAndClock(end);
    int days = to.julianDay - from.julianDay;
    // Only whole days count: a last day whose clock time is not reached yet is dropped, in either
    // direction.
    if (days > 0 && to.clockSeconds < from.clockSeconds)
        --days;
    else if (days < 0 && to.clockSeconds > from.clockSeconds)
        ++days;
    return days;
}

int Calendar::calendarDaysBetween(Date start, Date end) const
{
    auto julianDay = [this](Date date) {
        return impl_->at(date, [](icu::Calendar& calendar) {
            UErrorCode status = U_ZERO_ERROR;
            return calendar.get(UCAL_JULIAN_DAY, status);
        });
    };
    return julianDay(end) - julianDay(start);
}

int Calendar::weekOfYear(Date date) const
{
    return impl_->at(date, [](icu::Calendar& calendar) {
        UErrorCode status = U_ZERO_ERROR;
        return calendar.get(UCAL_WEEK_OF_YEAR, status);
    });
}

int Calendar::yearForWeekOfYear(Date date) const
{
    return impl_->at(date, [](icu::Calendar& calendar) {
        UErrorCode status = U_ZERO_ERROR;
        return calendar.get(UCAL_YEAR_WOY, status);
    });
}

} // namespace base
