#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

#include "reports/TopReportMonthRecord.h"
#include "store/PurseAppModel.h"

// The figures of the timeline report over [start, end): the period's incomes and expenses, the
// balance of everything dated before the start's day, and the period's own net.
struct TimelineTotals {
    base::Decimal income;
    base::Decimal expense;
    base::Decimal previousBalance;
    base::Decimal balance; // income - expense
};

// The report-side queries over the bookkeeping store: one category's totals month by month over a
// period, and the timeline totals of an account. Periods end at now, so rows dated later never
// count. Categories are matched by exact name. Made per use; holds nothing; any thread (the
// fetches run under the context's lock).
class ReportControl {
public:
    // Period kinds: 0 the day from the date's own time to the same time a day later, 1 the date's
    // week, 2 its month, anything else its financial year. One row per month with a non-zero
    // total, oldest first.
    std::vector<TopReportMonthRecord> getIncomeReportsForCategory(const std::string& category,
        const std::shared_ptr<AccountRecord>& account, base::Date date, int dayWeekMonthYearFlag) const;
    std::vector<TopReportMonthRecord> getExpenseReportsForCategory(const std::string& category,
        const std::shared_ptr<AccountRecord>& account, base::Date date, int dayWeekMonthYearFlag) const;
    // The financial year of the date, or of now.
    std::vector<TopReportMonthRecord> getIncomeReportsForCategory(
        const std::string& category, const std::shared_ptr<AccountRecord>& account, base::Date date) const;
    std::vector<TopReportMonthRecord> getExpenseReportsForCategory(
        const std::string& category, const std::shared_ptr<AccountRecord>& account, base::Date date) const;
    std::vector<TopReportMonthRecord> getIncomeReportsForCategory(
        const std::string& category, const std::shared_ptr<AccountRecord>& account) const;
    std::vector<TopReportMonthRecord> getExpenseReportsForCategory(
        const std::string& category, const std::shared_ptr<AccountRecord>& account) const;

    // Income and expense dated in [00:00 of the start's day, end); the previous balance counts
    // what lies before 00:00 of the start's day.
    TimelineTotals calculateTimelineReportsForAccount(
        const std::shared_ptr<AccountRecord>& account, base::Date startDate, base::Date endDate) const;
};
