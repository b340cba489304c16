#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

#include "history/HistoryRow.h"

class HistoryViewController;

// What the History screen asks of its creator: to open the editor of a transaction the user
// tapped, anchored at `rectFrame` (in the window), and the account switcher. The editor tells the
// screen didUpdateCompleted() after a save and didDeleteTapped() when its delete is tapped; the
// switcher tells it didAccountSelected().
class HistoryViewControllerDelegate {
public:
    virtual ~HistoryViewControllerDelegate() = default;
    virtual void historyViewControllerOpenRow(
        HistoryViewController& screen, const HistoryRow& row, const ui::Rect& rectFrame, bool isExpense)
        = 0;
    virtual void historyViewControllerSelectAccount(
        HistoryViewController& screen, const std::shared_ptr<AccountRecord>& selectedAccount)
        = 0;
};
