#include "store/HistoryControl.h"

#include <algorithm>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "store/RowStamps.h"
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
    start = base::Calendar::current().startOfDay(start);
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

// The rows of one kind as a table (see HistoryTable), newest first. SQLite gives rows of one date
// in no promised order; they are put in the store's order (by key) here, as object fetches do.
data::ValueRows tableWhere(
    const TransactionKind& kind, const data::Predicate& predicate, const std::shared_ptr<AccountRecord>& account)
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    data::FetchRequest request { std::string(kind.entity) };
    request.setPredicate(predicate);
    request.setPropertiesToFetch(
        { data::FetchProperty::rowKey("key"), RowStamps::kIdentityKey, "amount", "category", "date", "comments" });
    request.setSortDescriptors(kNewestFirst);
    base::Status error;
    auto rows = context->executeValueRowsFetchEx(request, error);
    if (!error.isOk()) {
        base::log("Fetch of " + std::string(kind.entity) + " failed: " + error.message());
        return {};
    }
    const std::size_t width = rows.columns.size();
    auto keyOf = [&](std::size_t row) {
        const auto* key = rows.at(row, HistoryTable::Key).integer();
        return key ? *key : 0;
    };
    auto dateOf = [&](std::size_t row) -> const data::Value& { return rows.at(row, HistoryTable::Date); };
    for (std::size_t start = 0, end = 0; start < rows.size(); start = end) {
        end = start + 1;
        while (end < rows.size() && dateOf(end) == dateOf(start))
            ++end;
        if (end - start < 2)
            continue;
        std::vector<std::size_t> order(end - start);
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = start + i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
        std::vector<data::Value> run;
        run.reserve(order.size() * width);
        for (auto row : order)
            for (std::size_t column = 0; column < width; ++column)
                run.push_back(std::move(rows.values[row * width + column]));
        std::move(run.begin(), run.end(), rows.values.begin() + std::ptrdiff_t(start * width));
    }
    return rows;
}

HistoryTable tableOfRange(base::Date start, base::Date end, const std::shared_ptr<AccountRecord>& account)
{
    start = base::Calendar::current().startOfDay(start);
    auto inRange = data::Predicate::format("account = %@ and date >= %@ and date < %@", { account, start, end });
    return { tableWhere(kIncomeKind, inRange, account), tableWhere(kExpenseKind, inRange, account), std::nullopt,
        std::nullopt };
}

HistoryTable tableOfPeriod(const PeriodBounds& bounds, const std::shared_ptr<AccountRecord>& account)
{
    auto table = tableOfRange(bounds.startDate, bounds.endDate, account);
    table.datestring = bounds.datestring;
    return table;
}

// How many rows are dated at or after `now` (read newest first, they lead); `first` becomes the
// earliest of their dates when it is earlier.
std::size_t rowsFrom(const data::ValueRows& rows, base::Date now, std::optional<base::Date>& first)
{
    std::size_t count = 0;
    while (count < rows.size()) {
        const auto* date = rows.at(count, HistoryTable::Date).date();
        if (!date || *date < now)
            break;
        if (!first || *date < *first)
            first = *date;
        ++count;
    }
    return count;
}

// A period read whole (`uncapped`), then, unless upcoming rows are shown, ended at now: the rows
// held back still tell when the table changes (HistoryTable::changesAt). The same two fetches as
// the capped period, and the same rows.
HistoryTable tableOfRunningPeriod(const PeriodBounds& uncapped, const std::shared_ptr<AccountRecord>& account)
{
    const auto now = base::Clock::now();
    auto table = tableOfPeriod(uncapped, account);
    const bool cap = capUnlessUpcoming() == ValidateWithCurrentDate::Yes;
    for (auto* rows : { &table.income, &table.expense }) {
        const auto held = rowsFrom(*rows, now, table.changesAt);
        if (cap)
            rows->values.erase(
                rows->values.begin(), rows->values.begin() + std::ptrdiff_t(held * rows->columns.size()));
    }
    return table;
}

// A whole day: [00:00 of the date's day, 00:00 of the next day).
PeriodBounds dayBounds(base::Date date)
{
    auto calendar = base::Calendar::current();
    return { calendar.startOfDay(date), calendar.startOfNextDay(date), VXDateTimeUtils().mediumStringFromDate(date) };
}

// The day of the combined queries: ended at now while it runs, unless upcoming rows are shown.
PeriodBounds cappedDayBounds(base::Date date)
{
    auto bounds = dayBounds(date);
    auto now = base::Clock::now();
    if (capUnlessUpcoming() == ValidateWithCurrentDate::Yes && bounds.endDate > now)
        bounds.endDate = now;
    return bounds;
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
        "date <= %@ and account = %@", { base::Calendar::current().startOfDay(date), account });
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
    return periodResult(Kinds::Both, cappedDayBounds(date), account);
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

HistoryTable HistoryControl::getHistoryTableForYear(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return tableOfRunningPeriod(VXDateTimeUtils().getYearStartEndForDate(date, ValidateWithCurrentDate::No), account);
}

HistoryTable HistoryControl::getHistoryTableForMonth(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return tableOfRunningPeriod(VXDateTimeUtils().getMonthStartEndForDate(date, ValidateWithCurrentDate::No), account);
}

HistoryTable HistoryControl::getHistoryTableForWeek(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return tableOfRunningPeriod(
        VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, ValidateWithCurrentDate::No), account);
}

HistoryTable HistoryControl::getHistoryTableForDay(base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return tableOfRunningPeriod(dayBounds(date), account);
}

HistoryTable HistoryControl::getAllHistoryTableForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    auto byAccount = data::Predicate::format("account = %@", { account });
    HistoryTable table { tableWhere(kIncomeKind, byAccount, account), tableWhere(kExpenseKind, byAccount, account),
        std::nullopt, std::nullopt };
    // Never ended at now: only the upcoming rows' becoming past ones changes it.
    const auto now = base::Clock::now();
    for (const auto* rows : { &table.income, &table.expense })
        (void)rowsFrom(*rows, now, table.changesAt);
    return table;
}
