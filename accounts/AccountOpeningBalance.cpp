#include "accounts/AccountOpeningBalance.h"

#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"

#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/ReminderOffsets.h"
#include "store/StoreContext.h"

namespace {

data::Predicate markedRowsOf(const std::shared_ptr<AccountRecord>& account)
{
    return data::Predicate::format("account = %@ AND isOpeningBalance == 1 AND category == %@",
        { account, std::string(AccountOpeningBalance::kCategory) });
}

const std::vector<data::SortDescriptor> kNewestFirst { { "date", false }, { "creationDate", false } };

base::Decimal sum(const std::vector<std::shared_ptr<data::Object>>& rows)
{
    base::Decimal total;
    for (const auto& row : rows)
        total = total + row->decimal("amount");
    return total;
}

// The cached totals of the account, summed afresh by the one rule of the store.
void recomputeTotals(const std::shared_ptr<AccountRecord>& account)
{
    account->setValue("totalIncome", IncomeControl().getIncomeTotalForAccount(account));
    account->setValue("totalExpense", ExpenseControl().getExpenseTotalForAccount(account));
}

} // namespace

base::Status AccountOpeningBalance::markEarlierOpeningBalances() const
{
    constexpr const char* kMarkedKey = "kOpeningBalancesMarked";
    auto& defaults = base::Defaults::standard();
    if (defaults.boolForKey(kMarkedKey))
        return base::Status::ok();
    auto context = StoreContext::get();
    if (!context)
        return base::Status::other("There is no store to mark the opening balances in");
    const auto unmarked
        = data::Predicate::format("category == %@ AND isOpeningBalance != 1", { std::string(kCategory) });
    // Unread rows would stay unmarked for good: the flag below says the marking was done.
    base::Status error;
    context->performAndWait([&] {
        auto incomes = IncomeControl().getIncomeFromContext(context, unmarked, {}, error);
        if (!error.isOk())
            return;
        auto expenses = ExpenseControl().getExpenseFromContext(context, unmarked, {}, error);
        if (!error.isOk())
            return;
        for (const auto& row : incomes)
            row->setValue("isOpeningBalance", std::int64_t(1));
        for (const auto& row : expenses)
            row->setValue("isOpeningBalance", std::int64_t(1));
    });
    if (!error.isOk())
        return error.withPrefix("The opening balances could not be read: ");
    auto status = IncomeControl().saveContext(context);
    if (status.isOk()) {
        defaults.setBool(true, kMarkedKey);
        (void)defaults.synchronize();
    }
    return status;
}

base::Decimal AccountOpeningBalance::getCategoryAmount(const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    const auto income = sum(IncomeControl().getIncomeFromContext(context, markedRowsOf(account), {}));
    if (!income.isZero())
        return income;
    return base::Decimal() - sum(ExpenseControl().getExpenseFromContext(context, markedRowsOf(account), {}));
}

void AccountOpeningBalance::insert(
    const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const
{
    const auto now = base::Clock::now();
    const std::string noReminder(ReminderOffsets::kNoReminder);
    auto row = isPositive
        ? IncomeControl().addNewIncomeWithAmount(amount, kCategory, now, noReminder, "", nullptr, account)
        : ExpenseControl().addNewExpenseWithAmount(amount, kCategory, now, noReminder, "", nullptr, account);
    if (row)
        row->setValue("isOpeningBalance", std::int64_t(1));
}

base::Status AccountOpeningBalance::saveInitialBal(
    const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return base::Status::other("No account for the opening balance");
    context->performAndWait([&] { insert(account, isPositive, amount); });
    return IncomeControl().saveContext(context);
}

base::Status AccountOpeningBalance::updateBalance(
    const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return base::Status::other("No account for the opening balance");
    // Unread, the balance would be taken for none: a second one added, the other kind's left.
    base::Status error;
    context->performAndWait([&] {
        auto incomes = IncomeControl().getIncomeFromContext(context, markedRowsOf(account), kNewestFirst, error);
        if (!error.isOk())
            return;
        auto expenses = ExpenseControl().getExpenseFromContext(context, markedRowsOf(account), kNewestFirst, error);
        if (!error.isOk())
            return;
        auto& same = isPositive ? incomes : expenses;
        auto& other = isPositive ? expenses : incomes;
        if (same.empty())
            insert(account, isPositive, amount);
        else
            same.front()->setValue("amount", amount);
        if (!other.empty()) {
            if (isPositive)
                ExpenseControl().deleteExpense(other.front());
            else
                IncomeControl().deleteIncome(other.front());
        }
        recomputeTotals(account);
    });
    if (!error.isOk())
        return error.withPrefix("The opening balance could not be read: ");
    return IncomeControl().saveContext(context);
}
