#include "interface/accounts/AccountSelectionManager.h"

#include "interface/AppFrame.h"
#include "store/AccountManager.h"

AccountSelectionManager& AccountSelectionManager::instance()
{
    static AccountSelectionManager shared;
    return shared;
}

const std::vector<std::shared_ptr<AccountRecord>>& AccountSelectionManager::accountList()
{
    if (!loaded_)
        loadAccountList();
    return accountsArr_;
}

void AccountSelectionManager::loadAccountList()
{
    accountsArr_ = AccountManager().getAccountList();
    loaded_ = true;
}

std::shared_ptr<AccountRecord> AccountSelectionManager::getDefaultAccount() const
{
    auto root = rootViewCtrl_.lock();
    return root ? root->defaultAccount() : nullptr;
}

base::Status AccountSelectionManager::setDefaultAccount(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return base::Status::other("No account to make the default account");
    auto status = AccountManager().setDefaultAccount(account);
    if (!status.isOk())
        return status;
    if (auto root = rootViewCtrl_.lock())
        root->processDefaultAccount();
    return status;
}

void AccountSelectionManager::reset()
{
    rootViewCtrl_.reset();
    accountsArr_.clear();
    loaded_ = false;
}
