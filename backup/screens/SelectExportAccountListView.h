#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backup/screens/ExportChooserView.h"
#include "backup/screens/SelectExportAccountListDelegate.h"

// Chooses the accounts an export covers: the row "All", then every account by name. "All" is a
// choice of its own, never a name: an account may well be called "All", and the row's text is
// translated. Accounts are told apart by their identity, not by their names.
class SelectExportAccountListView : public ExportChooserView {
public:
    // `allAccounts` ticks the "All" row; otherwise the row of `account` is ticked.
    static std::shared_ptr<SelectExportAccountListView> create(
        const ui::Rect& frame, const ui::Rect& rectFrame, bool allAccounts, std::shared_ptr<AccountRecord> account);
    SelectExportAccountListView(
        const ui::Rect& frame, const ui::Rect& rectFrame, bool allAccounts, std::shared_ptr<AccountRecord> account);

    void setDelegate_(std::weak_ptr<SelectExportAccountListDelegate> delegate) { delegate_ = std::move(delegate); }
    // Reads the account list again.
    void updateView();
    void doneButtonTapped() override;

    bool isAllChosen() const { return allChosen_; }

protected:
    int rowCount() const override;
    std::string rowText(int row) const override;
    bool isRowChosen(int row) const override;
    void didTapRow(int row) override;

private:
    std::vector<std::shared_ptr<AccountRecord>> accountListArr_;
    bool allChosen_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::weak_ptr<SelectExportAccountListDelegate> delegate_;
};
