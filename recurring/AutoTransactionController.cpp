#include "recurring/AutoTransactionController.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

#include "recurring/AccountTransferControl.h"
#include "recurring/RecurringExpenseControl.h"
#include "recurring/RecurringIncomeControl.h"
#include "recurring/RecurringTransactionsControl.h"
#include "recurring/detail/RecurringGenerator.h"
#include "recurring/detail/RecurringSave.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/StoreContext.h"
#include "store/StorePreferences.h"

RecurringPassResult AutoTransactionController::updateRecurringTrans() const
{
    auto pass = RecurringPassGate::tryEnter();
    if (!pass)
        return RecurringPassResult::AlreadyRunning;
    RecurringTransactionsControl templates;
    for (const auto& account : AccountManager().getAccountList()) {
        auto result = templates.updateRecurringTransForAccount(account);
        if (result != RecurringPassResult::Done)
            return result;
    }
    return AccountTransferControl().updateRecurringAccountTransfer(StoreContext::get());
}

base::Status AutoTransactionController::deleteRecurrTransaction(
    const std::shared_ptr<RecurringTransactions>& recurring) const
{
    auto context = recurring ? recurring->context() : nullptr;
    if (!context)
        return base::Status::other("The template has no context");
    base::Status status;
    // Under the context's lock a running pass cannot book between the two deletions; it sees
    // the template deleted at its next save.
    context->performAndWait([&] {
        if (recurring->isDeleted())
            return;
        // Without its rows taken away the template must stay: deleting it alone would leave them
        // booked after now with nothing to take them away.
        if (recurring->integer("expired") == 0) {
            using Generator = recurring::detail::RecurringGenerator;
            status = Generator::of(*recurring).deleteRows(recurring, base::Clock::now());
            if (!status.isOk()) {
                base::log("A recurring template was not deleted: " + status.message());
                return;
            }
        }
        RecurringTransactionsControl().deleteRecurrTransaction(recurring);
        status = recurring::detail::saveOrRollBack(context, "the deletion of a recurring template");
    });
    return status;
}

std::vector<std::shared_ptr<data::Object>> AutoTransactionController::getRecentTransactionsForAccount(
    const std::shared_ptr<AccountRecord>& account, std::size_t limit) const
{
    auto rows = getRecentIncomeForAccount(account, limit);
    auto expenses = getRecentExpenseForAccount(account, limit);
    rows.insert(rows.end(), expenses.begin(), expenses.end());
    std::stable_sort(rows.begin(), rows.end(),
        [](const auto& left, const auto& right) { return left->date("date") > right->date("date"); });
    if (rows.size() > limit)
        rows.resize(limit);
    return rows;
}

std::vector<std::shared_ptr<Income>> AutoTransactionController::getRecentIncomeForAccount(
    const std::shared_ptr<AccountRecord>& account, std::size_t limit) const
{
    if (!account || limit == 0)
        return {};
    return IncomeControl().getRecentIncomeTransactionsForAccount(account, limit);
}

std::vector<std::shared_ptr<Expense>> AutoTransactionController::getRecentExpenseForAccount(
    const std::shared_ptr<AccountRecord>& account, std::size_t limit) const
{
    if (!account || limit == 0)
        return {};
    return ExpenseControl().getRecentExpenseTransactionsForAccount(account, limit);
}

std::optional<std::vector<std::shared_ptr<RecurringTransactions>>>
AutoTransactionController::getRecurringTansactionsForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    return RecurringTransactionsControl().getAllRecurringTransForAccount(account);
}

std::optional<std::vector<std::shared_ptr<RecurringTransactions>>>
AutoTransactionController::getRecurringTansactions() const
{
    return RecurringTransactionsControl().getAllRecurringTrans(StoreContext::get());
}

std::vector<std::shared_ptr<RecurringAccountTransfer>> AutoTransactionController::getRecurringAccTransferForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    return AccountTransferControl().getAllRecurringAccTransferForAccount(account);
}

std::optional<std::vector<std::shared_ptr<RecurringAccountTransfer>>>
AutoTransactionController::getRecurringAccTransfers() const
{
    auto transfers = AccountTransferControl().getAllRecurringAccountTransfer(StoreContext::get());
    if (transfers) {
        std::stable_sort(transfers->begin(), transfers->end(),
            [](const auto& a, const auto& b) { return b->date("startDate") < a->date("startDate"); });
    }
    return transfers;
}

base::Status AutoTransactionController::deleteRecurringIncomeExpenseAfterCurrentFinancialYear() const
{
    auto account = AccountManager().getDefaultAccount();
    if (!account)
        return base::Status::ok();
    RecurringTransactionsControl templates;
    auto status = RecurringIncomeControl().deleteRecurringIncomeAfterCurrentFinancialYear(
        templates.getRecurringIncomeForAccount(account));
    if (!status.isOk())
        return status;
    return RecurringExpenseControl().deleteRecurringExpenseAfterCurrentFinancialYear(
        templates.getRecurringExpenseForAccount(account));
}

base::Status AutoTransactionController::deleteRecurringIncomeExpenseForRestoreAfterCurrentDate() const
{
    RecurringTransactionsControl templates;
    for (const auto& account : AccountManager().getAccountList()) {
        auto status = RecurringIncomeControl().deleteRecurringIncomeAfterCurrentDay(
            templates.getRecurringIncomeForAccount(account));
        if (!status.isOk())
            return status;
        status = RecurringExpenseControl().deleteRecurringExpenseAfterCurrentDay(
            templates.getRecurringExpenseForAccount(account));
        if (!status.isOk())
            return status;
    }
    return base::Status::ok();
}

void AutoTransactionController::updateRecurringTransactionsDidFinished() const
{
    if (auto target = delegate_.lock())
        target->updateRecurringTransactionsDidFinished();
}

bool AutoTransactionController::canShowUpcomingTransactions()
{
    return StorePreferences::canShowUpcomingTransactions();
}

void AutoTransactionController::setShowUpcomingTransactions(bool show)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(std::string(show ? "Yes" : "No")), "kShowUpcomingTransactions");
    defaults.synchronize();
}

bool AutoTransactionController::appPassCodeEnabled()
{
    return base::Defaults::standard().boolForKey("kAppPasscodeEnabled");
}
