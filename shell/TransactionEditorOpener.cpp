#include "shell/TransactionEditorOpener.h"

#include "platform/base/Localization.h"
#include "platform/ui/Window.h"

#include "entry/screens/forms/EditIncomeExpenseView.h"
#include "history/screens/HistoryViewController.h"
#include "interface/AppFrame.h"
#include "interface/RelayHolder.h"
#include "interface/accounts/AccountSelectionView.h"

namespace {

// Passes the editor's and the switcher's answers to the list that opened them, while it lives.
template <typename Screen> class ListRelay : public EditIncomeExpenseViewDelegate, public AccountSelectionViewDelegate {
public:
    explicit ListRelay(std::weak_ptr<Screen> screen)
        : screen_(std::move(screen))
    {
    }
    void didUpdateCompleted() override
    {
        if (auto screen = screen_.lock())
            screen->didUpdateCompleted();
    }
    void didDeleteTapped() override
    {
        if (auto screen = screen_.lock())
            screen->didDeleteTapped();
    }
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override
    {
        if constexpr (std::is_same_v<Screen, HistoryViewController>) {
            if (auto screen = screen_.lock())
                screen->didAccountSelected(account);
        }
    }

private:
    std::weak_ptr<Screen> screen_;
};

template <typename Screen>
void openEditor(Screen& screen, const std::shared_ptr<AppFrame>& root, const HistoryRow& row, const ui::Rect& rectFrame,
    bool isExpense)
{
    auto* window = screen.view()->window();
    if (!window || row.isGone())
        return;
    ui::Rect frame { { 0, 0 }, window->bounds().size };
    auto popup = isExpense
        ? EditIncomeExpenseView::createForExpense(frame, root, base::L("Expense - Edit"), rectFrame, row.object())
        : EditIncomeExpenseView::createForIncome(frame, root, base::L("Income - Edit"), rectFrame, row.object());
    auto relay = std::make_shared<ListRelay<Screen>>(std::static_pointer_cast<Screen>(screen.sharedController()));
    popup->setDelegate_(relay);
    RelayHolder::keepWith(*popup, relay);
    popup->setClipsToBounds(true);
    window->presentOverlay(popup);
}

} // namespace

TransactionEditorOpener::TransactionEditorOpener(std::weak_ptr<AppFrame> root)
    : root_(std::move(root))
{
}

void TransactionEditorOpener::historyViewControllerOpenRow(
    HistoryViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense)
{
    openEditor(screen, root_.lock(), row, rectFrame, isExpense);
}

void TransactionEditorOpener::recentTransactionsOpenRow(
    RecentTransactionViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense)
{
    openEditor(screen, root_.lock(), row, rectFrame, isExpense);
}

void TransactionEditorOpener::recentViewControllerOpenRow(
    RecentViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense)
{
    openEditor(screen, root_.lock(), row, rectFrame, isExpense);
}

void TransactionEditorOpener::historyViewControllerSelectAccount(
    HistoryViewController& screen, const std::shared_ptr<AccountRecord>& selectedAccount)
{
    auto* window = screen.view()->window();
    if (!window)
        return;
    auto sheet = AccountSelectionView::make({ { 0, 0 }, window->bounds().size }, root_, selectedAccount);
    auto relay = std::make_shared<ListRelay<HistoryViewController>>(
        std::static_pointer_cast<HistoryViewController>(screen.sharedController()));
    sheet->setSelectionDelegate_(relay);
    RelayHolder::keepWith(*sheet, relay);
    window->presentOverlay(sheet);
}
