#include "reports/ReportControl.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"

#include "store/VXDateTimeUtils.h"

namespace {

enum class Kind { Income, Expense };

const char* entityOf(Kind kind)
{
    return kind == Kind::Income ? "Income" : "Expense";
}

struct Row {
    base::Date date;
    base::Decimal amount;
};

// The dates and amounts of the account's rows of one category in [start, end).
std::vector<Row> categoryRows(Kind kind, const std::string& category, const std::shared_ptr<AccountRecord>& account,
    base::Date start, base::Date end)
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    data::FetchRequest request { entityOf(kind) };
    request.setPredicate(data::Predicate::format(
        "date >= %@ and date < %@ and account = %@ and category = %@", { start, end, account, category }));
    request.setPropertiesToFetch({ "date", "amount" });
    base::Status error;
    std::vector<Row> rows;
    for (const auto& result : context->executeDictionaryFetchEx(request, error)) {
        auto date = result.find("date");
        auto amount = result.find("amount");
        if (date == result.end() || amount == result.end() || !date->second.date() || !amount->second.decimal())
            continue;
        rows.push_back({ *date->second.date(), *amount->second.decimal() });
    }
    return rows;
}

// The sum of `amount` of the account's rows matching `where` (which takes the account last).
base::Decimal sumWhere(Kind kind, const std::string& where, std::vector<data::Value> arguments,
    const std::shared_ptr<AccountRecord>& account)
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    arguments.emplace_back(account);
    data::FetchRequest request { entityOf(kind) };
    request.setPredicate(data::Predicate::format(where + " and account = %@", arguments));
    request.setPropertiesToFetch({ { "total", data::Expression::sum("amount") } });
    base::Status error;
    auto results = context->executeDictionaryFetchEx(request, error);
    if (results.empty())
        return {};
    auto total = results.front().find("total");
    if (total == results.front().end() || !total->second.decimal())
        return {};
    return *total->second.decimal();
}

std::vector<TopReportMonthRecord> monthRows(
    Kind kind, const std::string& category, const std::shared_ptr<AccountRecord>& account, base::Date date, int flag)
{
    VXDateTimeUtils utils;
    const auto capped = ValidateWithCurrentDate::Yes;
    base::Date start;
    base::Date end;
    base::Date fetchStart;
    base::Date fetchEnd;
    switch (flag) {
    case 0:
        start = end = date;
        fetchStart = date;
        fetchEnd = utils.addDays(1, date);
        break;
    case 1: {
        auto week = utils.getWeekStartDateAndEndDateForDate(date, capped);
        start = fetchStart = week.startDate;
        end = fetchEnd = week.endDate;
        break;
    }
    case 2: {
        auto month = utils.getMonthStartEndForDate(date, capped);
        start = fetchStart = month.startDate;
        end = fetchEnd = month.endDate;
        break;
    }
    default: {
        auto year = utils.getFinancialYearStartEndForDate(date, capped);
        start = fetchStart = year.startDate;
        end = fetchEnd = year.endDate;
        break;
    }
    }
    if (start > end)
        return {};
    // One fetch for the whole period, split by month here.
    const auto candidates = categoryRows(kind, category, account, fetchStart, fetchEnd);
    base::DateFormatter label;
    label.setDateFormat("MMMM, yyyy");
    std::vector<TopReportMonthRecord> records;
    for (auto step = start; step <= end; step = utils.addMonths(1, step)) {
        auto month = utils.getMonthStartEndForDate(step, capped);
        base::Decimal sum;
        for (const auto& row : candidates) {
            if (row.date >= month.startDate && row.date < month.endDate)
                sum += row.amount;
        }
        if (sum.isZero())
            continue;
        records.push_back({ label.stringFromDate(step), step, sum });
    }
    return records;
}

} // namespace

std::vector<TopReportMonthRecord> ReportControl::getIncomeReportsForCategory(const std::string& category,
    const std::shared_ptr<AccountRecord>& account, base::Date date, int dayWeekMonthYearFlag) const
{
    return monthRows(Kind::Income, category, account, date, dayWeekMonthYearFlag);
}

std::vector<TopReportMonthRecord> ReportControl::getExpenseReportsForCategory(const std::string& category,
    const std::shared_ptr<AccountRecord>& account, base::Date date, int dayWeekMonthYearFlag) const
{
    return monthRows(Kind::Expense, category, account, date, dayWeekMonthYearFlag);
}

std::vector<TopReportMonthRecord> ReportControl::getIncomeReportsForCategory(
    const std::string& category, const std::shared_ptr<AccountRecord>& account, base::Date date) const
{
    return monthRows(Kind::Income, category, account, date, 3);
}

std::vector<TopReportMonthRecord> ReportControl::getExpenseReportsForCategory(
    const std::string& category, const std::shared_ptr<AccountRecord>& account, base::Date date) const
{
    return monthRows(Kind::Expense, category, account, date, 3);
}

std::vector<TopReportMonthRecord> ReportControl::getIncomeReportsForCategory(
    const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return monthRows(Kind::Income, category, account, base::Clock::now(), 3);
}

std::vector<TopReportMonthRecord> ReportControl::getExpenseReportsForCategory(
    const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return monthRows(Kind::Expense, category, account, base::Clock::now(), 3);
}

TimelineTotals ReportControl::calculateTimelineReportsForAccount(
    const std::shared_ptr<AccountRecord>& account, base::Date startDate, base::Date endDate) const
{
    const auto start = base::Calendar::current().startOfDay(startDate);
    TimelineTotals totals;
    const std::string inPeriod = "date >= %@ and date < %@";
    totals.income = sumWhere(Kind::Income, inPeriod, { start, endDate }, account);
    totals.expense = sumWhere(Kind::Expense, inPeriod, { start, endDate }, account);
    const std::string before = "date < %@";
    totals.previousBalance
        = sumWhere(Kind::Income, before, { start }, account) - sumWhere(Kind::Expense, before, { start }, account);
    totals.balance = totals.income - totals.expense;
    return totals;
}
