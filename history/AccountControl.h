#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "history/ExpenseCategoryItem.h"
#include "store/HomeViewData.h"
#include "store/PurseAppModel.h"
#include "store/VXDateTimeUtils.h"

// The dashboard's questions: the accounts in the user's order, the range of a day, month or
// financial year around a date, and one account's expenses of that range ranked by category
// and by amount. Only expenses count (negative opening balances included, under their category
// names); a transfer to another of the user's accounts is not spending and never counts. Period
// kinds: 0 day, 1 month, 2 financial year; the lists of a running period end at now unless
// upcoming transactions are shown. Made per use; holds nothing. Any thread.
class AccountControl {
public:
    std::vector<std::shared_ptr<AccountRecord>> getAccountList() const;
    [[nodiscard]] base::Status updateAccountBalance() const;

    // [start, end) of the period around the date, not capped at now, with its caption; nothing
    // for an unknown kind.
    std::optional<PeriodBounds> getStartEndDate(base::Date date, int filterType) const;

    // One item per category spent in, in no defined order.
    std::vector<ExpenseCategoryItem> getConsolidatedExpenseList(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const;
    // Category totals, highest first (no date).
    std::vector<HomeViewData> getTopCategoryList(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const;
    // Single expenses, highest amount first.
    std::vector<HomeViewData> getTopExpenseList(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const;

private:
    // The account's expenses of the period as `columns`, grouped by `groupBy` (none: a row each),
    // in one statement; no rows for an unknown kind, no account or a failed fetch (logged).
    data::ValueRows expensesOfPeriod(const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType,
        std::vector<data::FetchProperty> columns, std::vector<std::string> groupBy) const;
};
