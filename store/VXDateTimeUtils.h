#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

// Whether a period that has not ended yet ends at the current instant instead.
enum class ValidateWithCurrentDate { No, Yes };

// One report period: [startDate, endDate) and its caption.
struct PeriodBounds {
    base::Date startDate; // 00:00 of the period's first day
    base::Date endDate; // 00:00 of the next period's first day, or now when capped
    std::string datestring;
};

// The app's report periods and date texts: adding days, months and years, the week (Sunday to
// Sunday), month, calendar-year and financial-year periods, the half-month step of the
// "Bi-Monthly" repetition and the fixed date texts. Works in the local time zone with the
// Gregorian calendar. The start of a day, of the next day and the days between two dates are
// base::Calendar's (startOfDay, startOfNextDay, daysBetween, calendarDaysBetween); callers use it
// directly. Stateless; any thread.
//
// The cap at now: with ValidateWithCurrentDate::Yes, a period whose end lies after the current
// instant ends at the current instant, so rows dated later today or in the future fall outside.
// A period wholly in the future then ends before it starts and every range over it is empty.
class VXDateTimeUtils {
public:
    PeriodBounds getWeekStartDateAndEndDateForDate(base::Date date, ValidateWithCurrentDate validate) const;
    // The same week with the short caption ("07 to 13-Dec, 2025").
    PeriodBounds getShortWeekStartDateEndDateForDate(base::Date date, ValidateWithCurrentDate validate) const;
    PeriodBounds getMonthStartEndForDate(base::Date date, ValidateWithCurrentDate validate) const;
    // Always the calendar year, whatever the financial-year preference.
    PeriodBounds getYearStartEndForDate(base::Date date, ValidateWithCurrentDate validate) const;
    // 1 April to 1 April when the financial-year preference is on, else the calendar year.
    PeriodBounds getFinancialYearStartEndForDate(base::Date date, ValidateWithCurrentDate validate) const;

    base::Date addDays(int days, base::Date date) const;
    // A day the target month lacks becomes its last day (31 January + 1 month = end of February).
    base::Date addMonths(int months, base::Date date) const;
    base::Date addYears(int years, base::Date date) const;
    base::Date resetDayForDate(base::Date date) const; // the 1st of the month, 00:00
    base::Date resetMonthDayForDate(base::Date date) const; // 1 January, 00:00

    int getDayFromDate(base::Date date) const;
    int getMonthFromDate(base::Date date) const;
    int getYearFromDate(base::Date date) const;
    int getMonthNumFromDate(base::Date date) const { return getMonthFromDate(date); }
    int getYearNumFromDate(base::Date date) const { return getYearFromDate(date); }
    int getMaximumDaysInMonth(base::Date date) const;
    bool isSameDay(base::Date date, base::Date otherDay) const;
    std::array<base::Date, 2> startAndEndOfDay(base::Date date) const; // 00:00:00 and 23:59:59

    // The next half-month date at 00:00: the 15th for days up to the 14th, else the 1st of the
    // next month.
    base::Date getBiMonthlyDateForDate(base::Date date) const;
    // The date's day at the time "H:m" of `time`; anything but two parts split by one ":" gives
    // 00:00. Each part counts its leading digits.
    base::Date addTime(std::string_view time, base::Date date) const;
    base::Date dateWithYear(int year, int month, int day, int hour, int minute, int second) const;

    // "%.0f" of the seconds since 1970 (the text of a row's modifiedTime); no date, no text.
    std::optional<std::string> timeIntervalFromDate(std::optional<base::Date> date) const;
    base::Date dateFromTimeInterval(double seconds) const;
    base::Date dateFromTimeInterval(std::string_view seconds) const; // the text's leading number

    std::string stringFromDate(base::Date date) const; // "dd-MMM-yyyy"
    std::string stringFromDateWithTime(base::Date date) const; // "dd-MMM-yyyy HH:mm"
    std::string timeStringFromDate(base::Date date) const; // "h:mm a"
    std::string monthStringFromDate(base::Date date) const; // "MMM yyyy"
    std::string weekStringFromDate(base::Date date) const; // "MMM yyyy"
    std::string yearStringFromDate(base::Date date) const; // "yyyy"
    std::string logStringFromDate(base::Date date) const; // "yyyy-MM-dd HH:mm:ss.SSS"
    std::string mediumStringFromDate(base::Date date) const; // the medium date style
    // Reads a text in the medium date style; nothing when it does not read.
    std::optional<base::Date> getDateFromString(std::string_view text) const;

    // The device-wide identifier ("kGUID"), made and stored on first use as an upper-case UUID.
    std::string getGUID() const;
};
