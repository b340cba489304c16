#include "reports/screens/PieChartValueBuilder.h"

#include <algorithm>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/NumberFormatter.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"

#include "interface/AppFrame.h"
#include "store/CategoryCache.h"
#include "store/StorePreferences.h"
#include "store/VXDateTimeUtils.h"

namespace {

using Totals = std::map<std::string, base::Decimal, std::less<>>;

bool isExpense(const std::string& incomeExpense)
{
    return incomeExpense == "expense";
}

ValidateWithCurrentDate capUnlessUpcoming()
{
    return StorePreferences::canShowUpcomingTransactions() ? ValidateWithCurrentDate::No : ValidateWithCurrentDate::Yes;
}

// The totals per category name of the account's rows of one kind dated in [start, end).
Totals groupedTotals(const std::shared_ptr<AccountRecord>& account, bool expenses, base::Date start, base::Date end)
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    data::FetchRequest request { expenses ? "Expense" : "Income" };
    request.setPredicate(data::Predicate::format("date >= %@ and date < %@ and account = %@", { start, end, account }));
    request.setPropertiesToFetch({ "category", { "total", data::Expression::sum("amount") } });
    request.setPropertiesToGroupBy({ "category" });
    base::Status error;
    Totals totals;
    for (const auto& result : context->executeDictionaryFetchEx(request, error)) {
        auto name = result.find("category");
        auto total = result.find("total");
        if (name == result.end() || total == result.end() || !name->second.text() || !total->second.decimal())
            continue;
        totals[*name->second.text()] += *total->second.decimal();
    }
    return totals;
}

// The categories of the kind in name order, each name once, as last read (CategoryCache).
CategoryCache::TablePtr categories(const std::shared_ptr<data::Context>& context, bool expenses)
{
    return CategoryCache::shared().table(expenses ? TransactionSide::Expense : TransactionSide::Income, context);
}

} // namespace

PieChartValueBuilder::PieChartValueBuilder(std::weak_ptr<AppFrame> rootViewCtrl)
    : rootViewCtrl_(std::move(rootViewCtrl))
{
}

PieChartData PieChartValueBuilder::getIncomeExpenseForDay(base::Date date, const std::string& incomeExpense) const
{
    auto calendar = base::Calendar::current();
    auto start = calendar.startOfDay(date);
    auto end = calendar.startOfNextDay(date);
    auto now = base::Clock::now();
    if (capUnlessUpcoming() == ValidateWithCurrentDate::Yes && end > now)
        end = now;
    return dataForRange(start, end, incomeExpense);
}

PieChartData PieChartValueBuilder::getIncomeExpenseForWeek(base::Date date, const std::string& incomeExpense) const
{
    auto bounds = VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, capUnlessUpcoming());
    return dataForRange(bounds.startDate, bounds.endDate, incomeExpense);
}

PieChartData PieChartValueBuilder::getIncomeExpenseForMonth(base::Date date, const std::string& incomeExpense) const
{
    auto bounds = VXDateTimeUtils().getMonthStartEndForDate(date, capUnlessUpcoming());
    return dataForRange(bounds.startDate, bounds.endDate, incomeExpense);
}

PieChartData PieChartValueBuilder::getIncomeExpenseForYear(base::Date date, const std::string& incomeExpense) const
{
    auto bounds = VXDateTimeUtils().getYearStartEndForDate(date, capUnlessUpcoming());
    return dataForRange(bounds.startDate, bounds.endDate, incomeExpense);
}

PieChartData PieChartValueBuilder::dataForRange(
    base::Date start, base::Date end, const std::string& incomeExpense) const
{
    auto root = rootViewCtrl_.lock();
    auto account = root ? root->defaultAccount() : nullptr;
    if (!account)
        return {};
    return createPieChartData(parseTotals(groupedTotals(account, isExpense(incomeExpense), start, end), incomeExpense));
}

std::vector<TopReportRecord> PieChartValueBuilder::parseHistoryFromDict(
    const HistoryResult& history, const std::string& incomeExpense) const
{
    Totals totals;
    auto add = [&](const auto& rows) {
        for (const auto& row : rows)
            totals[row->text("category")] += row->decimal("amount");
    };
    if (isExpense(incomeExpense))
        add(history.expense);
    else
        add(history.income);
    return parseTotals(totals, incomeExpense);
}

std::vector<TopReportRecord> PieChartValueBuilder::parseTotals(
    const Totals& totals, const std::string& incomeExpense) const
{
    auto root = rootViewCtrl_.lock();
    auto account = root ? root->defaultAccount() : nullptr;
    auto context = account ? account->context() : nullptr;
    if (!context || totals.empty())
        return {};
    std::vector<TopReportRecord> records;
    // A row whose category is in no category row is not counted; a name the table holds twice
    // counts once.
    const auto table = categories(context, isExpense(incomeExpense));
    if (!table)
        return {};
    for (const auto& [name, category] : table->byName()) {
        auto found = totals.find(name);
        if (found == totals.end() || found->second.isZero())
            continue;
        records.push_back({ name, found->second, category.iconIdx });
    }
    std::stable_sort(records.begin(), records.end(),
        [](const TopReportRecord& a, const TopReportRecord& b) { return a.value_ > b.value_; });
    return records;
}

PieChartData PieChartValueBuilder::createPieChartData(const std::vector<TopReportRecord>& records)
{
    // Only positive totals make a pie: a category whose rows sum to zero or less has no share.
    std::vector<const TopReportRecord*> positive;
    base::Decimal total;
    for (const auto& record : records) {
        if (record.value_ > base::Decimal(0)) {
            positive.push_back(&record);
            total += record.value_;
        }
    }
    PieChartData data;
    if (positive.empty())
        return data;
    constexpr std::size_t kMaximumAllSlices = 8;
    constexpr std::size_t kMaximumSlices = 7;
    const bool split = positive.size() > kMaximumAllSlices;
    const double sum = total.toDouble();
    // The slices' running total, kept exact so that a share of exactly 95 % stays a slice.
    base::Decimal taken;
    double takenShare = 0;
    for (std::size_t j = 0; j < positive.size(); ++j) {
        const auto& record = *positive[j];
        const bool coversMost = taken * base::Decimal(100) > total * base::Decimal(95);
        const bool other = split && (coversMost || j >= kMaximumSlices);
        const double share = record.value_.toDouble() / sum;
        if (!other) {
            data.values_.push_back(share);
            data.category_.push_back(record.category_);
            data.icon_idx_.push_back(record.iconIdx_);
            data.realValues_.push_back(record.value_);
            taken += record.value_;
            takenShare += share;
            continue;
        }
        data.otherCategory_.push_back(record.category_);
        data.other_icon_idx_.push_back(record.iconIdx_);
        data.otherRealValues_.push_back(record.value_);
        data.otherValues_.push_back(0);
    }
    // Every other category carries the share the slices leave.
    const double rest = std::max(0.0, 1.0 - takenShare);
    std::fill(data.otherValues_.begin(), data.otherValues_.end(), rest);
    return data;
}

std::string PieChartValueBuilder::getCurrency(const base::Decimal& amount)
{
    base::NumberFormatter formatter;
    formatter.setUsesGroupingSeparator(false);
    formatter.setMinimumFractionDigits(2);
    formatter.setMaximumFractionDigits(2);
    return formatter.stringFromNumber(amount);
}
