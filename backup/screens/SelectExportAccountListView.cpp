#include "backup/screens/SelectExportAccountListView.h"

#include "platform/base/Localization.h"

#include "store/AccountManager.h"

std::shared_ptr<SelectExportAccountListView> SelectExportAccountListView::create(
    const ui::Rect& frame, const ui::Rect& rectFrame, bool allAccounts, std::shared_ptr<AccountRecord> account)
{
    auto view = std::make_shared<SelectExportAccountListView>(frame, rectFrame, allAccounts, std::move(account));
    view->setColors();
    view->openInAnimation();
    return view;
}

SelectExportAccountListView::SelectExportAccountListView(
    const ui::Rect& frame, const ui::Rect& rectFrame, bool allAccounts, std::shared_ptr<AccountRecord> account)
    : ExportChooserView(frame, rectFrame, "SelectExportAccountListView", base::L("Select Account"))
    , allChosen_(allAccounts)
    , selectedAccount_(std::move(account))
{
    accountListArr_ = AccountManager().getAccountList();
}

void SelectExportAccountListView::updateView()
{
    accountListArr_ = AccountManager().getAccountList();
    reloadData();
}

int SelectExportAccountListView::rowCount() const
{
    return int(accountListArr_.size()) + 1;
}

std::string SelectExportAccountListView::rowText(int row) const
{
    return row == 0 ? base::L("All") : accountListArr_[std::size_t(row - 1)]->text("name");
}

bool SelectExportAccountListView::isRowChosen(int row) const
{
    if (row == 0)
        return allChosen_;
    if (allChosen_ || !selectedAccount_)
        return false;
    return accountListArr_[std::size_t(row - 1)]->text("accountId") == selectedAccount_->text("accountId");
}

void SelectExportAccountListView::didTapRow(int row)
{
    auto delegate = delegate_.lock();
    if (row == 0) {
        allChosen_ = true;
        if (delegate)
            delegate->didSelectAllAccount();
    } else {
        allChosen_ = false;
        selectedAccount_ = accountListArr_[std::size_t(row - 1)];
        if (delegate)
            delegate->didSelectAccount(selectedAccount_);
    }
    reloadData();
    closeSoon();
}

void SelectExportAccountListView::doneButtonTapped()
{
    closeInAnimation();
}
