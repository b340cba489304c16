#include "interface/accounts/AccountSelectionManager.h"

#include "interface/AppCentral.h"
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

void AccountSelectionManager::setDefaultAccount(
    const std::shared_ptr<AccountRecord>& account, std::function<void(const base::Status&)> done)
{
    AppCentral::instance().setDefaultAccount(account, [root = rootViewCtrl_, done](const base::Status& status) {
        if (status.isOk()) {
            if (auto frame = root.lock())
                frame->processDefaultAccount();
        }
        if (done)
            done(status);
    });
}

void AccountSelectionManager::reset()
{
    rootViewCtrl_.reset();
    accountsArr_.clear();
    loaded_ = false;
}
