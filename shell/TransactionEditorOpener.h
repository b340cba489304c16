#pragma once

#include <memory>

#include "history/screens/HistoryViewControllerDelegate.h"
#include "history/screens/RecentTransactionViewController.h"
#include "history/screens/RecentViewController.h"

class AppFrame;

// Opens the transaction editor over the window for a row tapped in History or in the recent
// lists (phone and tablet), and the account switcher for History; the editor's answers go back to the list that
// opened it. Made by the root controller, which sets it as the lists' delegate. Main thread.
class TransactionEditorOpener : public HistoryViewControllerDelegate,
                                public RecentTransactionViewControllerDelegate,
                                public RecentViewControllerDelegate {
public:
    explicit TransactionEditorOpener(std::weak_ptr<AppFrame> root);

    void historyViewControllerOpenRow(
        HistoryViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense) override;
    void historyViewControllerSelectAccount(
        HistoryViewController& screen, const std::shared_ptr<AccountRecord>& selectedAccount) override;
    void recentTransactionsOpenRow(RecentTransactionViewController& screen, const HistoryRow& row,
        const ui::Rect& rectFrame, bool isExpense) override;
    void recentViewControllerOpenRow(
        RecentViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense) override;

private:
    std::weak_ptr<AppFrame> root_;
};
