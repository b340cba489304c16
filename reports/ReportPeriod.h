#pragma once

#include "platform/base/Date.h"

// The kinds of period the reports step through.
enum class ReportPeriodKind { Day, Week, Month, Year, FinancialYear };

// The one stepping rule of every report: a period moves by one unit (a day, seven days, a
// calendar month, a year), and its "next" arrow is enabled exactly when the following period
// starts on or before today. A day runs from midnight to midnight; a week from Sunday; a year
// from 1 January, a financial year from its first month. Current calendar; any thread.
class ReportPeriod {
public:
    static base::Date step(ReportPeriodKind kind, base::Date date, int units);
    // 00:00 of the first day of the period after the one holding `date`.
    static base::Date nextPeriodStart(ReportPeriodKind kind, base::Date date);
    static bool canStepForward(ReportPeriodKind kind, base::Date date);
    // 00:00 today when `date` falls on a day after today, else `date` itself: a report never
    // shows a period that begins after today.
    static base::Date capAtToday(base::Date date);
    static bool isToday(base::Date date);
};
