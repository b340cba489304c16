#pragma once

#include <memory>
#include <vector>

#include "backup/screens/ExportListScreen.h"
#include "backup/screens/ExportViewAccountListDelegate.h"

// Nothing in the app opens this screen (only the export screens nothing opens push it); it is
// built and tested for a host that wants it.
// The pushed "Select Account" list: "All", then every account by name. "All" is a choice of its
// own, and accounts are told apart by identity, never by name. The choice is reported when the
// screen goes; an account deleted meanwhile falls back to the default account.
class ExportViewAccountListCtrl : public ExportListScreen {
public:
    explicit ExportViewAccountListCtrl(ui::TableViewStyle style = ui::TableViewStyle::InsetGrouped);

    void setDelegate(std::weak_ptr<ExportViewAccountListDelegate> delegate) { delegate_ = std::move(delegate); }
    // The choice shown ticked first: all accounts, or `account`.
    void setSelectedAccount(bool allAccounts, std::shared_ptr<AccountRecord> account);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Reads the account list again.
    void updateView();

protected:
    int rowCount() const override { return int(accountList_.size()) + 1; }
    std::string rowText(int row) const override;
    bool isRowTicked(int row) const override;
    void didTapRow(int row) override;

private:
    std::weak_ptr<ExportViewAccountListDelegate> delegate_;
    std::vector<std::shared_ptr<AccountRecord>> accountList_;
    bool allSelected_ = false;
    std::shared_ptr<AccountRecord> selectedAccount_;
};
