#include "history/HistoryController.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"

#include "accounts/AmountFormatter.h"
#include "recurring/AutoTransactionController.h"
#include "reports/ReportPeriod.h"
#include "store/CategoryCache.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/TransferLegs.h"
#include "store/VXDateTimeUtils.h"

namespace {

enum Kind { Day = 0, Week = 1, Month = 2, Year = 3, All = 4 };

// "0 items", "1 item", "2 items".
std::string itemsText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " item" : " items");
}

base::Decimal sumOf(const std::vector<data::Value>& amounts)
{
    auto total = base::Decimal::fromString("0.00").value();
    for (const auto& amount : amounts)
        total = total + (amount.decimal() ? *amount.decimal() : base::Decimal::zero());
    return total;
}

// The report period of a History kind; nothing for "all" and unknown kinds.
std::optional<ReportPeriodKind> historyPeriod(int filterType)
{
    switch (filterType) {
    case Day:
        return ReportPeriodKind::Day;
    case Week:
        return ReportPeriodKind::Week;
    case Month:
        return ReportPeriodKind::Month;
    case Year:
        return ReportPeriodKind::Year;
    default:
        return std::nullopt;
    }
}

base::Date step(base::Date date, int filterType, int direction)
{
    auto period = historyPeriod(filterType);
    return period ? ReportPeriod::step(*period, date, direction) : date;
}

// Deletes `row` with `Control` on the global queue, saves, refreshes the account's recent
// transactions and then calls `done` (on that queue) with the save's result: when the save
// failed, the delete was rolled back and the row is still stored. A row without a context, or
// deleted since the request, is left alone.
template <typename Control>
void deleteInBackground(const std::shared_ptr<data::Object>& row,
    void (Control::*remove)(const std::shared_ptr<data::Object>&) const, HistoryController::DeleteDone done)
{
    // Awaited by the main queue until it ends, as every save handed to a worker is: a driver that
    // pumps the queue until idle waits for its answer.
    base::Dispatch::globalThenMain([row, remove, done = std::move(done)]() -> std::function<void()> {
        auto context = row ? row->context() : nullptr;
        base::Status saved;
        if (context) {
            context->performAndWait([&] {
                // A row deleted since the request stays deleted; deleting it again would take its
                // amount from the account's total a second time.
                if (row->isDeleted())
                    return;
                Control control;
                (control.*remove)(row);
                saved = control.saveContext(context);
            });
        }
        if (done)
            done(saved);
        return {};
    });
}

} // namespace

std::vector<std::shared_ptr<data::Object>> HistoryController::getTransactionList(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType)
{
    setAmountFormatter(account);
    switch (filterType) {
    case Day:
        return mergeAndSort(getTransactionForDay(date, account));
    case Week:
        return mergeAndSort(getTransactionForWeek(date, account));
    case Month:
        return mergeAndSort(getTransactionForMonth(date, account));
    case Year:
        return mergeAndSort(getTransactionForYear(date, account));
    case All:
        return mergeAndSort(getAllTransactionForAccount(account));
    default:
        headerData_ = {};
        return {};
    }
}

HistoryListing HistoryController::getHistoryListing(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType)
{
    HistoryControl history;
    HistoryTable table;
    switch (filterType) {
    case Day:
        table = history.getHistoryTableForDay(date, account);
        break;
    case Week:
        table = history.getHistoryTableForWeek(date, account);
        break;
    case Month:
        table = history.getHistoryTableForMonth(date, account);
        break;
    case Year:
        table = history.getHistoryTableForYear(date, account);
        break;
    case All:
        table = history.getAllHistoryTableForAccount(account);
        table.datestring = "All";
        break;
    default:
        return {};
    }
    HistoryController controller;
    controller.setAmountFormatter(account);
    auto listing = controller.listingFrom(table, account ? account->context() : nullptr);
    listing.changesAt = table.changesAt;
    return listing;
}

HistoryListing HistoryController::listingFrom(const HistoryTable& table, const std::shared_ptr<data::Context>& context)
{
    // The rows are copied and summed in one pass over each kind's table; each comes newest first,
    // so merging the two (incomes first on equal dates) is the stable sort by date.
    HistoryListing listing;
    base::Decimal sums[2] = { base::Decimal::fromString("0.00").value(), base::Decimal::fromString("0.00").value() };
    std::vector<HistoryRow> kinds[2];
    const data::ValueRows* tables[2] = { &table.income, &table.expense };
    for (int kind = 0; kind < 2; ++kind) {
        const auto& rows = *tables[kind];
        kinds[kind].reserve(rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            auto text = [&](int column) {
                const auto* value = rows.at(row, std::size_t(column)).text();
                return value ? *value : std::string();
            };
            const auto* key = rows.at(row, HistoryTable::Key).integer();
            const auto* amount = rows.at(row, HistoryTable::Amount).decimal();
            const auto* when = rows.at(row, HistoryTable::Date).date();
            sums[kind] = sums[kind] + (amount ? *amount : base::Decimal::zero());
            kinds[kind].push_back(
                HistoryRow::fromValues(kind == 0 ? HistoryRow::Kind::Income : HistoryRow::Kind::Expense, key ? *key : 0,
                    text(HistoryTable::Identity), context, text(HistoryTable::Category),
                    amount ? *amount : base::Decimal(), when ? *when : base::Date(), text(HistoryTable::Comments)));
        }
    }
    setHeader(table.datestring.value_or(""), kinds[0].size(), kinds[1].size(), sums[0], sums[1]);
    listing.header = headerData_;
    listing.rows.reserve(kinds[0].size() + kinds[1].size());
    std::merge(std::make_move_iterator(kinds[0].begin()), std::make_move_iterator(kinds[0].end()),
        std::make_move_iterator(kinds[1].begin()), std::make_move_iterator(kinds[1].end()),
        std::back_inserter(listing.rows),
        [](const HistoryRow& left, const HistoryRow& right) { return left.date() > right.date(); });
    return listing;
}

void HistoryController::setHeader(const std::string& caption, std::size_t incomeCount, std::size_t expenseCount,
    const base::Decimal& incomeSum, const base::Decimal& expenseSum)
{
    auto format = [&](const base::Decimal& sum) { return AmountFormatter::amountText(amountFormatter_.get(), sum); };
    headerData_ = {};
    headerData_.historyDate_ = caption;
    headerData_.totalIncomeCount_ = itemsText(incomeCount);
    headerData_.totalExpenseCount_ = itemsText(expenseCount);
    headerData_.totalIncomeAmount_ = format(incomeSum);
    headerData_.totalExpenseAmount_ = format(expenseSum);
}

HistoryResult HistoryController::getTransactionForDay(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return HistoryControl().getHistoryForDay(date, account);
}

HistoryResult HistoryController::getTransactionForWeek(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return HistoryControl().getHistoryForWeek(date, account);
}

HistoryResult HistoryController::getTransactionForMonth(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return HistoryControl().getHistoryForMonth(date, account);
}

HistoryResult HistoryController::getTransactionForYear(
    base::Date date, const std::shared_ptr<AccountRecord>& account) const
{
    return HistoryControl().getHistoryForYear(date, account);
}

HistoryResult HistoryController::getAllTransactionForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    auto result = HistoryControl().getAllHistoryForAccount(account);
    result.datestring = "All";
    return result;
}

std::vector<std::shared_ptr<data::Object>> HistoryController::mergeAndSort(const HistoryResult& result)
{
    // Each row's amount and date are read once, a list under one lock, rather than a lock per value.
    auto incomeSum = sumOf(data::Object::valuesForKey(result.income, "amount"));
    auto expenseSum = sumOf(data::Object::valuesForKey(result.expense, "amount"));
    setHeader(result.datestring.value_or(""), result.income.size(), result.expense.size(), incomeSum, expenseSum);

    // The sort compares the dates read, not the rows (a lock and a copy per comparison). The store
    // gives each kind newest first, and then merging the two is the stable sort, in one pass.
    std::vector<std::pair<base::Date, const std::shared_ptr<data::Object>*>> dated;
    dated.reserve(result.income.size() + result.expense.size());
    for (const auto* rows : { &result.income, &result.expense }) {
        const auto dates = data::Object::valuesForKey(*rows, "date");
        for (std::size_t i = 0; i < rows->size(); ++i)
            dated.emplace_back(dates[i].date() ? *dates[i].date() : base::Date(), &(*rows)[i]);
    }
    auto newestFirst = [](const auto& left, const auto& right) { return left.first > right.first; };
    const auto expenses = dated.begin() + static_cast<std::ptrdiff_t>(result.income.size());
    if (std::is_sorted(dated.begin(), expenses, newestFirst) && std::is_sorted(expenses, dated.end(), newestFirst))
        std::inplace_merge(dated.begin(), expenses, dated.end(), newestFirst);
    else
        std::stable_sort(dated.begin(), dated.end(), newestFirst);
    std::vector<std::shared_ptr<data::Object>> merged;
    merged.reserve(dated.size());
    for (const auto& [date, row] : dated)
        merged.push_back(*row);
    return merged;
}

void HistoryController::setAmountFormatter(const std::shared_ptr<AccountRecord>& account)
{
    // The app's one rule for an account's amounts; without an account the sums show as plain numbers.
    amountFormatter_ = account ? AmountFormatter().getNumberFormatter(account) : nullptr;
}

base::Date HistoryController::getNextDate(base::Date date, int filterType) const
{
    return step(date, filterType, 1);
}

base::Date HistoryController::getPrevDate(base::Date date, int filterType) const
{
    return step(date, filterType, -1);
}

std::optional<bool> HistoryController::enableButton(base::Date date, int filterType) const
{
    switch (filterType) {
    case Day:
        return updateHistoryForDate(date);
    case Week:
        return updateHistoryForWeek(date);
    case Month:
        return updateHistoryForMonth(date);
    case Year:
        return updateaHistoryForYear(date);
    default:
        return std::nullopt;
    }
}

bool HistoryController::updateHistoryForDate(base::Date date) const
{
    auto showUpcoming = AutoTransactionController::canShowUpcomingTransactions();
    // Moving past the current financial year books the repeating items that fall there.
    auto validate = showUpcoming ? ValidateWithCurrentDate::No : ValidateWithCurrentDate::Yes;
    auto year = VXDateTimeUtils().getFinancialYearStartEndForDate(base::Clock::now(), validate);
    if (date > year.endDate)
        (void)AutoTransactionController().updateRecurringTrans();
    if (showUpcoming)
        return true;
    return ReportPeriod::canStepForward(ReportPeriodKind::Day, date);
}

bool HistoryController::updateHistoryForWeek(base::Date date) const
{
    if (AutoTransactionController::canShowUpcomingTransactions())
        return true;
    return ReportPeriod::canStepForward(ReportPeriodKind::Week, date);
}

bool HistoryController::updateHistoryForMonth(base::Date date) const
{
    if (AutoTransactionController::canShowUpcomingTransactions())
        return true;
    return ReportPeriod::canStepForward(ReportPeriodKind::Month, date);
}

bool HistoryController::updateaHistoryForYear(base::Date date) const
{
    if (AutoTransactionController::canShowUpcomingTransactions())
        return true;
    return ReportPeriod::canStepForward(ReportPeriodKind::Year, date);
}

void HistoryController::deleteIncome(const std::shared_ptr<Income>& row, HistoryController::DeleteDone done) const
{
    deleteInBackground(row, &IncomeControl::deleteIncome, std::move(done));
}

void HistoryController::deleteExpense(const std::shared_ptr<Expense>& row, HistoryController::DeleteDone done) const
{
    deleteInBackground(row, &ExpenseControl::deleteExpense, std::move(done));
}

void HistoryController::deleteRow(const HistoryRow& row, HistoryController::DeleteDone done) const
{
    if (isTransferLeg(row)) {
        deleteTransfer(row, std::move(done));
        return;
    }
    if (row.isIncome())
        deleteIncome(row.object(), std::move(done));
    else
        deleteExpense(row.object(), std::move(done));
}

std::int64_t HistoryController::categoryIconIdxFor(const HistoryRow& row) const
{
    const auto side = row.isIncome() ? TransactionSide::Income : TransactionSide::Expense;
    auto category = CategoryCache::shared().find(side, row.category());
    return category ? category->iconIdx : 0;
}

std::shared_ptr<AccountRecord> HistoryController::transferTwinAccount(const HistoryRow& row) const
{
    return TransferLegs::twinAccountOf(row.object());
}

bool HistoryController::isTransferLeg(const HistoryRow& row) const
{
    return TransferLegs::twinOf(row.object()) != nullptr;
}

void HistoryController::deleteTransfer(const HistoryRow& row, HistoryController::DeleteDone done) const
{
    base::Dispatch::globalThenMain([row = row.object(), done = std::move(done)]() -> std::function<void()> {
        // Both sides go in one save, or neither does: one side alone would leave the money nowhere.
        auto status = TransferLegs::deleteWithTwin(row);
        if (!status.isOk())
            base::log("The transfer was not deleted: " + status.message());
        if (done)
            done(status);
        return {};
    });
}
