#include "store/HistoryControl.h"

#include "platform/base/Clock.h"
#include "store/StorePreferences.h"
#include "store/VXDateTimeUtils.h"
#include "store/detail/TransactionRows.h"

using store::detail::kExpenseKind;
using store::detail::kIncomeKind;
using store::detail::TransactionKind;
using store::detail::TransactionRows;

namespace {

using Rows = std::vector<std::shared_ptr<data::Object>>;

enum class Kinds { Both, IncomeOnly, ExpenseOnly };

const std::vector<data::SortDescriptor> kNewestFirst { { "date", false } };

ValidateWithCurrentDate capUnlessUpcoming()
{
    return StorePreferences::canShowUpcomingTransactions() ? ValidateWithCurrentDate::No : ValidateWithCurrentDate::Yes;
}

Rows fetchRange(
    const TransactionKind& kind, base::Date start, base::Date end, const std::shared_ptr<AccountRecord>& account)
{
    auto context = account ? account->context() : nullptr;
    return TransactionRows(kind).fetch(context,
        data::Predicate::format("date >= %@ and date < %@ and account = %@", { start, end, account }), kNewestFirst);
}

Rows fetchWhere(
    const TransactionKind& kind, const data::Predicate& predicate, const std::shared_ptr<AccountRecord>& account)
{
    auto context = account ? account->context() : nullptr;
    return TransactionRows(kind).fetch(context, predicate, kNewestFirst);
}

// The range query: from 00:00 of the start's day to the end, unchanged.
HistoryResult rangeResult(Kinds kinds, base::Date start, base::Date end, const std::shared_ptr<AccountRecord>& account)
{
    start = VXDateTimeUtils().stripTimeFromDate(start);
    HistoryResult result;
    if (kinds != Kinds::ExpenseOnly)
        result.income = fetchRange(kIncomeKind, start, end, account);
    if (kinds != Kinds::IncomeOnly)
        result.expense = fetchRange(kExpenseKind, start, end, account);
    return result;
}

HistoryResult periodResult(Kinds kinds, const PeriodBounds& bounds, const std::shared_ptr<AccountRecord>& account)
{
    auto result = rangeResult(kinds, bounds.startDate, bounds.endDate, account);
    result.datestring = bounds.datestring;
    return result;
}

HistoryResult allResult(Kinds kinds, const std::shared_ptr<AccountRecord>& account)
{
    auto byAccount = data::Predicate::format("account = %@", { account });
    HistoryResult result;
    if (kinds != Kinds::ExpenseOnly)
        result.income = fetchWhere(kIncomeKind, byAccount, account);
    if (kinds != Kinds::IncomeOnly)
        result.expense = fetchWhere(kExpenseKind, byAccount, account);
    return result;
}

// A whole day: [00:00 of the date's day, 00:00 of the next day).
PeriodBounds dayBounds(base::Date date)
{
    VXDateTimeUtils utils;
    auto start = utils.stripTimeFromDate(date);
    return { start, utils.stripTimeFromDate(utils.addDays(1, start)), utils.mediumStringFromDate(date) };
}

Rows categoryRange(const TransactionKind& kind, base::Date start, base::Date end, const std::string& category,
    const std::shared_ptr<AccountRecord>& account)
{
    return fetchWhere(kind,
        data::Predicate::format(
            "date >= %@ and date < %@ and account = %@ and category = %@", { start, end, account, category }),
        account);
}

Rows categoryPeriod(const TransactionKind& kind, const PeriodBounds& bounds, const std::string& category,
    const std::shared_ptr<AccountRecord>& account)
{
    return categoryRange(kind, bounds.startDate, bounds.endDate, category, account);
}

} // namespace

HistoryResult HistoryControl::getHistoryForDateRangewithStartDate(
    base::Date startDate, base::Date endDate, const std::shared_ptr<AccountRecord>& account) const
{
    return rangeResult(Kinds::Both, startDate, endDate, account);
}

HistoryResult HistoryControl::getHistoryTillDate(base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    auto till = data::Predicate::format(
        "date <= %@ and account = %@", { VXDateTimeUtils().stripTimeFromDate(date), account });
    HistoryResult result;
    result.income = fetchWhere(kIncomeKind, till, account);
    result.expense = fetchWhere(kExpenseKind, till, account);
    return result;
}

HistoryResult HistoryControl::getHistoryForYear(base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(Kinds::Both, VXDateTimeUtils().getYearStartEndForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getHistoryForMonth(base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(Kinds::Both, VXDateTimeUtils().getMonthStartEndForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getHistoryForWeek(base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(
        Kinds::Both, VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getHistoryForDay(base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    auto bounds = dayBounds(date);
    auto now = base::Clock::now();
    if (capUnlessUpcoming() == ValidateWithCurrentDate::Yes && bounds.endDate > now)
        bounds.endDate = now;
    return periodResult(Kinds::Both, bounds, account);
}

HistoryResult HistoryControl::getAllHistoryForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    return allResult(Kinds::Both, account);
}

HistoryResult HistoryControl::getIncomeHistoryForDateRangewithStartDate(
    base::Date startDate, base::Date endDate, const std::shared_ptr<AccountRecord>& account) const
{
    return rangeResult(Kinds::IncomeOnly, startDate, endDate, account);
}

HistoryResult HistoryControl::getIncomeHistoryForYear(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(
        Kinds::IncomeOnly, VXDateTimeUtils().getFinancialYearStartEndForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getIncomeHistoryForMonth(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(
        Kinds::IncomeOnly, VXDateTimeUtils().getMonthStartEndForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getIncomeHistoryForWeek(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(
        Kinds::IncomeOnly, VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getIncomeHistoryForDay(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(Kinds::IncomeOnly, dayBounds(date), account);
}

HistoryResult HistoryControl::getAllIncomeHistoryForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    return allResult(Kinds::IncomeOnly, account);
}

HistoryResult HistoryControl::getExpenseHistoryForDateRangewithStartDate(
    base::Date startDate, base::Date endDate, const std::shared_ptr<AccountRecord>& account) const
{
    return rangeResult(Kinds::ExpenseOnly, startDate, endDate, account);
}

HistoryResult HistoryControl::getExpenseHistoryForYear(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(
        Kinds::ExpenseOnly, VXDateTimeUtils().getFinancialYearStartEndForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getExpenseHistoryForMonth(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(
        Kinds::ExpenseOnly, VXDateTimeUtils().getMonthStartEndForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getExpenseHistoryForWeek(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(
        Kinds::ExpenseOnly, VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, capUnlessUpcoming()), account);
}

HistoryResult HistoryControl::getExpenseHistoryForDay(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return periodResult(Kinds::ExpenseOnly, dayBounds(date), account);
}

HistoryResult HistoryControl::getAllExpenseHistoryForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    return allResult(Kinds::ExpenseOnly, account);
}

std::vector<std::shared_ptr<Income>> HistoryControl::getIncomeByCategoryForMonth(
    base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryPeriod(
        kIncomeKind, VXDateTimeUtils().getMonthStartEndForDate(date, ValidateWithCurrentDate::Yes), category, account);
}

std::vector<std::shared_ptr<Income>> HistoryControl::getIncomeByCategoryForWeek(
    base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryPeriod(kIncomeKind,
        VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, ValidateWithCurrentDate::Yes), category, account);
}

std::vector<std::shared_ptr<Income>> HistoryControl::getIncomeByCategoryForDay(
    base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryPeriod(kIncomeKind, dayBounds(date), category, account);
}

std::vector<std::shared_ptr<Income>> HistoryControl::getIncomeByCategoryForDateRange(base::Date startDate,
    base::Date endDate, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryRange(kIncomeKind, startDate, endDate, category, account);
}

std::vector<std::shared_ptr<Expense>> HistoryControl::getExpenseByCategoryForMonth(
    base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryPeriod(
        kExpenseKind, VXDateTimeUtils().getMonthStartEndForDate(date, ValidateWithCurrentDate::Yes), category, account);
}

std::vector<std::shared_ptr<Expense>> HistoryControl::getExpenseByCategoryForWeek(
    base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryPeriod(kExpenseKind,
        VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, ValidateWithCurrentDate::Yes), category, account);
}

std::vector<std::shared_ptr<Expense>> HistoryControl::getExpenseByCategoryForDay(
    base::Date date, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryPeriod(kExpenseKind, dayBounds(date), category, account);
}

std::vector<std::shared_ptr<Expense>> HistoryControl::getExpenseByCategoryForDateRange(base::Date startDate,
    base::Date endDate, const std::string& category, const std::shared_ptr<AccountRecord>& account) const
{
    return categoryRange(kExpenseKind, startDate, endDate, category, account);
}
