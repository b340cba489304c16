#include "accounts/screens/AccountSummaryManager.h"

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"

#include "accounts/AccountOpeningBalance.h"
#include "accounts/AccountReordering.h"
#include "accounts/AmountFormatter.h"
#include "history/DashboardAccountSettings.h"
#include "interface/AppFrame.h"
#include "interface/ConfirmAlert.h"
#include "interface/MessageAlert.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/VXDateTimeUtils.h"

void AccountSummaryManager::setAsDefault(const std::shared_ptr<AccountRecord>& account, std::function<void(bool)> done)
{
    if (!account) {
        if (done)
            done(false);
        return;
    }
    const auto answer = [root = rootViewCtrl_, done](base::Status status) {
        if (!status.isOk()) {
            base::log("AccountSummaryManager -> the default account could not be saved: " + status.message());
            showMessage(base::L("The default account could not be changed."));
        } else if (auto frame = root.lock()) {
            frame->processDefaultAccount();
        }
        if (done)
            done(status.isOk());
    };
    if (!save_.start<base::Status>([account] { return AccountManager().setDefaultAccount(account); }, answer))
        answer(base::Status::refused("another change of the accounts is being saved"));
}

void AccountSummaryManager::fillAccountDetails(
    const std::shared_ptr<AccountRecord>& account, const DetailsCompletion& completion) const
{
    if (!account || !completion)
        return;
    const auto date = VXDateTimeUtils().stringFromDate(account->date("creationDate"));
    auto formatter = AmountFormatter().getNumberFormatter(account);
    const auto income = IncomeControl().getIncomeTotalForAccount(account);
    const auto expense = ExpenseControl().getExpenseTotalForAccount(account);
    completion(AmountFormatter::amountText(formatter.get(), income - expense),
        AmountFormatter::amountText(formatter.get(), income), AmountFormatter::amountText(formatter.get(), expense),
        date);
}

void AccountSummaryManager::resetAccount(
    const std::shared_ptr<AccountRecord>& account, std::function<void(const base::Status&)> completion)
{
    if (!account)
        return;
    const auto message
        = base::L("All of your data for '%@' will be deleted. Do you want to proceed ?", { account->text("name") });
    ConfirmAlert::show({ .message = message,
        .goAhead = base::L("OK"),
        .confirmed =
            [manager = *this, account, completion]() mutable {
                const auto answer = [completion](base::Status done) {
                    if (!done)
                        showMessage(base::L("The account could not be reset."));
                    if (completion)
                        completion(done);
                };
                if (!manager.save_.start<base::Status>([manager, account] { return manager.reset(account); }, answer))
                    answer(base::Status::refused("another change of the accounts is being saved"));
            },
        .cancelled =
            [completion] {
                if (completion)
                    completion(base::Status::refused("the user kept the account as it is"));
            } });
}

base::Status AccountSummaryManager::reset(const std::shared_ptr<AccountRecord>& account) const
{
    return AccountManager().resetAccount(account);
}

bool AccountSummaryManager::isDefaultAccount(const std::shared_ptr<AccountRecord>& account) const
{
    if (!account)
        return false;
    if (account->integer("isDefault") == 1)
        return true;
    auto root = rootViewCtrl_.lock();
    return root && root->defaultAccount() == account;
}

base::Status AccountSummaryManager::deleteAccount(const std::shared_ptr<AccountRecord>& account) const
{
    if (!account)
        return base::Status::other("No account to delete");
    if (isDefaultAccount(account))
        return base::Status::other("The default account cannot be deleted");
    return removeAccount(account);
}

void AccountSummaryManager::deleteAccount(
    const std::shared_ptr<AccountRecord>& account, std::function<void(const base::Status&)> completion)
{
    const auto answer = [completion](base::Status status) {
        if (completion)
            completion(status);
    };
    if (!account)
        return answer(base::Status::other("No account to delete"));
    if (isDefaultAccount(account))
        return answer(base::Status::other("The default account cannot be deleted"));
    if (!save_.start<base::Status>([account] { return removeAccount(account); }, answer))
        answer(base::Status::refused("another change of the accounts is being saved"));
}

base::Status AccountSummaryManager::removeAccount(const std::shared_ptr<AccountRecord>& account)
{
    const auto accountId = account->text("accountId");
    if (auto status = AccountManager().deleteAccount(account); !status.isOk())
        return status;
    // The account is gone; its order row and dashboard setting follow. Should the order row
    // stay, the account list skips rows without an account.
    if (auto status = AccountReordering().remove(accountId); !status.isOk())
        base::log("AccountSummaryManager -> the order row of a deleted account stays: " + status.message());
    DashboardAccountSettings().removeAccount(accountId);
    return base::Status::ok();
}

std::string AccountSummaryManager::currencyForNewAccount() const
{
    auto root = rootViewCtrl_.lock();
    auto defaultAccount = root ? root->defaultAccount() : AccountManager().getDefaultAccount();
    return defaultAccount ? defaultAccount->text("currencyCode") : std::string("USD");
}

std::shared_ptr<AccountRecord> AccountSummaryManager::addAccount(
    const std::string& name, const std::string& currency) const
{
    auto account = AccountManager().addAccountWithName(name, base::Clock::now(), currency, 0);
    if (!account)
        return nullptr;
    const auto accountId = account->text("accountId");
    DashboardAccountSettings().addAccount(accountId);
    if (auto status = AccountReordering().appendAccount(accountId, name); !status.isOk())
        base::log("AccountSummaryManager -> the new account has no place in the order yet: " + status.message());
    return account;
}

base::Status AccountSummaryManager::saveInitialBal(
    const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const
{
    return AccountOpeningBalance().saveInitialBal(account, isPositive, amount);
}

base::Status AccountSummaryManager::updateBalance(
    const std::shared_ptr<AccountRecord>& account, bool isPositive, const base::Decimal& amount) const
{
    return AccountOpeningBalance().updateBalance(account, isPositive, amount);
}

base::Status AccountSummaryManager::updateAccount(
    const std::shared_ptr<AccountRecord>& account, const std::string& name) const
{
    return AccountManager().renameAccount(account, name);
}

base::Decimal AccountSummaryManager::getCategoryAmount(const std::shared_ptr<AccountRecord>& account) const
{
    return AccountOpeningBalance().getCategoryAmount(account);
}

void AccountSummaryManager::showMessage(const std::string& message)
{
    MessageAlert::show("", message);
}
