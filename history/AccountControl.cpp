#include "history/AccountControl.h"

#include <algorithm>
#include <map>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "store/AccountManager.h"
#include "store/CategoryCache.h"
#include "store/StorePreferences.h"

namespace {

// The category both legs of a transfer between the user's own accounts are booked under: money
// moved, not spent.
constexpr const char* kTransferCategory = "Account Transfer";

// A text column of a fetched row; a null reads as the empty text, as an object's text() does.
std::string textAt(const data::ValueRows& rows, std::size_t row, int column)
{
    const auto* text = rows.at(row, std::size_t(column)).text();
    return text ? *text : std::string();
}

base::Decimal decimalAt(const data::ValueRows& rows, std::size_t row, int column)
{
    const auto* amount = rows.at(row, std::size_t(column)).decimal();
    return amount ? *amount : base::Decimal();
}

// The icon index of the expense category `name` among `categories`; nothing when none has it.
std::optional<std::int64_t> iconIndexOf(const CategoryCache::TablePtr& categories, const std::string& name)
{
    const auto* found = categories ? categories->find(name) : nullptr;
    if (!found)
        return std::nullopt;
    return found->iconIdx;
}

} // namespace

std::vector<std::shared_ptr<AccountRecord>> AccountControl::getAccountList() const
{
    return AccountManager().getAccountOrder();
}

base::Status AccountControl::updateAccountBalance() const
{
    return AccountManager().updateAccountBalance();
}

std::optional<PeriodBounds> AccountControl::getStartEndDate(base::Date date, int filterType) const
{
    VXDateTimeUtils utils;
    switch (filterType) {
    case 0: {
        auto calendar = base::Calendar::current();
        auto start = calendar.startOfDay(date);
        return PeriodBounds { start, calendar.startOfNextDay(date), utils.stringFromDate(start) };
    }
    case 1:
        return utils.getMonthStartEndForDate(date, ValidateWithCurrentDate::No);
    case 2:
        return utils.getFinancialYearStartEndForDate(date, ValidateWithCurrentDate::No);
    default:
        return std::nullopt;
    }
}

data::ValueRows AccountControl::expensesOfPeriod(const std::shared_ptr<AccountRecord>& account, base::Date date,
    int filterType, std::vector<data::FetchProperty> columns, std::vector<std::string> groupBy) const
{
    auto range = getStartEndDate(date, filterType);
    auto context = account ? account->context() : nullptr;
    if (!range || !context)
        return {};
    // Like every other period window, a running period ends at now unless the user shows
    // upcoming transactions; rows booked ahead are not spent yet. Transfers between the user's
    // own accounts are money moved, not spent.
    auto end = range->endDate;
    if (!StorePreferences::canShowUpcomingTransactions())
        end = std::min(end, base::Clock::now());
    data::FetchRequest request { "Expense" };
    request.setPredicate(
        data::Predicate::format("account = %@ and date >= %@ and date < %@ and (category == nil or category != %@)",
            { account, range->startDate, end, kTransferCategory }));
    request.setPropertiesToFetch(std::move(columns));
    request.setPropertiesToGroupBy(std::move(groupBy));
    base::Status error;
    auto rows = context->executeValueRowsFetchEx(request, error);
    if (!error.isOk())
        base::log("Dashboard fetch of expenses failed: " + error.message());
    return rows;
}

std::vector<ExpenseCategoryItem> AccountControl::getConsolidatedExpenseList(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    // The database sums each category's rows by the account and date index; a null category
    // joins the empty one, as the name it reads as.
    const auto totals = expensesOfPeriod(
        account, date, filterType, { "category", { "total", data::Expression::sum("amount") } }, { "category" });
    std::map<std::string, base::Decimal> byName;
    for (std::size_t row = 0; row < totals.size(); ++row)
        byName[textAt(totals, row, 0)] += decimalAt(totals, row, 1);
    if (byName.empty())
        return {};
    // The categories as last read (CategoryCache), whose rule for a name held twice is the one a
    // lookup by name follows.
    const auto icons = CategoryCache::shared().table(TransactionSide::Expense, account->context());
    std::vector<ExpenseCategoryItem> items;
    items.reserve(byName.size());
    for (auto& [name, amount] : byName)
        items.push_back({ name, amount, iconIndexOf(icons, name) });
    return items;
}

std::vector<HomeViewData> AccountControl::getTopCategoryList(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    auto items = getConsolidatedExpenseList(account, date, filterType);
    std::stable_sort(
        items.begin(), items.end(), [](const auto& left, const auto& right) { return left.amount_ > right.amount_; });
    std::vector<HomeViewData> list;
    list.reserve(items.size());
    for (const auto& item : items)
        list.push_back({ item.categoryName_, item.amount_, item.icon_idx_.value_or(0), std::nullopt });
    return list;
}

std::vector<HomeViewData> AccountControl::getTopExpenseList(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    // Only the columns an entry shows. Highest amount first; equal amounts newest first, and
    // rows of one date in the store's order.
    const auto rows = expensesOfPeriod(
        account, date, filterType, { data::FetchProperty::rowKey("key"), "category", "amount", "date" }, {});
    if (rows.size() == 0)
        return {};
    const auto icons = CategoryCache::shared().table(TransactionSide::Expense, account->context());
    std::vector<std::pair<HomeViewData, std::int64_t>> entries;
    entries.reserve(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        auto name = textAt(rows, row, 1);
        const auto* key = rows.at(row, 0).integer();
        const auto* when = rows.at(row, 3).date();
        const auto icon = iconIndexOf(icons, name).value_or(0);
        entries.push_back(
            { { std::move(name), decimalAt(rows, row, 2), icon, when ? *when : base::Date() }, key ? *key : 0 });
    }
    std::sort(entries.begin(), entries.end(), [](const auto& left, const auto& right) {
        if (left.first.amount_ != right.first.amount_)
            return left.first.amount_ > right.first.amount_;
        if (*left.first.date_ != *right.first.date_)
            return *left.first.date_ > *right.first.date_;
        return left.second < right.second;
    });
    std::vector<HomeViewData> list;
    list.reserve(entries.size());
    for (auto& entry : entries)
        list.push_back(std::move(entry.first));
    return list;
}
