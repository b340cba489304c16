#include "backup/screens/ExportViewAccountListCtrl.h"

#include <algorithm>

#include "platform/base/Localization.h"

#include "store/AccountManager.h"

ExportViewAccountListCtrl::ExportViewAccountListCtrl(ui::TableViewStyle style)
    : ExportListScreen(base::L("Select Account"), style)
{
}

void ExportViewAccountListCtrl::setSelectedAccount(bool allAccounts, std::shared_ptr<AccountRecord> account)
{
    allSelected_ = allAccounts;
    selectedAccount_ = std::move(account);
}

void ExportViewAccountListCtrl::viewWillAppear(bool)
{
    updateView();
}

void ExportViewAccountListCtrl::updateView()
{
    AccountManager accounts;
    accountList_ = accounts.getAccountList();
    bool present = selectedAccount_ && std::any_of(accountList_.begin(), accountList_.end(), [&](const auto& account) {
        return account->text("accountId") == selectedAccount_->text("accountId");
    });
    if (!allSelected_ && !present)
        selectedAccount_ = accounts.getDefaultAccount();
    reloadData();
}

std::string ExportViewAccountListCtrl::rowText(int row) const
{
    return row == 0 ? base::L("All") : accountList_.at(std::size_t(row - 1))->text("name");
}

bool ExportViewAccountListCtrl::isRowTicked(int row) const
{
    if (row == 0)
        return allSelected_;
    return !allSelected_ && selectedAccount_
        && accountList_.at(std::size_t(row - 1))->text("accountId") == selectedAccount_->text("accountId");
}

void ExportViewAccountListCtrl::didTapRow(int row)
{
    allSelected_ = row == 0;
    if (row > 0)
        selectedAccount_ = accountList_.at(std::size_t(row - 1));
    reloadData();
}

void ExportViewAccountListCtrl::viewWillDisappear(bool)
{
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    if (allSelected_ || !selectedAccount_)
        delegate->allAccountSelected();
    else
        delegate->accountListSelectedAccount(selectedAccount_);
}
