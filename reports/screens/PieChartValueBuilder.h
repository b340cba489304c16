#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

#include "reports/screens/PieChartData.h"
#include "store/HistoryControl.h"
#include "store/TopReportRecord.h"

class AppFrame;

// Turns one period of the default account into the content of the category report: one total
// per category, largest first, split into at most seven slices (all of them when there are eight
// or fewer categories) and the "Others" group. Only positive totals take part in the chart; a
// period whose positive totals are none gives an empty PieChartData.
//
// Periods are those of History: the date's day, its Sunday-to-Saturday week, its month and its
// calendar year, each ending at now while it runs unless upcoming transactions are shown. The
// totals come from one grouped sum per query. Made per use with the app frame; main thread
// (the fetches run under the context's lock).
class PieChartValueBuilder {
public:
    explicit PieChartValueBuilder(std::weak_ptr<AppFrame> rootViewCtrl = {});
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    // `incomeExpense` is "expense" for expenses; anything else means incomes.
    PieChartData getIncomeExpenseForDay(base::Date date, const std::string& incomeExpense) const;
    PieChartData getIncomeExpenseForWeek(base::Date date, const std::string& incomeExpense) const;
    PieChartData getIncomeExpenseForMonth(base::Date date, const std::string& incomeExpense) const;
    PieChartData getIncomeExpenseForYear(base::Date date, const std::string& incomeExpense) const;

    // The category records of a history answer: one per category name of the category table (in
    // name order, each name once), the sum of the rows of that name, non-zero sums only, sorted
    // by total descending (equal totals keep the name order).
    std::vector<TopReportRecord> parseHistoryFromDict(
        const HistoryResult& history, const std::string& incomeExpense) const;
    // The same from totals per category name.
    std::vector<TopReportRecord> parseTotals(
        const std::map<std::string, base::Decimal, std::less<>>& totals, const std::string& incomeExpense) const;
    // Splits sorted records into slices and others (see the class comment).
    static PieChartData createPieChartData(const std::vector<TopReportRecord>& records);
    // The amount with exactly two decimals, no grouping, the current locale's separator.
    static std::string getCurrency(const base::Decimal& amount);

private:
    PieChartData dataForRange(base::Date start, base::Date end, const std::string& incomeExpense) const;

    std::weak_ptr<AppFrame> rootViewCtrl_;
};
