#include "store/AccountManager.h"

#include <string_view>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"

#include "store/AccountReorderTable.h"
#include "store/AccountTable.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RecurringTemplateStore.h"
#include "store/ReminderOffsets.h"
#include "store/RowStamps.h"
#include "store/StoreContext.h"
#include "store/VlxEventKit.h"
#include "store/detail/BalanceDay.h"
#include "store/detail/Fetch.h"
#include "store/detail/InsertRow.h"
#include "store/detail/NewUUID.h"
#include "store/detail/UnitOfWork.h"

using store::detail::fetchFirst;
using store::detail::fetchObjects;

namespace {

// Inserts an account and saves it; on failure the insert is undone and nothing is answered.
std::shared_ptr<AccountRecord> insertAccount(const data::Dictionary& values)
{
    return store::detail::insertAndSave(StoreContext::get(), "Account", values);
}

// A name as names are compared for uniqueness: without spaces around it, ASCII letters lowered.
std::string foldedName(std::string_view name)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!name.empty() && isSpace(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back()))
        name.remove_suffix(1);
    std::string folded(name);
    for (auto& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}

} // namespace

std::vector<std::shared_ptr<AccountRecord>> AccountManager::getAccountList() const
{
    // The accounts are read for their balances: bring them to today first. Rows other programs
    // wrote are folded in by the sync pass, off the window's thread (bringAccountBalancesUpToDate).
    (void)store::detail::BalanceDay::bringToToday(StoreContext::get());
    return AccountTable().getAll();
}

std::vector<std::shared_ptr<AccountRecord>> AccountManager::getAccountOrder() const
{
    auto records = AccountReorderTable().getAll();
    if (!records)
        return {};
    auto accounts = convertAccountsToDict(getAccountList());
    std::vector<std::shared_ptr<AccountRecord>> ordered;
    for (const auto& record : *records) {
        auto found = accounts.find(record.accountId);
        if (found != accounts.end())
            ordered.push_back(found->second);
    }
    return ordered;
}

std::map<std::string, std::shared_ptr<AccountRecord>> AccountManager::convertAccountsToDict(
    const std::vector<std::shared_ptr<AccountRecord>>& accounts) const
{
    std::map<std::string, std::shared_ptr<AccountRecord>> byId;
    for (const auto& account : accounts)
        byId[account->text("accountId")] = account;
    return byId;
}

std::shared_ptr<AccountRecord> AccountManager::getDefaultAccount() const
{
    return fetchFirst(
        StoreContext::get(), "Account", data::Predicate::format("(isDefault == 1)"), { { "name", true } });
}

bool AccountManager::isAccountWithName(const std::string& name) const
{
    return getAccountForAccountName(name) != nullptr;
}

bool AccountManager::isAccountNameTaken(const std::string& name, const std::shared_ptr<AccountRecord>& except) const
{
    const auto wanted = foldedName(name);
    for (const auto& account : getAccountList()) {
        if (account != except && foldedName(account->text("name")) == wanted)
            return true;
    }
    return false;
}

bool AccountManager::isExists(const std::string& accountId) const
{
    return AccountTable().isExists(accountId);
}

std::shared_ptr<AccountRecord> AccountManager::getAccountForAccountName(const std::string& name) const
{
    return fetchFirst(StoreContext::get(), "Account", data::Predicate::format("(name == %@)", { name }));
}

std::shared_ptr<AccountRecord> AccountManager::getAccount(const std::string& accountId) const
{
    return fetchFirst(StoreContext::get(), "Account", data::Predicate::format("accountId == [c] %@", { accountId }));
}

std::shared_ptr<AccountRecord> AccountManager::getAccount(
    const std::string& accountId, const std::string& unixTimeStamp) const
{
    return fetchFirst(StoreContext::get(), "Account",
        data::Predicate::format("accountId == [c] %@ AND unixTimeStamp == [c] %@", { accountId, unixTimeStamp }));
}

std::shared_ptr<AccountRecord> AccountManager::createDefaultHomeAccount() const
{
    auto context = StoreContext::get();
    if (!context)
        return nullptr;
    std::shared_ptr<AccountRecord> account;
    context->performAndWait([&] {
        account = store::detail::insertRow(*context, "Account",
            { { "name", "Home" }, { "currencyCode", "USD" }, { "creationDate", base::Clock::now() }, { "isDefault", 1 },
                { "accountId", "Home" + store::detail::newUUIDText() },
                { "unixTimeStamp", RowStamps::unixTimeStampNow() }, { "modifiedTime", RowStamps::modifiedTimeNow() } });
    });
    return account;
}

std::shared_ptr<AccountRecord> AccountManager::addAccountWithName(
    const std::string& name, base::Date creationDate, const std::string& currencyCode, std::int64_t isDefault) const
{
    return AccountTable().add({ name, currencyCode, isDefault, creationDate });
}

std::shared_ptr<AccountRecord> AccountManager::addAccountWithName(const std::string& name, base::Date creationDate,
    const std::string& currencyCode, std::int64_t isDefault, const std::string& unixTimeStamp,
    const std::string& modifiedTime, const std::string& accountId) const
{
    return insertAccount({ { "name", name }, { "currencyCode", currencyCode }, { "isDefault", isDefault },
        { "creationDate", creationDate }, { "accountId", accountId }, { "unixTimeStamp", unixTimeStamp },
        { "modifiedTime", modifiedTime } });
}

std::shared_ptr<AccountRecord> AccountManager::addAccountId(const std::string& accountId) const
{
    return insertAccount({ { "accountId", accountId } });
}

base::Status AccountManager::setDefaultAccount(const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return base::Status::other("No account to make the default account");
    return store::detail::performAndSave(context, [&] {
        // Unread, the other defaults would stay beside the new one.
        base::Status error;
        auto defaults = fetchObjects(context, "Account", data::Predicate::format("isDefault != 0", {}), {}, error);
        if (!error.isOk())
            return error.withPrefix("The accounts could not be read: ");
        for (const auto& other : defaults) {
            if (other != account)
                other->setValue("isDefault", std::int64_t(0));
        }
        account->setValue("isDefault", std::int64_t(1));
        return base::Status::ok();
    });
}

base::Status AccountManager::saveContext() const
{
    return store::detail::saveOrRollBack(StoreContext::get());
}

base::Status AccountManager::saveAccount(const std::shared_ptr<AccountRecord>& account) const
{
    if (!account)
        return base::Status::other("No account to save");
    return store::detail::saveOrRollBack(account->context());
}

base::Status AccountManager::renameAccount(const std::shared_ptr<AccountRecord>& account, const std::string& name) const
{
    if (!account)
        return base::Status::other("No account to rename");
    if (auto context = account->context()) {
        context->performAndWait([&] {
            account->setValue("name", name);
            account->setValue("modifiedTime", RowStamps::modifiedTimeNow());
        });
    }
    return saveAccount(account);
}

base::Status AccountManager::emptyAccount(const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account->context();
    auto byAccount = data::Predicate::format("account = %@", { account });
    // Everything is read before anything goes: a list that cannot be read would be taken for an
    // empty one, and its rows would outlive the reset or the account.
    base::Status error;
    auto incomes = fetchObjects(context, "Income", byAccount, {}, error);
    std::vector<std::shared_ptr<data::Object>> expenses, templates, transfers;
    if (error.isOk())
        expenses = fetchObjects(context, "Expense", byAccount, {}, error);
    if (error.isOk())
        templates = fetchObjects(context, "RecurringTransactions", byAccount, {}, error);
    if (error.isOk())
        transfers = RecurringTemplateStore::recurringAccountTransfersForAccount(account, error);
    if (!error.isOk())
        return error.withPrefix("The account's rows could not be read: ");
    account->setValue("creationDate", base::Clock::now());
    for (const auto& income : incomes)
        IncomeControl().deleteIncome(income);
    for (const auto& expense : expenses)
        ExpenseControl().deleteExpense(expense);
    for (const auto& recurring : templates)
        RecurringTemplateStore::deleteRecurringTransaction(recurring);
    for (const auto& transfer : transfers) {
        // The transfer's reminder is a one-off event of its own; it goes with the transfer.
        auto notification = transfer->text("notification");
        if (ReminderOffsets::namesEvent(notification)) {
            if (auto eventKit = VlxEventKit::sharedManager())
                eventKit->deleteEventWithIdentifier(notification, services::EventSpan::ThisEvent);
        }
        RecurringTemplateStore::deleteRecurringAccountTransfer(transfer);
    }
    // With every row gone the totals are exactly zero, whatever the cache held before.
    account->setValue("totalIncome", base::Decimal());
    account->setValue("totalExpense", base::Decimal());
    return base::Status::ok();
}

base::Status AccountManager::resetAccount(const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return base::Status::other("No account to reset");
    return store::detail::performAndSave(context, [&] { return emptyAccount(account); });
}

base::Status AccountManager::deleteAccount(const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return base::Status::other("No account to delete");
    return store::detail::performAndSave(context, [&] {
        if (auto status = emptyAccount(account); !status.isOk())
            return status;
        context->deleteObject(account);
        return base::Status::ok();
    });
}

base::Decimal AccountManager::balanceOf(const AccountRecord& account)
{
    return account.decimal("totalIncome") - account.decimal("totalExpense");
}

base::Date AccountManager::totalsCountRowsBefore()
{
    return base::Calendar::current().startOfNextDay(base::Clock::now());
}

base::Status AccountManager::updateAccountBalance() const
{
    return store::detail::BalanceDay::recompute(StoreContext::get());
}

base::Status AccountManager::bringAccountBalancesUpToDate() const
{
    return store::detail::BalanceDay::bringUpToDate(StoreContext::get());
}

base::Status AccountManager::bringAccountBalancesToToday() const
{
    return store::detail::BalanceDay::bringToToday(StoreContext::get());
}
