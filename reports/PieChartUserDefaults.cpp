#include "reports/PieChartUserDefaults.h"

#include "platform/base/Defaults.h"

namespace {

constexpr const char* kIncomeExpenseKey = "PieChartDefaultsIncomeExpense";
constexpr const char* kSelectedTabKey = "PieChartDefaultsSelectedTab";
constexpr const char* kDayDateKey = "PieChartDefaultsSelectedDayDate";
constexpr const char* kWeekDateKey = "PieChartDefaultsSelectedWeekDate";
constexpr const char* kMonthDateKey = "PieChartDefaultsSelectedMonthDate";
constexpr const char* kYearDateKey = "PieChartDefaultsSelectedYearDate";
constexpr const char* kDateStringKey = "PieChartDefaultsDateString";
constexpr const char* kDoubleTappedKey = "PieChartDoubleTapped";

void write(base::Value value, const char* key)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(std::move(value), key);
    defaults.synchronize();
}

} // namespace

void PieChartUserDefaults::setPieChartIncomeExpense(const std::string& incomeExpense)
{
    incomeExpense_ = incomeExpense;
    write(incomeExpense, kIncomeExpenseKey);
}

std::optional<std::string> PieChartUserDefaults::getPieChartIncomeExpense() const
{
    return base::Defaults::standard().stringForKey(kIncomeExpenseKey);
}

void PieChartUserDefaults::setPieChartSelectedTab(int tab)
{
    selectedTab_ = tab;
    write(std::int64_t(tab), kSelectedTabKey);
}

std::int64_t PieChartUserDefaults::getPieChartSelectedTab() const
{
    return base::Defaults::standard().integerForKey(kSelectedTabKey);
}

void PieChartUserDefaults::setPieChartSelectedDayDate(base::Date date)
{
    selectedDayDate_ = date;
    write(date, kDayDateKey);
}

std::optional<base::Date> PieChartUserDefaults::getPieChartSelectedDayDate() const
{
    return base::Defaults::standard().dateForKey(kDayDateKey);
}

void PieChartUserDefaults::setPieChartSelectedWeekDate(base::Date date)
{
    selectedWeekDate_ = date;
    write(date, kWeekDateKey);
}

std::optional<base::Date> PieChartUserDefaults::getPieChartSelectedWeekDate() const
{
    return base::Defaults::standard().dateForKey(kWeekDateKey);
}

void PieChartUserDefaults::setPieChartSelectedMonthDate(base::Date date)
{
    selectedMonthDate_ = date;
    write(date, kMonthDateKey);
}

std::optional<base::Date> PieChartUserDefaults::getPieChartSelectedMonthDate() const
{
    return base::Defaults::standard().dateForKey(kMonthDateKey);
}

void PieChartUserDefaults::setPieChartSelectedYearDate(base::Date date)
{
    selectedYearDate_ = date;
    write(date, kYearDateKey);
}

std::optional<base::Date> PieChartUserDefaults::getPieChartSelectedYearDate() const
{
    return base::Defaults::standard().dateForKey(kYearDateKey);
}

void PieChartUserDefaults::saveChoices(const std::string& incomeExpense, int tab, base::Date dayDate,
    base::Date weekDate, base::Date monthDate, base::Date yearDate)
{
    incomeExpense_ = incomeExpense;
    selectedTab_ = tab;
    selectedDayDate_ = dayDate;
    selectedWeekDate_ = weekDate;
    selectedMonthDate_ = monthDate;
    selectedYearDate_ = yearDate;
    auto& defaults = base::Defaults::standard();
    defaults.setObject(incomeExpense, kIncomeExpenseKey);
    defaults.setObject(std::int64_t(tab), kSelectedTabKey);
    defaults.setObject(dayDate, kDayDateKey);
    defaults.setObject(weekDate, kWeekDateKey);
    defaults.setObject(monthDate, kMonthDateKey);
    defaults.setObject(yearDate, kYearDateKey);
    defaults.synchronize();
}

void PieChartUserDefaults::setPieChartDateString(const std::string& dateString)
{
    dateString_ = dateString;
    write(dateString, kDateStringKey);
}

std::optional<std::string> PieChartUserDefaults::getPieChartDateString() const
{
    return base::Defaults::standard().stringForKey(kDateStringKey);
}

void PieChartUserDefaults::setPiechartDoubleTapped(bool doubleTapped)
{
    isDoubleTapped_ = doubleTapped;
    write(doubleTapped, kDoubleTappedKey);
}

bool PieChartUserDefaults::getPiechartDoubleTapped() const
{
    return base::Defaults::standard().boolForKey(kDoubleTappedKey);
}
