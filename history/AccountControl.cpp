#include "history/AccountControl.h"

#include <algorithm>
#include <map>

#include "platform/base/Clock.h"
#include "store/AccountManager.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/StorePreferences.h"

namespace {

// The category both legs of a transfer between the user's own accounts are booked under: money
// moved, not spent.
constexpr const char* kTransferCategory = "Account Transfer";

std::optional<std::int64_t> iconIndexOf(const std::string& category)
{
    auto row = ExpenseCategoryControl().get(category);
    if (!row)
        return std::nullopt;
    return row->integer("iconIdx");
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
        auto start = utils.stripTimeFromDate(date);
        return PeriodBounds { start, utils.stripTimeFromDate(utils.addDays(1, start)), utils.stringFromDate(start) };
    }
    case 1:
        return utils.getMonthStartEndForDate(date, ValidateWithCurrentDate::No);
    case 2:
        return utils.getFinancialYearStartEndForDate(date, ValidateWithCurrentDate::No);
    default:
        return std::nullopt;
    }
}

std::vector<std::shared_ptr<Expense>> AccountControl::expensesOfPeriod(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    auto range = getStartEndDate(date, filterType);
    auto context = account ? account->context() : nullptr;
    if (!range || !context)
        return {};
    // Like every other period window, a running period ends at now unless the user shows
    // upcoming transactions; rows booked ahead are not spent yet.
    auto end = range->endDate;
    if (!StorePreferences::canShowUpcomingTransactions())
        end = std::min(end, base::Clock::now());
    return ExpenseControl().getExpenseFromContext(context,
        data::Predicate::format("date >= %@ and date < %@ and account = %@ and (category == nil or category != %@)",
            { range->startDate, end, account, kTransferCategory }),
        { { "date", false } });
}

std::vector<ExpenseCategoryItem> AccountControl::getConsolidatedExpenseList(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    std::map<std::string, ExpenseCategoryItem> byName;
    for (const auto& row : expensesOfPeriod(account, date, filterType)) {
        auto name = row->text("category");
        auto found = byName.find(name);
        if (found == byName.end()) {
            byName.emplace(name, ExpenseCategoryItem { name, row->decimal("amount"), iconIndexOf(name) });
            continue;
        }
        found->second.amount_ = found->second.amount_ + row->decimal("amount");
    }
    std::vector<ExpenseCategoryItem> items;
    for (auto& [name, item] : byName)
        items.push_back(std::move(item));
    return items;
}

std::vector<HomeViewData> AccountControl::getTopCategoryList(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    auto items = getConsolidatedExpenseList(account, date, filterType);
    std::stable_sort(
        items.begin(), items.end(), [](const auto& left, const auto& right) { return left.amount_ > right.amount_; });
    std::vector<HomeViewData> list;
    for (const auto& item : items)
        list.push_back({ item.categoryName_, item.amount_, item.icon_idx_.value_or(0), std::nullopt });
    return list;
}

std::vector<HomeViewData> AccountControl::getTopExpenseList(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    std::vector<HomeViewData> list;
    std::map<std::string, std::optional<std::int64_t>> icons;
    for (const auto& row : expensesOfPeriod(account, date, filterType)) {
        auto name = row->text("category");
        auto icon = icons.find(name);
        if (icon == icons.end())
            icon = icons.emplace(name, iconIndexOf(name)).first;
        list.push_back({ name, row->decimal("amount"), icon->second.value_or(0), row->date("date") });
    }
    std::stable_sort(
        list.begin(), list.end(), [](const auto& left, const auto& right) { return left.amount_ > right.amount_; });
    return list;
}
