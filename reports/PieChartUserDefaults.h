#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Date.h"

// The category report's choices in the standard defaults: expenses or incomes, the period tab
// (1 Day, 2 Week, 3 Month, 4 Year; 0 none) and the date shown for each period kind, plus the
// older chart's "amounts instead of percentages" flag. Each setter keeps the value, writes its
// key and synchronises at once; getters read the defaults, not the kept values. The app removes
// the report's keys at every launch, so they last one run; the flag stays.
// Made per use; main thread.
class PieChartUserDefaults {
public:
    void setPieChartIncomeExpense(const std::string& incomeExpense);
    std::optional<std::string> getPieChartIncomeExpense() const;
    void setPieChartSelectedTab(int tab);
    std::int64_t getPieChartSelectedTab() const;
    void setPieChartSelectedDayDate(base::Date date);
    std::optional<base::Date> getPieChartSelectedDayDate() const;
    void setPieChartSelectedWeekDate(base::Date date);
    std::optional<base::Date> getPieChartSelectedWeekDate() const;
    void setPieChartSelectedMonthDate(base::Date date);
    std::optional<base::Date> getPieChartSelectedMonthDate() const;
    void setPieChartSelectedYearDate(base::Date date);
    std::optional<base::Date> getPieChartSelectedYearDate() const;
    // The choices of a report being left, all at once: the same keys as the six setters above,
    // written to the settings file together in one rewrite rather than one rewrite each.
    void saveChoices(const std::string& incomeExpense, int tab, base::Date dayDate, base::Date weekDate,
        base::Date monthDate, base::Date yearDate);
    void setPieChartDateString(const std::string& dateString);
    std::optional<std::string> getPieChartDateString() const;
    void setPiechartDoubleTapped(bool doubleTapped);
    bool getPiechartDoubleTapped() const;

private:
    std::string incomeExpense_;
    int selectedTab_ = 0;
    std::optional<base::Date> selectedDayDate_;
    std::optional<base::Date> selectedWeekDate_;
    std::optional<base::Date> selectedMonthDate_;
    std::optional<base::Date> selectedYearDate_;
    std::string dateString_;
    bool isDoubleTapped_ = false;
};
