#pragma once

#include <memory>

#include "platform/base/Date.h"
#include "platform/base/TimeZone.h"

namespace base {

// Calendar fields of a moment. Months run 1 to 12, days 1 to 31; weekday 1 = Sunday … 7 = Saturday.
// For Calendar::date(), fields out of their range carry over (month 13 is January of the next
// year, day 0 the last day of the previous month) and weekday is ignored.
struct DateComponents {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // filled in by Calendar::components()

    bool operator==(const DateComponents&) const = default;
};

enum class CalendarUnit {
    Second,
    Minute,
    Hour,
    Day,
    Week,
    Month,
    Year,
};

// The Gregorian calendar in a time zone (the device's unless given), with weeks that start on
// Sunday whatever the locale and a first week of the year that holds 1 January.
//
// Wall-clock rules across daylight-saving changes: adding days, weeks, months or years keeps the
// time of day; a time that does not exist on the day reached (skipped by the clock going forward)
// moves forward by the length of the gap (02:30 becomes 03:30); a time that occurs twice means its
// first occurrence. Seconds, minutes and hours are added as elapsed time.
//
// Results beyond ICU's range of years (millions of years away) come back as the date given.
// A value; copies are independent. Any thread: each thread computes with an ICU calendar of its
// own per zone, made once, so making a Calendar costs next to nothing.
class Calendar {
public:
    explicit Calendar(TimeZone zone = TimeZone::device());
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    ~Calendar();

    // The app's calendar: Gregorian, device time zone, weeks from Sunday.
    static Calendar current() { return Calendar(); }
    // Same as TimeZone::setDevice(): the zone of every calendar and formatter made from now on.
    static bool setDeviceTimeZone(std::string_view identifier) { return TimeZone::setDevice(identifier); }

    const TimeZone& timeZone() const { return zone_; }
    int firstWeekday() const { return 1; } // Sunday

    DateComponents components(Date date) const;
    int year(Date date) const { return components(date).year; }
    int month(Date date) const { return components(date).month; }
    int day(Date date) const { return components(date).day; }
    int weekday(Date date) const { return components(date).weekday; }
    int hour(Date date) const { return components(date).hour; }

    // The moment with these fields; fractions of a second are zero.
    Date date(const DateComponents& components) const;
    Date date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    // `amount` may be negative. Days, weeks, months and years are counted on the wall clock (see
    // above) and keep the time of day and the fraction of a second exactly. A month or year step
    // clamps the day: 31 January + 1 month is the last day of February, 29 February + 1 year is
    // 28 February.
    Date adding(CalendarUnit unit, int amount, Date date) const;
    Date addingDays(int days, Date date) const { return adding(CalendarUnit::Day, days, date); }
    Date addingMonths(int months, Date date) const { return adding(CalendarUnit::Month, months, date); }
    Date addingYears(int years, Date date) const { return adding(CalendarUnit::Year, years, date); }

    // Half months: the 1st to the 14th of a month, and the 15th to its end. The start (the 1st or
    // the 15th at 00:00, by the rule of startOfDay) of the half month `halves` after the date's
    // own: 1 gives the next 15th or 1st (14 May 18:30 gives 15 May, 15 May gives 1 June, 31
    // December gives 1 January), 0 the start of the date's own half month. `halves` may be
    // negative.
    Date startOfHalfMonth(int halves, Date date) const;

    // The first moment of the date's day, week (its Sunday), month or year. A day starts at
    // midnight, or where its clock starts when midnight is skipped (01:00 where the clocks go
    // forward at midnight).
    Date startOfDay(Date date) const;
    // The first moment of the day after the date's day, by the same rule: where the date's day
    // ends, so [startOfDay(date), startOfNextDay(date)) holds exactly that day, 23 to 25 hours.
    Date startOfNextDay(Date date) const;
    Date startOfWeek(Date date) const;
    Date startOfMonth(Date date) const;
    Date startOfYear(Date date) const;

    int daysInMonth(Date date) const;
    bool isSameDay(Date left, Date right) const;
    // Whole calendar days from `start` to `end` with clock times compared too: 10:00 to 09:00 the
    // next day is 0; negative when `end` is earlier. The clock times are the wall-clock readings,
    // so a change of the clocks between the two makes no day more or less complete.
    int daysBetween(Date start, Date end) const;
    // Calendar days from the start's day to the end's day, clock times ignored: 23:59 to 00:01
    // the next day is 1; negative when `end` is on an earlier day.
    int calendarDaysBetween(Date start, Date end) const;

    // Week number within its week-based year, and that year: 28 December 2025, a Sunday, is in
    // week 1 of 2026.
    int weekOfYear(Date date) const;
    int yearForWeekOfYear(Date date) const;

private:
    struct Impl;

    // The date `months` months and then `days` days on, on the wall clock, the day of month
    // clamped to the month reached; the date itself beyond the calendar's range.
    Date steppedOnTheWallClock(Date date, long long months, long long days) const;

    TimeZone zone_;
    std::unique_ptr<Impl> impl_;
};

} // namespace base
