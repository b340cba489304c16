#pragma once

#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

// One month of a category's month-by-month report: the row label ("MMMM, yyyy"), the date that
// opened the month (handed on to the month's transactions list) and the category's total in it.
// A plain value filled once by ReportControl.
struct TopReportMonthRecord {
    std::string month_;
    base::Date date_ = base::Clock::now();
    base::Decimal value_;
};
